// A terminal that goes away must not take the user's work with it: on SIGTERM
// or SIGHUP the program saves the code sequence before it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "e2e/tmux_session.hpp"
#include "support/shell.hpp"

namespace {

using rvx::e2e::TmuxSession;
using rvx::testing::ReadFile;

// Records one command set (ChannelReset = Yes) through the Register editor.
void recordOneSet(const TmuxSession& session) {
  session.send("F5");
  session.send("F5");
  ASSERT_TRUE(session.waitFor("Channel Command Field")) << session.capture();
  session.send("Down");
  session.send("1");
  session.send("Enter");
  ASSERT_TRUE(session.waitFor("CCAR  = 0400")) << session.capture();
  session.send("C-j");
  ASSERT_TRUE(session.waitFor("Edit Register Content")) << session.capture();
}

class Rescue : public ::testing::TestWithParam<int> {};

TEST_P(Rescue, SignalSavesTheSequenceAndExitsWithStatusOne) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.waitFor("QuickSearch <F4>")) << session.capture();
  recordOneSet(session);
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);
  const std::filesystem::path rescue =
      std::filesystem::path(RVX_TEST_TMP) / ("rvx-rescue-" + std::to_string(pid) + ".RVX");
  std::filesystem::remove(rescue);

  ASSERT_EQ(::kill(pid, GetParam()), 0);
  EXPECT_EQ(session.waitForExit(), 1);
  EXPECT_TRUE(session.waitFor("code sequence saved in")) << session.capture();
  const std::string text = ReadFile(rescue);
  EXPECT_NE(text.find("000,0400\r\n998,ffff\r\n999,ffff\r\n"), std::string::npos) << text;
  std::filesystem::remove(rescue);
}

INSTANTIATE_TEST_SUITE_P(TermAndHup, Rescue, ::testing::Values(SIGTERM, SIGHUP));

TEST(RescueUnappliedEdit, ValueTypedButNotEnteredIsSavedAsTheLastSet) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.waitFor("QuickSearch <F4>")) << session.capture();
  recordOneSet(session);
  // A second run: CCAR's row, 0000 typed over 0400, neither Enter nor Ctrl-Enter.
  session.send("F5");
  session.send("F5");
  ASSERT_TRUE(session.waitFor("Channel Command Field")) << session.capture();
  session.send("Tab");
  session.send("0");
  session.send("0");
  session.send("0");
  session.send("0");
  ASSERT_TRUE(session.waitFor("CCAR  = 0000")) << session.capture();
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);
  const std::filesystem::path rescue =
      std::filesystem::path(RVX_TEST_TMP) / ("rvx-rescue-" + std::to_string(pid) + ".RVX");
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

TEST(RescueHeadOnly, NothingIsWrittenWhenThereIsNoWorkToLose) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.waitFor("QuickSearch <F4>")) << session.capture();
  const int pid = session.programPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(session.waitForExit(), 1);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(RVX_TEST_TMP) /
                                       ("rvx-rescue-" + std::to_string(pid) + ".RVX")));
}

}  // namespace
