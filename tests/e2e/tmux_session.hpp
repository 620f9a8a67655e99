// Runs the built program in a real terminal: a tmux server of the test's own
// runs it in its only window; the test sends keys and reads the captured screen
// as a user would.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "support/shell.hpp"

namespace rvx::e2e {

using namespace std::chrono_literals;

// A shell command's standard output.
inline std::string run(const std::string& command) {
  return testing::RunShell(command).out;
}

// One tmux server of our own, with the program in its only window. The program's
// exit status is written to a file when it ends; the command passes through
// three shells (popen, tmux, sh -c), so "$?" is escaped for the first two.
class TmuxSession {
 public:
  // `environment` is given to env(1) for the program: assignments, or -u NAME.
  TmuxSession(int cols, int rows,
              const std::string& environment = "TERM=xterm-256color LANG=C.UTF-8") {
    m_socket = "rvx-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count);
    m_statusFile = std::string(RVX_TEST_TMP) + "/" + m_socket + ".status";
    run("mkdir -p '" RVX_TEST_TMP "'; rm -f '" + m_statusFile + "'");
    const std::string program = "cd '" RVX_TEST_TMP "' && " + std::string(RVX_BINARY) +
                                "; echo \\\\\\$? > '" + m_statusFile + "'; sleep 30";
    run(tmux() + " -f /dev/null new-session -d -x " + std::to_string(cols) + " -y " +
        std::to_string(rows) + " \"env " + environment + " sh -c \\\"" + program + "\\\"\"");
  }
  ~TmuxSession() { run(tmux() + " kill-server 2>/dev/null"); }

  std::string tmux() const { return "tmux -L " + m_socket; }
  std::string capture() const { return run(tmux() + " capture-pane -p -t 0 2>/dev/null"); }
  void send(const std::string& keys) const { run(tmux() + " send-keys -t 0 " + keys); }
  void resize(int cols, int rows) const {
    run(tmux() + " resize-window -t 0 -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }

  // Polls the captured screen until it shows `text`.
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout = 10s) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // The process id of the program (the child of the window's shell).
  int programPid() const {
    const std::string shell = run(tmux() + " display -p -t 0 '#{pane_pid}'");
    return std::atoi(run("pgrep -P " + shell).c_str());
  }
  // The program's exit status, once it has ended.
  int waitForExit(std::chrono::milliseconds timeout = 10s) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      std::ifstream in(m_statusFile);
      int status = -1;
      if (in >> status) return status;
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }

 private:
  static inline int s_count = 0;
  std::string m_socket;
  std::string m_statusFile;
};

}  // namespace rvx::e2e
