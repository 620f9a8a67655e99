// The Command editor in a real terminal: a set recorded through the Register
// editor is deleted again in the Code Sequence window, and the saved file
// holds only the reset entry.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/tmux_session.hpp"
#include "support/shell.hpp"

namespace {

using rvx::e2e::TmuxSession;
using rvx::testing::ReadFile;

TEST(CodeSequenceEndToEnd, DeletingTheOnlySetLeavesTheResetEntry) {
  const std::filesystem::path saved = std::filesystem::path(RVX_TEST_TMP) / "CSEQE2E.RVX";
  std::filesystem::remove(saved);
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.waitFor("QuickSearch <F4>")) << session.capture();
  session.send("F5");
  session.send("F5");
  ASSERT_TRUE(session.waitFor("Channel Command Field")) << session.capture();
  session.send("Down");
  session.send("1");
  session.send("Enter");
  ASSERT_TRUE(session.waitFor("CCAR  = 0400")) << session.capture();
  session.send("C-j");
  ASSERT_TRUE(session.waitFor("Edit Register Content")) << session.capture();

  // Edit -> Commands: the window opens on the set's apply entry.
  session.send("c");
  session.send("Enter");
  ASSERT_TRUE(session.waitFor("-------------- APPLY COMMANDS ---------------"))
      << session.capture();
  ASSERT_TRUE(session.waitFor("CCAR :  ChannelReset")) << session.capture();
  // PgUp jumps over the set to the reset entry; Down is the set's command.
  session.send("PPage");
  session.send("Down");
  session.send("F7");
  ASSERT_TRUE(session.waitFor("Delete the current set of commands ? (Y/N):")) << session.capture();
  session.send("y");
  // The redraw lists the reset entry alone.
  ASSERT_TRUE(session.waitFor("--------------  RESET VALUES  ---------------"))
      << session.capture();
  for (int i = 0; i < 50 && session.capture().find("APPLY COMMANDS") != std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(session.capture().find("APPLY COMMANDS"), std::string::npos) << session.capture();
  session.send("Enter");
  ASSERT_TRUE(session.waitFor("Edit Code Sequence")) << session.capture();

  // Files -> Save as CSEQE2E.
  session.send("Left");
  ASSERT_TRUE(session.waitFor("Reset Code Sequence")) << session.capture();
  session.send("s");
  session.send("Enter");
  ASSERT_TRUE(session.waitFor("Enter Filename:")) << session.capture();
  session.send("CSEQE2E");
  session.send("Enter");
  ASSERT_TRUE(session.waitFor("\"CSEQE2E.RVX\"")) << session.capture();
  const std::string text = ReadFile(saved);
  EXPECT_EQ(text,
            "------ RVX file: CSEQE2E.RVX ------\r\n999,ffff\r\n" + std::string(70, '-') + "\r\n");

  session.send("Escape");
  session.send("Escape");
  ASSERT_TRUE(session.waitFor("Are you sure ? (Y/N)")) << session.capture();
  session.send("y");
  EXPECT_EQ(session.waitForExit(), 0);
  std::filesystem::remove(saved);
}

}  // namespace
