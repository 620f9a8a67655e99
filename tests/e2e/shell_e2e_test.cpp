// The built program in a real terminal: tmux on a private server runs it, the
// test sends keys and reads the captured screen as a user would.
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

// One tmux server of our own, with the program in its only window. The program's
// exit status is written to a file when it ends.
class TmuxSession {
 public:
  TmuxSession(int cols, int rows) {
    m_socket = "rvx-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count);
    m_statusFile = std::string(RVX_TEST_TMP) + "/" + m_socket + ".status";
    run("mkdir -p '" RVX_TEST_TMP "'; rm -f '" + m_statusFile + "'");
    const std::string program = "cd '" RVX_TEST_TMP "' && " + std::string(RVX_BINARY) +
                                "; echo $? > '" + m_statusFile + "'; sleep 30";
    run(tmux() + " -f /dev/null new-session -d -x " + std::to_string(cols) + " -y " +
        std::to_string(rows) + " \"env TERM=xterm-256color LANG=C.UTF-8 sh -c \\\"" + program +
        "\\\"\"");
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

TEST(EndToEnd, StartsWithTheFramesAndQuitsWithTheClosingPanel) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.waitFor("QuickSearch <F4>")) << session.capture();
  const std::string screen = session.capture();
  for (const char* title :
       {"[ Registers ]", "[ Register Detail ]", "[ Initialization ]", "[ QuickSearch <F4> ]",
        "-- KPX --", "-- No File --", "Files", "Quit<ESC>", "BITVELLUM"}) {
    EXPECT_NE(screen.find(title), std::string::npos) << title << "\n" << screen;
  }
  session.send("Escape");
  ASSERT_TRUE(session.waitFor("Are you sure ? (Y/N)")) << session.capture();
  session.send("y");
  EXPECT_EQ(session.waitForExit(), 0);
  const std::string closing = session.capture();
  EXPECT_NE(closing.find("TELVO will appreciate your comments"), std::string::npos) << closing;
  EXPECT_NE(closing.find("--oOo--"), std::string::npos) << closing;
}

TEST(EndToEnd, TooSmallTerminalShowsTheNoticeAndCarriesOnWhenResized) {
  TmuxSession session(80, 24);
  ASSERT_TRUE(session.waitFor("at least 80 x 25")) << session.capture();
  const std::string notice = session.capture();
  EXPECT_NE(notice.find("This terminal is 80 x 24"), std::string::npos) << notice;
  EXPECT_EQ(notice.find("[ Registers ]"), std::string::npos) << notice;
  session.resize(80, 25);
  ASSERT_TRUE(session.waitFor("[ Register Detail ]")) << session.capture();
  session.send("Escape");
  ASSERT_TRUE(session.waitFor("Are you sure ? (Y/N)")) << session.capture();
  session.send("y");
  EXPECT_EQ(session.waitForExit(), 0);
}

}  // namespace
