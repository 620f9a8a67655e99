// The typical road in a real terminal: F5 F5 opens the Register editor, PgDn
// goes to CMR's TxMode, HDLC is picked from its list, Ctrl-J (Ctrl-Enter)
// accepts, and the Registers window shows CMR = 0600.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  ::pclose(pipe);
  return out;
}

// The program alone on a tmux server of its own, 80 x 25; its exit status goes
// to a file when it ends.
class Terminal {
 public:
  Terminal() {
    m_socket = "rvx-editor-e2e-" + std::to_string(::getpid());
    m_statusFile = std::string(RVX_TEST_TMP) + "/" + m_socket + ".status";
    run("mkdir -p '" RVX_TEST_TMP "'; rm -f '" + m_statusFile + "'");
    const std::string program = "cd '" RVX_TEST_TMP "' && " + std::string(RVX_BINARY) +
                                "; echo $? > '" + m_statusFile + "'; sleep 30";
    run(tmux() +
        " -f /dev/null new-session -d -x 80 -y 25 \"env TERM=xterm-256color LANG=C.UTF-8 sh -c "
        "\\\"" +
        program + "\\\"\"");
  }
  ~Terminal() { run(tmux() + " kill-server 2>/dev/null"); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::string capture() const { return run(tmux() + " capture-pane -p -t 0 2>/dev/null"); }
  void send(const std::string& keys) const { run(tmux() + " send-keys -t 0 " + keys); }
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout = 10s) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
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
  std::string tmux() const { return "tmux -L " + m_socket; }
  std::string m_socket;
  std::string m_statusFile;
};

TEST(RegisterEditorEndToEnd, TypicalRoad) {
  Terminal terminal;
  ASSERT_TRUE(terminal.waitFor("QuickSearch <F4>")) << terminal.capture();
  terminal.send("F5");
  terminal.send("F5");
  // The editor starts on CCAR's first field, whose explanation is on the status line.
  ASSERT_TRUE(terminal.waitFor("Channel Command Field")) << terminal.capture();
  terminal.send("NPage");
  ASSERT_TRUE(terminal.waitFor("Basic mode of operation for the transmitter"))
      << terminal.capture();
  ASSERT_TRUE(terminal.waitFor("Pick One")) << terminal.capture();
  terminal.send("End End End End End Enter");
  ASSERT_TRUE(terminal.waitFor("CMR   = 0600")) << terminal.capture();
  ASSERT_TRUE(terminal.waitFor("----0110--------   HDLC")) << terminal.capture();
  ASSERT_TRUE(terminal.waitFor("Not Accessible")) << terminal.capture();
  terminal.send("C-j");
  // Back in the menus; Esc closes the Edit pull-down, which covered the row.
  ASSERT_TRUE(terminal.waitFor("Registers <F5>")) << terminal.capture();
  terminal.send("Escape");
  ASSERT_TRUE(terminal.waitFor(" CMR   = 0600")) << terminal.capture();
  terminal.send("Escape");
  ASSERT_TRUE(terminal.waitFor("Are you sure ? (Y/N)")) << terminal.capture();
  terminal.send("y");
  EXPECT_EQ(terminal.waitForExit(), 0);
}

}  // namespace
