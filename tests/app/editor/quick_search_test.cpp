// QuickSearch from the Register editor, driven by keys on a headless screen.
#include "app/editor/quick_search.hpp"

#include <gtest/gtest.h>

#include "editor/display_lines.hpp"
#include "app/editor/register_editor.hpp"
#include "screen/backend/headless.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "app/shell/windows.hpp"
#include "support/catalogue_support.hpp"
#include "support/screen_lines.hpp"

namespace rvx {
namespace {

using testing::FieldNamed;

// Rows and columns here are those of the headless screen's text() and attr(). An inner area begins
// one row below and one column right of its frame: W_Search's inner corner is 16,54 and its frame
// is read from 15,53.
constexpr int kInnerTop = 2;  // first inner row of W_Regs and W_Fields
constexpr int kInnerRows = 12;
constexpr int kRegsLeft = 1;     // inner left column of W_Regs
constexpr int kFieldsLeft = 17;  // inner left column of W_Fields
constexpr int kSearchTop = 16;   // inner top row of W_Search
constexpr int kSearchLeft = 54;  // inner left column of W_Search
// The search line has this same attribute while it is edited, so current() looks for it only in
// the name columns of the two list windows.
constexpr std::uint8_t kCurrentRow = 0x70;

using testing::Trimmed;

// The Register editor run from `start` on a fresh program until the key
// script runs out; then the screen as it was at that moment.
class Scenario {
 public:
  // The script running out is what ends a run: the editor asks for one key too many and the
  // exception leaves the last screen standing. A script that made the editor return normally would
  // fail the expectation here.
  Scenario(const Field& start, std::string_view keys) : screen(keys), app(screen) {
    StartUp(app);
    EXPECT_THROW(RunRegisterEditor(app, &start), ScriptExhausted);
  }
  const HeadlessBackend& shown() { return screen.headless(); }

  // The entry under the editor's cursor: the name on the row drawn as current,
  // a field's in the Register Detail window, else a register's.
  std::string current() {
    // The field rows are scanned first, so a field wins if a register's row is highlighted as
    // well. Sixteen cells just hold names such as TxClockRateAsync; a longer one would be cut.
    for (int row = kInnerTop; row < kInnerTop + kInnerRows; ++row) {
      if (shown().attr(row, kFieldsLeft + kNameColumn) == kCurrentRow)
        return Trimmed(shown().text(row, kFieldsLeft + kNameColumn, 16));
    }
    for (int row = kInnerTop; row < kInnerTop + kInnerRows; ++row) {
      if (shown().attr(row, kRegsLeft + 1) == kCurrentRow)
        return Trimmed(shown().text(row, kRegsLeft + 1, 4));
    }
    return "(none)";
  }
  // " Find:" fills inner columns 0 to 5 and column 6 is blank, so the text begins at column 7. The
  // match below starts there too, and its 18 cells reach the end of the 25-column inner area.
  std::string searchText() { return Trimmed(shown().text(kSearchTop, kSearchLeft + 7, 16)); }
  std::string matchShown() { return Trimmed(shown().text(kSearchTop + 1, kSearchLeft + 7, 18)); }
  bool cursorInSearchLine() {
    return shown().cursor().visible && shown().cursor().row == kSearchTop &&
           shown().cursor().col >= kSearchLeft + 7;
  }
  int bells() { return shown().bellCount(); }

  // The screen must be declared before the app, which is constructed from it and has to be
  // destroyed first.
  HeadlessScreen screen;
  App app;
};

const Field& CCARFirstField() {
  return RegisterAt(0).fields.front();
}

TEST(QuickSearch, WindowShowsItsLabelsAndAnEmptyLine) {
  Scenario at(CCARFirstField(), "");
  // The 27 cells are the 25 inner columns and both borders. text() counts cells, not bytes, as the
  // line-drawing characters take several bytes each.
  EXPECT_EQ(at.shown().text(15, 53, 27), "┌──[ QuickSearch <F4> ]───┐");
  // The expected labels keep their leading blank: only the blanks at the right end are trimmed.
  EXPECT_EQ(Trimmed(at.shown().text(kSearchTop, kSearchLeft, 25)), " Find:");
  EXPECT_EQ(Trimmed(at.shown().text(kSearchTop + 1, kSearchLeft, 25)), " ->");
  EXPECT_EQ(at.shown().attr(kSearchTop, kSearchLeft + 7), 0x1F) << "the line in the field colour";
}

TEST(QuickSearch, TypingTThenXFromCcarSearchesTwiceAndAFurtherMatchingCharacterStays) {
  // Tab goes from CCAR's first field to CCAR's row.
  Scenario f4(CCARFirstField(), "Tab F4");
  EXPECT_EQ(f4.current(), "CCAR");
  EXPECT_TRUE(f4.cursorInSearchLine());
  EXPECT_EQ(f4.shown().attr(kSearchTop, kSearchLeft + 7), 0x70) << "the line being edited";

  // Case is ignored and a match may lie inside a name. Each step replays its keys on a fresh
  // program, so the scenarios do not depend on each other.
  Scenario t(CCARFirstField(), "Tab F4 t");
  EXPECT_EQ(t.searchText(), "t");
  EXPECT_EQ(t.matchShown(), "ResetHighIUS");
  EXPECT_EQ(t.current(), "ChannelCommand") << "the field whose list holds the match";
  EXPECT_TRUE(t.cursorInSearchLine()) << "back in the search line after the move";
  EXPECT_EQ(t.shown().cursor().col, kSearchLeft + 7 + 1);

  // ResetHighIUS has no "tx", so the second character moves the match on, within the same field's
  // list. The D below still fits TriggerTxDMA, so nothing moves.
  Scenario tx(CCARFirstField(), "Tab F4 t x");
  EXPECT_EQ(tx.searchText(), "tx");
  EXPECT_EQ(tx.matchShown(), "TriggerTxDMA");
  EXPECT_EQ(tx.current(), "ChannelCommand");

  Scenario txd(CCARFirstField(), "Tab F4 t x D");
  EXPECT_EQ(txd.searchText(), "txD");
  EXPECT_EQ(txd.matchShown(), "TriggerTxDMA");
  EXPECT_EQ(txd.current(), "ChannelCommand");
  EXPECT_EQ(txd.bells(), 0);

  // A register's own name: "R" is in CCAR, where the search starts.
  Scenario r(CCARFirstField(), "Tab F4 R");
  EXPECT_EQ(r.matchShown(), "CCAR");
  EXPECT_EQ(r.current(), "CCAR");
}

TEST(QuickSearch, CtrlNMovesToTheNextMatchAndFindsATextInOneNameAgain) {
  Scenario typed(CCARFirstField(), "F4 \"dpll_clksource\"");
  EXPECT_EQ(typed.matchShown(), "DPLL_ClkSource");
  EXPECT_EQ(typed.current(), "DPLL_ClkSource");
  // With a single name to find, each Ctrl-N comes round to it again; no bell shows that this
  // counts as a match, not as a failure.
  Scenario again(CCARFirstField(), "F4 \"dpll_clksource\" Ctrl-N Ctrl-N");
  EXPECT_EQ(again.matchShown(), "DPLL_ClkSource");
  EXPECT_EQ(again.current(), "DPLL_ClkSource");
  EXPECT_EQ(again.bells(), 0);

  Scenario tx(FieldNamed("RxMode"), "F4 t x");
  EXPECT_EQ(tx.matchShown(), "TxStopBitsAsync");
  Scenario next(FieldNamed("RxMode"), "F4 t x Ctrl-N");
  EXPECT_EQ(next.matchShown(), "TxClockRateAsync");
  EXPECT_EQ(next.current(), "TxClockRateAsync");
  EXPECT_EQ(next.searchText(), "tx") << "Ctrl-N types nothing";
}

TEST(QuickSearch, ATextFoundNowhereBeepsAndLeavesTheCursorOnThePreviousMatch) {
  // Both "txq" and "txqq" fail, one bell each: a character that finds nothing is still added to
  // the line.
  Scenario at(CCARFirstField(), "Tab F4 t x q q");
  EXPECT_EQ(at.bells(), 2);
  EXPECT_EQ(at.searchText(), "txqq") << "the line keeps its text";
  EXPECT_EQ(at.matchShown(), "TriggerTxDMA");
  EXPECT_EQ(at.current(), "ChannelCommand");
  EXPECT_TRUE(at.cursorInSearchLine());
}

TEST(QuickSearch, EscReturnsToTheOriginAndEnterStaysOnTheMatch) {
  // The three matches passed are TxStopBitsAsync, TxClockRateAsync and TxStopBitsIso; Esc goes
  // back past them all to the field where F4 was pressed.
  Scenario esc(FieldNamed("RxMode"), "F4 t x Ctrl-N Ctrl-N Esc");
  EXPECT_EQ(esc.current(), "RxMode");
  EXPECT_FALSE(QuickSearchActive(esc.app));
  EXPECT_EQ(esc.matchShown(), "TxStopBitsIso") << "the last match stays shown";
  EXPECT_EQ(esc.shown().cursor().col, kFieldsLeft + FieldEntryColumn(FieldNamed("RxMode")));

  Scenario enter(FieldNamed("RxMode"), "F4 t x Ctrl-N Enter");
  EXPECT_FALSE(QuickSearchActive(enter.app));
  EXPECT_EQ(enter.current(), "TxClockRateAsync");
  EXPECT_NE(enter.shown().cursor().row, kSearchTop) << "the editor has the cursor again";
  EXPECT_EQ(enter.shown().cursor().col,
            kFieldsLeft + FieldEntryColumn(FieldNamed("TxClockRateAsync")));
}

TEST(QuickSearch, OtherKeysEndTheSearchAndTheNextF4StartsAFreshRun) {
  // Scenario also expects the editor to be waiting for another key, so each of these, Ctrl-Enter
  // included, must end the search without leaving the editor.
  for (std::string_view end : {"Ctrl-Enter", "Up", "Down", "PgDn", "PgUp", "Tab"}) {
    Scenario at(FieldNamed("RxMode"), "F4 t x " + std::string(end));
    EXPECT_FALSE(QuickSearchActive(at.app)) << end;
    EXPECT_FALSE(at.cursorInSearchLine()) << end;
  }
  Scenario fresh(FieldNamed("RxMode"), "F4 t x Enter F4");
  EXPECT_TRUE(QuickSearchActive(fresh.app));
  EXPECT_EQ(fresh.searchText(), "") << "a new run clears the text";
  EXPECT_EQ(fresh.matchShown(), "TxStopBitsAsync") << "but not the last match";
  EXPECT_EQ(fresh.current(), "TxStopBitsAsync");
  // The name where the new run starts contains "x" itself, so the search stays there: the starting
  // entry is a candidate too.
  Scenario typed(FieldNamed("RxMode"), "F4 t x Enter F4 x");
  EXPECT_EQ(typed.searchText(), "x") << "the first character replaces the text";
  EXPECT_EQ(typed.matchShown(), "TxStopBitsAsync") << "searched from where this run began";
}

TEST(QuickSearch, BackspaceShortensTheTextWithoutMovingAndTheNextCharacterSearches) {
  // A new search for "t" from CCAR would show ResetHighIUS, as typing it does; TriggerTxDMA
  // staying shows that Backspace does not search.
  Scenario back(CCARFirstField(), "Tab F4 t x Backspace");
  EXPECT_EQ(back.searchText(), "t");
  EXPECT_EQ(back.matchShown(), "TriggerTxDMA");
  EXPECT_EQ(back.current(), "ChannelCommand");
  Scenario then(CCARFirstField(), "Tab F4 t x Backspace m");
  EXPECT_EQ(then.searchText(), "tm");
  EXPECT_EQ(then.matchShown(), "TMDR");
  EXPECT_EQ(then.current(), "RegAddress") << "TMDR is one of RegAddress's values";
}

TEST(QuickSearch, AMatchInAValueNameLandsOnItsField) {
  Scenario at(FieldNamed("TxMode"), "F4 \"NullCommand\"");
  EXPECT_EQ(at.matchShown(), "NullCommand");
  EXPECT_EQ(at.current(), "RCC_FIFO_Clear");
}

TEST(QuickSearch, SpaceIsIgnoredAndASeventeenthCharacterIsRefused) {
  Scenario space(CCARFirstField(), "F4 t Space x");
  EXPECT_EQ(space.searchText(), "tx");
  // The name fills all 16 places, so the z is dropped before any search; the bell count tells this
  // from a text that is found nowhere.
  Scenario full(CCARFirstField(), "F4 \"RxCRC_Polynomialz\"");
  EXPECT_EQ(full.searchText(), "RxCRC_Polynomial");
  EXPECT_EQ(full.current(), "RxCRC_Polynomial");
  EXPECT_EQ(full.bells(), 0);
  Scenario shortened(CCARFirstField(), "F4 \"RxCRC_Polynomial\" Backspace");
  EXPECT_EQ(shortened.searchText(), "RxCRC_Polynomia") << "the last character goes";
}

TEST(QuickSearch, F1ShowsItsHelpAndAnyKeyGoesBackToTheSearch) {
  Scenario help(CCARFirstField(), "F4 t F1");
  EXPECT_EQ(help.shown().text(4, 31, 18), "QuickSearch window");
  // The "t" typed before the help screen must survive it, so that the x makes "tx" and not a text
  // of its own.
  Scenario after(CCARFirstField(), "F4 t F1 F4 x");
  EXPECT_FALSE(after.app.windows->isOpen(WindowId::W_Help));
  EXPECT_EQ(after.searchText(), "tx") << "the F4 closed the help screen and did nothing else";
  EXPECT_EQ(after.matchShown(), "TriggerTxDMA");
}

}  // namespace
}  // namespace rvx
