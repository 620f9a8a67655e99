/*
 * Checks the register summary at two levels: the cells computed from a set of register values, and
 * the window drawn on a headless screen. The window tests let the key script run out while the
 * summary waits for a key, so ScriptExhausted leaves it on screen to be read. The sequence tests
 * show that its values come from replaying entries up to a chosen point.
 */
#include "app/editor/register_summary.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/register_summary_text.hpp"
#include "screen/backend/headless.hpp"
#include "sequence/code_sequence.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "app/shell/windows.hpp"
#include "support/golden_screen.hpp"

namespace rvx {
namespace {

TEST(RegisterSummary, EntriesInTwoColumns) {
  RegisterValues values = ResetValues();
  values[1] = 0x0606;
  values[2] = 0x0024;
  const auto cells = SummaryCells(values);
  struct Case {
    int index, row, column;
    const char* text;
  };
  // Sixteen registers fill a column before the next begins: index 24 lands on row 4 + 24 % 16 =
  // 12, column 43. Values are lower-case hexadecimal without leading zeros, right-aligned in four
  // places.
  const Case cases[] = {{0, 4, 21, "CCAR  =    0"},   {1, 5, 21, "CMR   =  606"},
                        {2, 6, 21, "CCSR  =   24"},   {4, 8, 21, "TMDR  = ffff"},
                        {15, 19, 21, "RMR   =    0"}, {16, 4, 43, "RCSR  =  100"},
                        {24, 12, 43, "TCSR  =    1"}, {30, 18, 43, "BCR   =    0"}};
  for (const Case& c : cases) {
    const SummaryCell& cell = cells[static_cast<std::size_t>(c.index)];
    EXPECT_EQ(cell.row, c.row) << c.index;
    EXPECT_EQ(cell.column, c.column) << c.index;
    EXPECT_EQ(cell.text, c.text) << c.index;
  }
}

// W_Help's inner area starts at screen row 2, column 1.
std::string summaryEntry(const HeadlessBackend& shown, int index) {
  // Index 24 gives screen row 2 + 4 + 8 = 14 and column 1 + 43 = 44.
  const int row = 2 + 4 + index % 16;
  const int column = 1 + (index < 16 ? 21 : 43);
  return shown.text(row, column, 12);
}

TEST(RegisterSummary, F3InTheMenusShowsTheReplayedValues) {
  // An editing run abandoned with Esc leaves nothing behind: the summary at
  // the end of the sequence shows the reset values.
  HeadlessScreen screen("F5 F5 PgDn End End End End End Enter Esc Y F3");
  App app(screen);
  EXPECT_THROW(RunProgram(app), ScriptExhausted);
  const HeadlessBackend& shown = screen.headless();
  EXPECT_EQ(shown.text(3, 32, 16), "Register Summary");
  EXPECT_EQ(summaryEntry(shown, 1), "CMR   =    0");
  EXPECT_EQ(summaryEntry(shown, 4), "TMDR  = ffff");
  EXPECT_EQ(summaryEntry(shown, 16), "RCSR  =  100");
  EXPECT_EQ(summaryEntry(shown, 24), "TCSR  =    1");
}

TEST(RegisterSummary, AtAnEntryReplaysUpToIt) {
  HeadlessScreen screen;
  App app(screen);
  StartUp(app);
  // The reference is used after two more appends, so the sequence must keep its entries in place.
  const SequenceEntry& command = app.sequence->AppendCommand(*FindField("TxMode"), 6);
  app.sequence->AppendApply();
  app.sequence->AppendCommand(*FindField("RxMode"), 6);
  EXPECT_THROW(ShowRegisterSummaryAt(app, &command), ScriptExhausted);
  // The replay includes the given entry itself but not the later RxMode command, whose 6 would
  // fill the lowest digit.
  EXPECT_EQ(summaryEntry(screen.headless(), 1), "CMR   =  600");
  EXPECT_THROW(SummaryAtCurrent(app), ScriptExhausted);
  EXPECT_EQ(summaryEntry(screen.headless(), 1), "CMR   =  606");
  // With a key to read, the summary returns instead of throwing.
  screen.headless().addKeys("x");
  SummaryLive(app);  // the live values; the key closes it
  EXPECT_FALSE(app.windows->isOpen(WindowId::W_Help));
}

TEST(RegisterSummary, ResetValuesAsTheirGoldenScreen) {
  HeadlessScreen screen;
  App app(screen);
  StartUp(app);
  EXPECT_THROW(SummaryAtCurrent(app), ScriptExhausted);
  testing::ExpectGoldenScreen(
      screen.headless(),
      std::filesystem::path(__FILE__).parent_path() / "golden" / "register_summary.screen",
      {1, 24, 0, 79});
}

}  // namespace
}  // namespace rvx
