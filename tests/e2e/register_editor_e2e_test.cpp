// The typical road in a real terminal: F5 F5 opens the Register editor, PgDn
// goes to CMR's TxMode, HDLC is picked from its list, Ctrl-J (Ctrl-Enter)
// accepts, and the Registers window shows CMR = 0600.
#include <gtest/gtest.h>

#include "tmux_session.hpp"

namespace {

using rvx::e2e::openRegisterEditor;
using rvx::e2e::quit;
using rvx::e2e::TmuxSession;

TEST(RegisterEditorEndToEnd, TypicalRoad) {
  TmuxSession terminal(80, 25);
  ASSERT_TRUE(terminal.showsMainScreen());
  // The editor starts on CCAR's first field, whose explanation is on the status line.
  ASSERT_TRUE(openRegisterEditor(terminal));
  terminal.send("NPage");
  ASSERT_TRUE(terminal.shows("Basic mode of operation for the transmitter"));
  ASSERT_TRUE(terminal.shows("Pick One"));
  terminal.send("End End End End End Enter");
  ASSERT_TRUE(terminal.shows("CMR   = 0600"));
  ASSERT_TRUE(terminal.shows("----0110--------   HDLC"));
  ASSERT_TRUE(terminal.shows("Not Accessible"));
  terminal.send("C-j");
  // Back in the menus; Esc closes the Edit pull-down, which covered the row.
  ASSERT_TRUE(terminal.shows("Registers <F5>"));
  terminal.send("Escape");
  ASSERT_TRUE(terminal.shows(" CMR   = 0600"));
  EXPECT_TRUE(quit(terminal));
}

}  // namespace
