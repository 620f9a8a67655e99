// The interactive program refuses, before anything is drawn, what it cannot
// show: standard input or output that is not a terminal, and a terminal type
// that cannot move the cursor or is not set.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "e2e/tmux_session.hpp"
#include "support/shell.hpp"

namespace {

namespace fs = std::filesystem;
using rvx::e2e::TmuxSession;
using rvx::testing::ReadFile;

TEST(StartUpRefusal, StandardInputOrOutputNotATerminal) {
  const fs::path dir = fs::path(RVX_TEST_TMP) / "startup-refusal";
  fs::create_directories(dir);
  struct Case {
    std::string redirections;
    std::string message;
  };
  // script(1) gives the second program a terminal as standard input, while
  // its output goes to a file. Its own input is kept away from the terminal
  // the tests may run in: timeout(1) runs it in a background process group,
  // where script, setting up that terminal, would be stopped.
  const bool haveScript = std::system("command -v script > /dev/null 2>&1") == 0;
  const Case cases[] = {
      {"echo | TERM=xterm '" RVX_BINARY "' > out.txt 2> err.txt",
       "rvx: standard input is not a terminal"},
      {"TERM=xterm timeout 10 script -qec \"'" RVX_BINARY "' > out.txt 2> err.txt\" /dev/null "
       "< /dev/null",
       "rvx: standard output is not a terminal"},
  };
  for (const Case& c : cases) {
    if (!haveScript && c.redirections.find("script") != std::string::npos) continue;
    fs::remove(dir / "out.txt");
    fs::remove(dir / "err.txt");
    const std::string command = "cd '" + dir.string() + "' && " + c.redirections;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.redirections;
    const std::string err = ReadFile(dir / "err.txt");
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
    EXPECT_NE(err.find("rvx generate"), std::string::npos) << "points to the batch command";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line";
    EXPECT_EQ(ReadFile(dir / "out.txt"), "") << "nothing drawn";
  }
  fs::remove_all(dir);
}

struct TermCase {
  const char* name;  // the test's name
  const char* environment;
  const char* message;
};

// How a case shows in the list of tests (and in CTest's names): by its name,
// not by the bytes of its pointers.
void PrintTo(const TermCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalType : public ::testing::TestWithParam<TermCase> {};

TEST_P(TerminalType, IsRefusedWithAMessageNamingIt) {
  TmuxSession session(80, 25, std::string(GetParam().environment) + " LANG=C.UTF-8");
  EXPECT_EQ(session.waitForExit(), 1);
  const std::string screen = session.capture();
  EXPECT_NE(screen.find(GetParam().message), std::string::npos) << screen;
  EXPECT_EQ(screen.find("QuickSearch"), std::string::npos) << "nothing drawn";
}

INSTANTIATE_TEST_SUITE_P(
    DumbUnknownAndUnset, TerminalType,
    ::testing::Values(TermCase{"Dumb", "TERM=dumb",
                               "rvx: the terminal type \"dumb\" cannot move the cursor"},
                      TermCase{"Unknown", "TERM=no-such-terminal",
                               "rvx: the terminal type \"no-such-terminal\" is not known"},
                      TermCase{"Unset", "-u TERM", "rvx: TERM is not set"}),
    [](const ::testing::TestParamInfo<TermCase>& info) { return std::string(info.param.name); });

}  // namespace
