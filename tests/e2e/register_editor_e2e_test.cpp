// The typical road in a real terminal: F5 F5 opens the Register editor, PgDn
// goes to CMR's TxMode, HDLC is picked from its list, Ctrl-J (Ctrl-Enter)
// accepts, and the Registers window shows CMR = 0600.
#include <gtest/gtest.h>

#include "tmux_session.hpp"

namespace {

using rvx::e2e::TmuxSession;

TEST(RegisterEditorEndToEnd, TypicalRoad) {
  TmuxSession terminal(80, 25);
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
