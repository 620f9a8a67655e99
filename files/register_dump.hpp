// Register words read from a board: a debugger's memory view or a driver's
// printout saved as "REG=VALUE" or "REG VALUE" lines. Blank lines and
// everything from a "#" to the end of a line are ignored; register names may
// be in either case, values are 1 to 4 hexadecimal digits with an optional
// 0x, and a register given again takes its last value.
#pragma once

#include <bitset>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "device/model.hpp"

namespace rvx {

// The words read, over the reset values for the registers not named.
struct RegisterDump {
  RegisterValues words = ResetValues();
  std::bitset<kRegisterCount> named;
};

struct DumpError {
  int line;  // 1-based line of a dump; 0 for a pair given on its own
  std::string message;
};

// "line 3: unknown register: XYZ", or the message alone for a pair.
std::string DumpErrorText(const DumpError& error);

// Reads a dump line by line. A bad line is kept as an error and reading goes
// on, so that every fault of a dump can be named at once.
class RegisterDumpReader {
 public:
  // The next line, without its "\n" (a "\r" before it is allowed).
  void takeLine(std::string_view line);
  // Each line of `text`, as takeLine takes it: every "\n" ends one, and
  // the bytes after the last "\n", if any, are the last line.
  void takeLines(std::string_view text);
  // One "REG=VALUE" or "REG VALUE" pair given on its own, a command-line
  // argument say; its error has line 0.
  void takePair(std::string_view pair);

  const RegisterDump& dump() const { return m_dump; }
  const std::vector<DumpError>& errors() const { return m_errors; }

 private:
  // A line that is not a plain "NAME=hhhh": a comment, blanks, another
  // spelling or a fault; `number` is its line number.
  void takeOther(std::string_view line, int number);
  void take(std::string_view pair, int line);

  RegisterDump m_dump;
  std::vector<DumpError> m_errors;
  int m_lineNumber = 0;
};

// Every line of `in` from where it stands, read in large blocks, into
// `reader`; false when `in` could not be read.
bool ReadRegisterDump(std::istream& in, RegisterDumpReader& reader);
// The same, read from the file descriptor `fd` from where it stands; false,
// with errno set, when it could not be read.
bool ReadRegisterDump(int fd, RegisterDumpReader& reader);

}  // namespace rvx
