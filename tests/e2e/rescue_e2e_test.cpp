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

// The sequence of one recorded set (CCAR = 0400), as the rescue file holds it.
constexpr const char* kOneSet = "000,0400\r\n998,ffff\r\n999,ffff\r\n";

// A session with one recorded set, and the path its rescue would be saved to,
// cleared before the test and removed after it.
class RescueOfOneSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_session.showsMainScreen());
    ASSERT_TRUE(recordOneSet(m_session));
    m_pid = m_session.programPid();
    ASSERT_GT(m_pid, 0);
    m_rescue = rescueFile(m_pid);
    std::filesystem::remove(m_rescue);
  }
  void TearDown() override {
    if (!m_rescue.empty()) std::filesystem::remove(m_rescue);
  }

  TmuxSession m_session{80, 25};
  int m_pid = 0;
  std::filesystem::path m_rescue;
};

class Rescue : public RescueOfOneSet, public ::testing::WithParamInterface<int> {};

TEST_P(Rescue, SignalSavesTheSequenceAndExitsWithStatusOne) {
  ASSERT_EQ(::kill(m_pid, GetParam()), 0);
  EXPECT_EQ(m_session.waitForExit(), 1);
  EXPECT_TRUE(m_session.shows("code sequence saved in"));
  const std::string text = ReadFile(m_rescue);
  EXPECT_NE(text.find(kOneSet), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(TermAndHup, Rescue, ::testing::Values(SIGTERM, SIGHUP));

using RescueUnappliedEdit = RescueOfOneSet;

TEST_F(RescueUnappliedEdit, ValueTypedButNotEnteredIsSavedAsTheLastSet) {
  // A second run: CCAR's row, 0000 typed over 0400, neither Enter nor Ctrl-Enter.
  ASSERT_TRUE(openRegisterEditor(m_session));
  m_session.send("Tab");
  m_session.send("0");
  m_session.send("0");
  m_session.send("0");
  m_session.send("0");
  ASSERT_TRUE(m_session.shows("CCAR  = 0000"));

  ASSERT_EQ(::kill(m_pid, SIGTERM), 0);
  EXPECT_EQ(m_session.waitForExit(), 1);
  const std::string text = ReadFile(m_rescue);
  // The first set, then the edit as its own set: CCAR back to 0000.
  EXPECT_NE(text.find("000,0400\r\n998,ffff\r\n000,0000\r\n998,ffff\r\n999,ffff\r\n"),
            std::string::npos)
      << text;
}

using RescueFromSizeNotice = RescueOfOneSet;

TEST_F(RescueFromSizeNotice, CtrlCOnTheNoticeSavesAndEndsAsAnInterruptDoes) {
  m_session.resize(80, 23);
  ASSERT_TRUE(m_session.shows("RVX carries on at once, or press Ctrl-C to leave."));
  // Nothing else leaves the notice.
  m_session.send("Escape");
  m_session.send("y");
  m_session.send("q");
  ASSERT_TRUE(m_session.shows("This terminal is 80 x 23."));
  m_session.send("C-c");
  EXPECT_EQ(m_session.waitForExit(), 1);
  EXPECT_TRUE(
      m_session.shows("rvx: signal " + std::to_string(SIGINT) + ", code sequence saved in"));
  const std::string text = ReadFile(m_rescue);
  EXPECT_NE(text.find(kOneSet), std::string::npos) << text;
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
