// The program's fatal stops. They are thrown where the failure is found and end
// in one place, RunInteractive, which restores the terminal, prints the text on
// standard output and returns the exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace rvx {

class FatalStop : public std::runtime_error {
 public:
  // `output` is printed on standard output exactly as given.
  FatalStop(std::string output, int exitStatus)
      : std::runtime_error(output), m_exitStatus(exitStatus) {}
  int exitStatus() const { return m_exitStatus; }
  const char* output() const { return what(); }

 private:
  int m_exitStatus;
};

// "\nTERMINAL ERROR: <text>\n", exit status 1: a window that must exist cannot be
// opened, or a hot key cannot be defined.
FatalStop TerminalErrorStop(const std::string& text);

// Stops the program because the named window cannot be opened.
[[noreturn]] void FatalWindowError(const std::string& windowName);

}  // namespace rvx
