// QuickSearch and a help screen in a real terminal: F4 in the Register editor,
// typed characters and Ctrl-N finding names, F1 showing the QuickSearch help
// and any key closing it, Esc going back to where the search began.
#include <gtest/gtest.h>

#include "tmux_session.hpp"

namespace {

using rvx::e2e::TmuxSession;

TEST(QuickSearchEndToEnd, TypedTextAndCtrlNFindNamesAndEscReturns) {
  TmuxSession terminal(80, 25);
  ASSERT_TRUE(terminal.waitFor("QuickSearch <F4>")) << terminal.capture();
  terminal.send("F5");
  terminal.send("F5");
  ASSERT_TRUE(terminal.waitFor("Channel Command Field")) << terminal.capture();
  terminal.send("F4");
  terminal.send("t x");
  ASSERT_TRUE(terminal.waitFor("->    TriggerTxDMA")) << terminal.capture();
  ASSERT_TRUE(terminal.waitFor("Find: tx")) << terminal.capture();
  terminal.send("C-n");
  ASSERT_TRUE(terminal.waitFor("->    TrigRx_TxDMA")) << terminal.capture();
  terminal.send("F1");
  ASSERT_TRUE(terminal.waitFor("Ctrl-N     : Find next match")) << terminal.capture();
  terminal.send("F3");  // closes the help screen only
  ASSERT_TRUE(terminal.waitFor("Find: tx")) << terminal.capture();
  terminal.send("BSpace BSpace d p l l _ c");
  ASSERT_TRUE(terminal.waitFor("->    DPLL_ClkSource")) << terminal.capture();
  ASSERT_TRUE(terminal.waitFor("Source for DPLL clock")) << terminal.capture();
  terminal.send("Escape");
  ASSERT_TRUE(terminal.waitFor("Channel Command Field")) << terminal.capture();
  terminal.send("Escape");
  ASSERT_TRUE(terminal.waitFor("Quit ? (Y/N)")) << terminal.capture();
  terminal.send("y");
  ASSERT_TRUE(terminal.waitFor("Registers <F5>")) << terminal.capture();
  terminal.send("Escape");
  ASSERT_TRUE(terminal.waitFor("Edit device content")) << terminal.capture();
  terminal.send("Escape");
  ASSERT_TRUE(terminal.waitFor("Are you sure ? (Y/N)")) << terminal.capture();
  terminal.send("y");
  EXPECT_EQ(terminal.waitForExit(), 0);
}

}  // namespace
