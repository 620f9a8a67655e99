// QuickSearch and a help screen in a real terminal: F4 in the Register editor,
// typed characters and Ctrl-N finding names, F1 showing the QuickSearch help
// and any key closing it, Esc going back to where the search began.
#include <gtest/gtest.h>

#include "tmux_session.hpp"

namespace {

using rvx::e2e::openRegisterEditor;
using rvx::e2e::quit;
using rvx::e2e::TmuxSession;

TEST(QuickSearchEndToEnd, TypedTextAndCtrlNFindNamesAndEscReturns) {
  TmuxSession terminal(80, 25);
  ASSERT_TRUE(terminal.showsMainScreen());
  ASSERT_TRUE(openRegisterEditor(terminal));
  terminal.send("F4");
  terminal.send("t x");
  ASSERT_TRUE(terminal.shows("->    TriggerTxDMA"));
  ASSERT_TRUE(terminal.shows("Find: tx"));
  terminal.send("C-n");
  ASSERT_TRUE(terminal.shows("->    TrigRx_TxDMA"));
  terminal.send("F1");
  ASSERT_TRUE(terminal.shows("Ctrl-N     : Find next match"));
  terminal.send("F3");  // closes the help screen only
  ASSERT_TRUE(terminal.shows("Find: tx"));
  terminal.send("BSpace BSpace d p l l _ c");
  ASSERT_TRUE(terminal.shows("->    DPLL_ClkSource"));
  ASSERT_TRUE(terminal.shows("Source for DPLL clock"));
  terminal.send("Escape");
  ASSERT_TRUE(terminal.shows("Channel Command Field"));
  terminal.send("Escape");
  ASSERT_TRUE(terminal.shows("Quit ? (Y/N)"));
  terminal.send("y");
  ASSERT_TRUE(terminal.shows("Registers <F5>"));
  terminal.send("Escape");
  ASSERT_TRUE(terminal.shows("Edit device content"));
  EXPECT_TRUE(quit(terminal));
}

}  // namespace
