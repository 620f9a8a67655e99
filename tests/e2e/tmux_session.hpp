// Runs the built program in a real terminal: a tmux server of the test's own
// runs it in its only window; the test sends keys and reads the captured screen
// as a user would.
#pragma once

#include <gtest/gtest.h>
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
  // `environment` is given to env(1) for the program: assignments, or -u NAME;
  // `arguments`: plain words (no quotes) after the program's name.
  TmuxSession(int cols, int rows,
              const std::string& environment = "TERM=xterm-256color LANG=C.UTF-8",
              const std::string& arguments = "") {
    m_socket = "rvx-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count);
    m_statusFile = std::string(RVX_TEST_TMP) + "/" + m_socket + ".status";
    run("mkdir -p '" RVX_TEST_TMP "'; rm -f '" + m_statusFile + "'");
    const std::string program = "cd '" RVX_TEST_TMP "' && " + std::string(RVX_BINARY) +
                                (arguments.empty() ? "" : " " + arguments) + "; echo \\\\\\$? > '" +
                                m_statusFile + "'; sleep 30";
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
  // As waitFor, for an assertion: a failure names the text and shows the screen.
  ::testing::AssertionResult shows(const std::string& text,
                                   std::chrono::milliseconds timeout = 10s) const {
    if (waitFor(text, timeout)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen never showed \"" << text << "\":\n"
                                         << capture();
  }
  // The main screen, drawn once the program has started. The menu bar comes
  // last: the frame that shows the version line while the data is set up
  // already has the windows, but not their rows or the menus.
  ::testing::AssertionResult showsMainScreen() const { return shows("Quit<ESC>"); }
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

// The steps many scenarios share, each ending when the screen shows its
// effect; use them as ASSERT_TRUE(step(session, ...)).

// F5 F5 from the main screen: the Register editor on CCAR's first field.
inline ::testing::AssertionResult openRegisterEditor(const TmuxSession& session) {
  session.send("F5");
  session.send("F5");
  return session.shows("Channel Command Field");
}

// Records one command set (ChannelReset = Yes) through the Register editor and
// ends back in the menus.
inline ::testing::AssertionResult recordOneSet(const TmuxSession& session) {
  if (auto opened = openRegisterEditor(session); !opened) return opened;
  session.send("Down");
  session.send("1");
  session.send("Enter");
  if (auto changed = session.shows("CCAR  = 0400"); !changed) return changed;
  session.send("C-j");
  return session.shows("Edit Register Content");
}

// Edit -> Functions: from the menu bar, or with the Edit pull-down already open.
inline ::testing::AssertionResult openFunctions(const TmuxSession& session, bool fromBar) {
  session.send(fromBar ? "Right Enter F Enter" : "Enter");
  return session.shows("Configure the device for its work environment");
}

// Left from the Edit pull-down: the Files pull-down.
inline ::testing::AssertionResult openFilesMenu(const TmuxSession& session) {
  session.send("Left");
  return session.shows("Reset Code Sequence");
}

// Files -> Save as `name` (no extension), until the frame names NAME.RVX.
inline ::testing::AssertionResult saveAs(const TmuxSession& session, const std::string& name) {
  if (auto files = openFilesMenu(session); !files) return files;
  session.send("s");
  session.send("Enter");
  if (auto asked = session.shows("Enter Filename:"); !asked) return asked;
  session.send(name);
  session.send("Enter");
  return session.shows("\"" + name + ".RVX\"");
}

// `escapes` Escapes back to the closing question (either form: with or
// without the warning that the sequence is not saved), y, and the program
// ends with status 0.
inline ::testing::AssertionResult quit(const TmuxSession& session, int escapes = 1) {
  for (int i = 0; i < escapes; ++i) session.send("Escape");
  if (auto asked = session.shows("Quit - "); !asked) return asked;
  session.send("y");
  const int status = session.waitForExit();
  if (status == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the program ended with status " << status << ":\n"
                                       << session.capture();
}

}  // namespace rvx::e2e
