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

using rvx::e2e::quit;
using rvx::e2e::recordOneSet;
using rvx::e2e::saveAs;
using rvx::e2e::TmuxSession;
using rvx::testing::ReadFile;

TEST(CodeSequenceEndToEnd, DeletingTheOnlySetLeavesTheResetEntry) {
  const std::filesystem::path saved = std::filesystem::path(RVX_TEST_TMP) / "CSEQE2E.RVX";
  std::filesystem::remove(saved);
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.showsMainScreen());
  ASSERT_TRUE(recordOneSet(session));

  // Edit -> Commands: the window opens on the set's apply entry.
  session.send("c");
  session.send("Enter");
  ASSERT_TRUE(session.shows("-------------- APPLY COMMANDS ---------------"));
  ASSERT_TRUE(session.shows("CCAR :  ChannelReset"));
  // PgUp jumps over the set to the reset entry; Down is the set's command.
  session.send("PPage");
  session.send("Down");
  session.send("F7");
  ASSERT_TRUE(session.shows("Delete the current set of commands ? (Y/N):"));
  session.send("y");
  // The redraw lists the reset entry alone.
  ASSERT_TRUE(session.shows("--------------  RESET VALUES  ---------------"));
  for (int i = 0; i < 50 && session.capture().find("APPLY COMMANDS") != std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(session.capture().find("APPLY COMMANDS"), std::string::npos) << session.capture();
  session.send("Enter");
  ASSERT_TRUE(session.shows("Edit Code Sequence"));

  // Files -> Save as CSEQE2E.
  ASSERT_TRUE(saveAs(session, "CSEQE2E"));
  const std::string text = ReadFile(saved);
  EXPECT_EQ(text,
            "------ RVX file: CSEQE2E.RVX ------\r\n999,ffff\r\n" + std::string(70, '-') + "\r\n");

  EXPECT_TRUE(quit(session, 2));
  std::filesystem::remove(saved);
}

}  // namespace
