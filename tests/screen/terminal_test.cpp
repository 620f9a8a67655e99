// The terminal backend on a pseudo-terminal: a child process runs it as the
// program would, the test plays the terminal (reads what is written, types
// key sequences) and checks what the child decoded.
#include "screen/backend/terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace rvx {
namespace {

using namespace std::chrono_literals;

struct ChildEnv {
  const char* term = "xterm-256color";
  const char* locale = "C.UTF-8";
  bool noColor = false;
  bool inputAtEnd = false;  // standard input reads end-of-file at once
  int rows = 25;
  int cols = 80;
  // Run as a job of a shell: in a process group of its own in the
  // terminal's foreground, under a parent that continues it when it stops.
  bool asJob = false;
};

// What the shell of a job reports on the key pipe when the job stops: the
// stop signal, negated.
int reportedStop(int signalNumber) {
  return -signalNumber;
}

// Runs in the child: shows one frame, then reports every key it reads on
// `report` until 'q' (a resize only shows the frame again); after an 'r' it also reports the voluntary context
// switches it has made so far (each wait that blocks is one). Returns the
// exit status.
int runChild(int report) {
  try {
    TerminalBackend terminal;
    CellGrid frame(kScreenRows, kScreenCols);
    const std::string hello = "HELLO";
    for (std::size_t i = 0; i < hello.size(); ++i) {
      frame.at(0, static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(hello[i]), 0x1F};
    }
    frame.at(1, 2) = Cell{0xDA, 0x70};
    frame.at(1, 3) = Cell{0xC4, 0x70};
    frame.at(1, 4) = Cell{0xBF, 0x70};
    frame.at(20, 5) = Cell{' ', 0x3F};  // a coloured blank low in the frame
    frame.at(2, 0) = Cell{'B', 0x9B};   // blinking light cyan on blue
    terminal.draw(frame, CursorState{});
    for (;;) {
      const auto key = terminal.readKey(std::nullopt);
      if (!key) continue;
      // A resize is the screen's to answer with a frame of the new size.
      if (*key == kKeyResize) {
        terminal.draw(frame, CursorState{});
        continue;
      }
      const int code = *key;
      if (write(report, &code, sizeof code) != sizeof code) return 3;
      if (code == 'r') {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const int switches = static_cast<int>(usage.ru_nvcsw);
        if (write(report, &switches, sizeof switches) != sizeof switches) return 3;
      }
      if (code == 'q') break;
    }
    terminal.keepFinalFrame();
  } catch (const TerminalSignal& signal) {
    return 128 + signal.signalNumber();
  } catch (...) {
    return 2;
  }
  return 0;
}

// Runs in the child, as the shell of a job: the job runs the backend; each
// time it stops, its stop is reported and it is continued a moment later
// (as the user would type fg). Returns the job's exit status.
int runAsJob(int report) {
  const pid_t job = fork();
  if (job < 0) return 4;
  if (job == 0) {
    // Taking the terminal's foreground from the background would stop it.
    signal(SIGTTOU, SIG_IGN);
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    _exit(runChild(report));
  }
  setpgid(job, job);
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) != job) return 4;
    if (WIFSTOPPED(status)) {
      const int code = reportedStop(WSTOPSIG(status));
      if (write(report, &code, sizeof code) != sizeof code) return 3;
      std::this_thread::sleep_for(100ms);
      kill(job, SIGCONT);
      continue;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 5;
  }
}

class PtyChild {
 public:
  explicit PtyChild(const ChildEnv& env) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(env.rows);
    ws.ws_col = static_cast<unsigned short>(env.cols);
    m_pid = forkpty(&m_master, nullptr, nullptr, &ws);
    if (m_pid < 0) throw std::runtime_error("forkpty");
    if (m_pid == 0) {
      close(pipeFds[0]);
      setenv("TERM", env.term, 1);
      // An empty locale: none set at all.
      unsetenv("LANG");
      if (*env.locale == '\0') {
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
      } else {
        setenv("LC_ALL", env.locale, 1);
      }
      if (env.noColor) {
        setenv("NO_COLOR", "1", 1);
      } else {
        unsetenv("NO_COLOR");
      }
      if (env.inputAtEnd) {
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        close(devNull);
      }
      _exit(env.asJob ? runAsJob(pipeFds[1]) : runChild(pipeFds[1]));
    }
    close(pipeFds[1]);
    m_report = pipeFds[0];
  }
  ~PtyChild() {
    if (m_pid > 0 && !m_reaped) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    close(m_master);
    close(m_report);
  }

  // Reads what the child wrote until `text` has appeared at or after `from`
  // (or a timeout).
  bool waitFor(const std::string& text, std::chrono::milliseconds timeout = 3000ms,
               std::size_t from = 0) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (m_output.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      drain(50);
    }
    return true;
  }
  void drain(int timeoutMs) {
    pollfd p{m_master, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0) {
      char buffer[4096];
      const ssize_t n = read(m_master, buffer, sizeof buffer);
      if (n <= 0) return;
      m_output.append(buffer, static_cast<std::size_t>(n));
      timeoutMs = 0;
    }
  }
  void send(const std::string& bytes, std::chrono::milliseconds pause = 80ms) {
    ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::this_thread::sleep_for(pause);
    drain(0);
  }
  void resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(m_master, TIOCSWINSZ, &ws);
  }
  int wait() {
    int status = 0;
    for (int i = 0; i < 250; ++i) {
      drain(20);
      std::this_thread::sleep_for(20ms);
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_reaped = true;
        drain(20);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    return -2;
  }
  std::vector<int> reportedKeys() {
    std::vector<int> keys;
    int code = 0;
    fcntl(m_report, F_SETFL, O_NONBLOCK);
    while (read(m_report, &code, sizeof code) == sizeof code) keys.push_back(code);
    return keys;
  }
  pid_t pid() const { return m_pid; }
  const std::string& output() const { return m_output; }

 private:
  pid_t m_pid = -1;
  int m_master = -1;
  int m_report = -1;
  bool m_reaped = false;
  std::string m_output;
};

TEST(TerminalBackend, DecodesKeySequencesAndRestoresTheTerminal) {
  PtyChild child(ChildEnv{});
  ASSERT_TRUE(child.waitFor("HELLO")) << child.output();
  EXPECT_TRUE(child.waitFor("┌─┐"));  // UTF-8 box drawing
  struct Case {
    std::string bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"\033[1;5H", {kKeyCtrlHome}},
      {"\033[1;5F", {kKeyCtrlEnd}},
      {"\033[1~", {kKeyHome}},
      {"\033[4~", {kKeyEnd}},
      {"\033OH", {kKeyHome}},
      {"\033[A", {kKeyUp}},
      {"\033[6~", {kKeyPgDn}},
      {"\033[2~", {kKeyIns}},
      {"\033[3~", {kKeyDel}},
      {"\033OP", {kKeyF1}},
      {"\033[15~", {kKeyF5}},
      {"\033[21~", {kKeyF10}},
      {"\033[13;5u", {kKeyCtrlEnter}},
      {"\033[27;5;13~", {kKeyCtrlEnter}},
      {"\n", {kKeyCtrlEnter}},
      {"\r", {kKeyEnter}},
      {"\033OM", {kKeyEnter}},
      {"\177", {kKeyBackspace}},
      {"\b", {kKeyBackspace}},
      {"\033", {kKeyEsc}},
      {"\033[99;9~", {}},
      {"x", {'x'}},
      {"\xc3\xa9", {0x82}},  // a typed character beyond ASCII: its PC code
      {"\t", {kKeyTab}},
      {"\003", {3}},  // Ctrl-C is a key like any other while the frame shows
  };
  std::vector<int> expected;
  for (const auto& c : cases) {
    child.send(c.bytes);
    expected.insert(expected.end(), c.keys.begin(), c.keys.end());
  }
  // A sequence arriving in two pieces, as over a slow line: still one key,
  // or nothing, and never stray characters.
  child.send("\033[1;5", 12ms);
  child.send("F");
  expected.push_back(kKeyCtrlEnd);
  child.send("\033[99;9", 12ms);
  child.send("~");
  child.send("q");
  expected.push_back('q');
  EXPECT_EQ(child.wait(), 0) << child.output();
  EXPECT_EQ(child.reportedKeys(), expected);
  // The terminal's own screen is back, and the last frame is printed on it.
  const auto restored = child.output().rfind("\033[?1049l");
  ASSERT_NE(restored, std::string::npos);
  EXPECT_NE(child.output().find("HELLO", restored), std::string::npos);
}

TEST(TerminalBackend, TheFirstFrameIsTheOnlyOutputBeforeAKey) {
  PtyChild child(ChildEnv{});
  ASSERT_TRUE(child.waitFor("HELLO")) << child.output();
  child.drain(200);
  // The terminal's modes, then the frame, which clears the screen once.
  const std::string& out = child.output();
  const auto clear = out.find("\033[2J");
  ASSERT_NE(clear, std::string::npos) << out;
  EXPECT_EQ(out.find("\033[2J", clear + 1), std::string::npos) << out;
  EXPECT_LT(out.find("\033[?1049h"), clear) << out;
  child.send("q");
  EXPECT_EQ(child.wait(), 0);
}

TEST(TerminalBackend, SmallTerminalShowsTheSizeNeededUntilResized) {
  ChildEnv env;
  env.rows = 23;
  PtyChild child(env);
  ASSERT_TRUE(child.waitFor("This terminal is 80 x 23")) << child.output();
  EXPECT_NE(child.output().find("at least 80 x 24"), std::string::npos);
  EXPECT_EQ(child.output().find("HELLO"), std::string::npos);
  // Keys are not taken while the notice shows, not even those that would end
  // the program.
  for (const char* bytes : {"z", "\033", "y", "q", "\r"}) child.send(bytes);
  child.resize(25, 80);
  ASSERT_TRUE(child.waitFor("HELLO")) << child.output();
  child.send("q");
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(child.reportedKeys(), std::vector<int>{'q'});
}

TEST(TerminalBackend, SizeNoticeWrapsOnANarrowTerminal) {
  ChildEnv env;
  env.rows = 10;
  env.cols = 30;
  PtyChild child(env);
  ASSERT_TRUE(child.waitFor("least 80 x 24 characters.")) << child.output();
  EXPECT_TRUE(child.waitFor("This terminal is 30 x 10.")) << child.output();
  EXPECT_TRUE(child.waitFor("Ctrl-C to leave.")) << child.output();
}

TEST(TerminalBackend, CtrlCOnTheSizeNoticeEndsAsAnInterruptDoes) {
  ChildEnv env;
  env.rows = 23;
  PtyChild child(env);
  ASSERT_TRUE(child.waitFor("carries on at once, or press Ctrl-C to leave.")) << child.output();
  child.send("q");
  child.send("\003");
  EXPECT_EQ(child.wait(), 128 + SIGINT) << child.output();
  EXPECT_EQ(child.reportedKeys(), std::vector<int>{});
  const std::string& out = child.output();
  const auto screenBack = out.rfind("\033[?1049l");
  ASSERT_NE(screenBack, std::string::npos) << out;
  EXPECT_GT(out.rfind("\033[?1l"), out.rfind("\033[?1h")) << out;
}

TEST(TerminalBackend, TerminationSignalsRestoreTheTerminal) {
  for (const int signalNumber : {SIGTERM, SIGHUP, SIGQUIT}) {
    PtyChild child(ChildEnv{});
    ASSERT_TRUE(child.waitFor("HELLO"));
    kill(child.pid(), signalNumber);
    EXPECT_EQ(child.wait(), 128 + signalNumber) << signalNumber;
    // Cursor shown, keypad mode off, the terminal's own screen back.
    const std::string& out = child.output();
    const auto cursorShown = out.rfind("\033[?25h");
    const auto keypadOff = out.rfind("\033[?1l");
    const auto screenBack = out.rfind("\033[?1049l");
    ASSERT_NE(screenBack, std::string::npos) << signalNumber;
    EXPECT_NE(cursorShown, std::string::npos) << signalNumber;
    EXPECT_NE(keypadOff, std::string::npos) << signalNumber;
    EXPECT_GT(keypadOff, out.rfind("\033[?1h")) << signalNumber;
  }
}

TEST(TerminalBackend, WaitingForAKeyDoesNotWakeUpUntilOneComes) {
  PtyChild child(ChildEnv{});
  ASSERT_TRUE(child.waitFor("HELLO"));
  child.send("r");
  std::this_thread::sleep_for(1s);
  child.send("r");
  child.send("q");
  EXPECT_EQ(child.wait(), 0);
  const std::vector<int> reported = child.reportedKeys();
  ASSERT_EQ(reported.size(), 5u);
  EXPECT_EQ(reported[0], 'r');
  EXPECT_EQ(reported[2], 'r');
  // A second of waiting is one wait: it blocks once and wakes for the key.
  // (A wait that looked for input every 100 ms made ten switches or more.)
  EXPECT_LE(reported[3] - reported[1], 3) << "voluntary context switches in a second of waiting";
}

TEST(TerminalBackend, StoppedAndContinuedItPaintsTheScreenAgain) {
  PtyChild child(ChildEnv{});
  ASSERT_TRUE(child.waitFor("HELLO"));
  child.drain(100);
  const std::size_t before = child.output().size();
  kill(child.pid(), SIGSTOP);
  std::this_thread::sleep_for(50ms);
  kill(child.pid(), SIGCONT);
  const auto end = std::chrono::steady_clock::now() + 3s;
  while (child.output().find("HELLO", before) == std::string::npos &&
         std::chrono::steady_clock::now() < end)
    child.drain(50);
  EXPECT_NE(child.output().find("HELLO", before), std::string::npos)
      << child.output().substr(before);
  child.send("q");
  EXPECT_EQ(child.wait(), 0);
}

TEST(TerminalBackend, CtrlZStopsItAsTheStopSignalDoes) {
  ChildEnv env;
  env.asJob = true;
  PtyChild child(env);
  ASSERT_TRUE(child.waitFor("HELLO")) << child.output();
  child.drain(100);
  const std::size_t before = child.output().size();
  child.send("\032");
  // The terminal's own screen is given back for the stop; once continued,
  // the program's screen is painted again and keys go on.
  ASSERT_TRUE(child.waitFor("\033[?1049l", 3000ms, before)) << child.output().substr(before);
  const std::size_t stopped = child.output().find("\033[?1049l", before);
  EXPECT_TRUE(child.waitFor("HELLO", 3000ms, stopped)) << child.output().substr(before);
  child.send("x");
  child.send("q");
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(child.reportedKeys(), (std::vector<int>{reportedStop(SIGTSTP), 'x', 'q'}));
}

TEST(TerminalBackend, InputAtItsEndCountsAsAHangUp) {
  ChildEnv env;
  env.inputAtEnd = true;
  PtyChild child(env);
  ASSERT_TRUE(child.waitFor("HELLO"));
  EXPECT_EQ(child.wait(), 128 + SIGHUP);
}

TEST(TerminalBackend, FinalFrameKeepsBrightColoursAndLeavesBlanksAlone) {
  PtyChild child(ChildEnv{});
  ASSERT_TRUE(child.waitFor("HELLO"));
  child.send("q");
  EXPECT_EQ(child.wait(), 0);
  const auto restored = child.output().rfind("\033[?1049l");
  ASSERT_NE(restored, std::string::npos);
  const std::string printed = child.output().substr(restored);
  // White on blue, as while running on a terminal with bright colours.
  EXPECT_NE(printed.find("\033[0;97;44mHELLO"), std::string::npos) << printed;
  // No cell of the frame has a black background: blanks are printed in the
  // terminal's own colours.
  EXPECT_EQ(printed.find(";40m"), std::string::npos) << printed;
  // Blinking stays blinking, and only there.
  EXPECT_NE(printed.find("\033[0;5;96;44mB"), std::string::npos) << printed;
  EXPECT_EQ(printed.find(";5;"), printed.rfind(";5;")) << printed;
  // Rows of coloured blanks are part of the frame (white on cyan on row 20).
  EXPECT_NE(printed.find("\033[0;97;46m "), std::string::npos) << printed;
  // Rows 0 to 22 are printed, so the terminal goes on at row 23, column 0.
  std::size_t lines = 0;
  for (std::size_t at = printed.find("\r\n"); at != std::string::npos;
       at = printed.find("\r\n", at + 2))
    ++lines;
  EXPECT_EQ(lines, 23u) << printed;
}

TEST(TerminalBackend, WithoutColoursOrUtf8HighlightsUseReverseVideoAndTheAlternateSet) {
  ChildEnv env;
  env.term = "vt100";
  env.locale = "C";
  PtyChild child(env);
  ASSERT_TRUE(child.waitFor("HELLO")) << child.output();
  // The frame's corners and line in the VT100's line-drawing set, entered
  // with Shift Out.
  ASSERT_TRUE(child.waitFor("\016lqk")) << child.output();
  const auto& out = child.output();
  EXPECT_EQ(out.find("+-+"), std::string::npos) << out;
  EXPECT_TRUE(out.find("\033[7m") != std::string::npos ||
              out.find("\033[0;7m") != std::string::npos)
      << out;
  child.send("q");
  EXPECT_EQ(child.wait(), 0);
  // Without a screen of its own to leave, the last frame simply stays: it is
  // not printed a second time.
  const std::string& all = child.output();
  EXPECT_EQ(all.find("HELLO"), all.rfind("HELLO")) << all;
  // The terminal is left in its ordinary character set.
  EXPECT_GT(all.rfind('\017'), all.rfind('\016')) << all;
}

// Outside a UTF-8 locale frames are drawn as the terminal's description says:
// its own cursor addressing, and its line-drawing set where it has one.
TEST(TerminalBackend, FramesUseTheTerminalsOwnStrings) {
  struct Case {
    const char* term;
    const char* locale;
    const char* box;  // how the frame's "corner, line, corner" arrives
    bool ansi;        // whether any ANSI control sequence may appear
  };
  const Case cases[] = {
      {"vt100", "xx_XX.UTF-8", "\016lqk", true},  // a UTF-8 locale that is not installed
      {"vt100", "", "\016lqk", true},             // no locale set
      {"vt52", "C", "+\033Fp\033G+", false},      // a line but no corners in its set
      {"sun", "C", "+-+", true},                  // no line-drawing set
  };
  for (const Case& c : cases) {
    ChildEnv env;
    env.term = c.term;
    env.locale = c.locale;
    PtyChild child(env);
    ASSERT_TRUE(child.waitFor("HELLO")) << c.term << ": " << child.output();
    EXPECT_TRUE(child.waitFor(c.box)) << c.term << ": " << child.output();
    child.send("q");
    EXPECT_EQ(child.wait(), 0) << c.term;
    const std::string& out = child.output();
    if (!c.ansi) {
      EXPECT_EQ(out.find("\033["), std::string::npos) << c.term << ": " << out;
      // Row 2, column 3 (the frame's corner), in the VT52's own form.
      EXPECT_NE(out.find("\033Y!\""), std::string::npos) << c.term << ": " << out;
    }
  }
}

TEST(TerminalBackend, MonochromeLookKeepsRolesApart) {
  struct Case {
    std::uint8_t attr;
    bool reverse, bold;
  };
  const Case cases[] = {
      {0x1F, false, false},  // normal row
      {0x1E, false, true},   // highlighted register
      {0x70, true, false},   // current row, menu item
      {0x0F, false, false},  // menu highlight
      {0x4F, true, false},   // status line
      {0x0C, false, true},   // light red title
  };
  for (const auto& c : cases) {
    const auto look = TerminalBackend::monoLook(c.attr);
    EXPECT_EQ(look.reverse, c.reverse) << int(c.attr);
    EXPECT_EQ(look.bold, c.bold) << int(c.attr);
  }
  EXPECT_TRUE(TerminalBackend::monoLook(0x9B).blink);
}

}  // namespace
}  // namespace rvx
