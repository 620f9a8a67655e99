// A terminal that goes away must not take the user's work with it: on SIGTERM,
// SIGHUP or an interrupt the program saves the code sequence before it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "e2e/tmux_session.hpp"
#include "support/shell.hpp"

namespace {

using rvx::e2e::openRegisterEditor;
using rvx::e2e::recordOneSet;
using rvx::e2e::TmuxSession;
using rvx::testing::ReadFile;

// Where the program saves the sequence of the process `pid`.
std::filesystem::path rescueFile(int pid) {
  return std::filesystem::path(RVX_TEST_TMP) / ("rvx-rescue-" + std::to_string(pid) + ".RVX");
}

class Rescue : public ::testing::TestWithParam<int> {};

TEST_P(Rescue, SignalSavesTheSequenceAndExitsWithStatusOne) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.showsMainScreen());
  ASSERT_TRUE(recordOneSet(session));
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);
  const std::filesystem::path rescue = rescueFile(pid);
  std::filesystem::remove(rescue);

  ASSERT_EQ(::kill(pid, GetParam()), 0);
  EXPECT_EQ(session.waitForExit(), 1);
  EXPECT_TRUE(session.shows("code sequence saved in"));
  const std::string text = ReadFile(rescue);
  EXPECT_NE(text.find("000,0400\r\n998,ffff\r\n999,ffff\r\n"), std::string::npos) << text;
  std::filesystem::remove(rescue);
}

INSTANTIATE_TEST_SUITE_P(TermAndHup, Rescue, ::testing::Values(SIGTERM, SIGHUP));

TEST(RescueUnappliedEdit, ValueTypedButNotEnteredIsSavedAsTheLastSet) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.showsMainScreen());
  ASSERT_TRUE(recordOneSet(session));
  // A second run: CCAR's row, 0000 typed over 0400, neither Enter nor Ctrl-Enter.
  ASSERT_TRUE(openRegisterEditor(session));
  session.send("Tab");
  session.send("0");
  session.send("0");
  session.send("0");
  session.send("0");
  ASSERT_TRUE(session.shows("CCAR  = 0000"));
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);
  const std::filesystem::path rescue = rescueFile(pid);
  std::filesystem::remove(rescue);

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(session.waitForExit(), 1);
  const std::string text = ReadFile(rescue);
  // The first set, then the edit as its own set: CCAR back to 0000.
  EXPECT_NE(text.find("000,0400\r\n998,ffff\r\n000,0000\r\n998,ffff\r\n999,ffff\r\n"),
            std::string::npos)
      << text;
  std::filesystem::remove(rescue);
}

TEST(RescueFromSizeNotice, CtrlCOnTheNoticeSavesAndEndsAsAnInterruptDoes) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.showsMainScreen());
  ASSERT_TRUE(recordOneSet(session));
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);
  const std::filesystem::path rescue = rescueFile(pid);
  std::filesystem::remove(rescue);

  session.resize(80, 24);
  ASSERT_TRUE(session.shows("RVX carries on at once, or press Ctrl-C to leave."));
  // Nothing else leaves the notice.
  session.send("Escape");
  session.send("y");
  session.send("q");
  ASSERT_TRUE(session.shows("This terminal is 80 x 24."));
  session.send("C-c");
  EXPECT_EQ(session.waitForExit(), 1);
  EXPECT_TRUE(session.shows("rvx: signal " + std::to_string(SIGINT) + ", code sequence saved in"));
  const std::string text = ReadFile(rescue);
  EXPECT_NE(text.find("000,0400\r\n998,ffff\r\n999,ffff\r\n"), std::string::npos) << text;
  std::filesystem::remove(rescue);
}

TEST(RescueHeadOnly, NothingIsWrittenWhenThereIsNoWorkToLose) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.showsMainScreen());
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(session.waitForExit(), 1);
  EXPECT_FALSE(std::filesystem::exists(rescueFile(pid)));
}

}  // namespace
