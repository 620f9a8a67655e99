// The Code Sequence window, driven by keys on a headless screen.
#include "app/sequence/code_sequence_window.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/editor/register_summary.hpp"
#include "app/sequence/edit_at.hpp"
#include "app/shell/app.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/menu_tree.hpp"
#include "app/shell/startup.hpp"
#include "app/shell/windows.hpp"
#include "screen/backend/headless.hpp"
#include "screen/window.hpp"
#include "sequence/code_sequence.hpp"
#include "support/screen_lines.hpp"

namespace rvx {
namespace {

using testing::At;
using testing::Trimmed;

// W_Cmds' inner area starts at screen row 2, column 1; content row 0 is blank
// and the head is on content row 1.
constexpr int kInnerTop = 2;
constexpr int kScreenColumn = 1;
constexpr int kBar = 0x70;
constexpr int kBanner = 0x1B;
constexpr int kText = 0x1F;

const std::string kReset = "--------------  RESET VALUES  ---------------";
const std::string kApply = "-------------- APPLY COMMANDS ---------------";

class CodeSequenceWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { StartUp(app); }

  // Appends a closed set at the tail.
  const SequenceEntry& addSet(const std::vector<std::pair<const char*, std::uint16_t>>& commands) {
    CodeSequence& sequence = *app.sequence;
    sequence.setCurrent(sequence.tail());
    for (const auto& [name, value] : commands) sequence.AppendCommand(*FindField(name), value);
    return sequence.AppendApply();
  }
  const SequenceEntry& entry(std::size_t index) const {
    const SequenceEntry* e = &app.sequence->head();
    while (index-- > 0) e = e->next();
    return *e;
  }

  // Runs the window on `keys`, which must leave it.
  void run(std::string_view keys, bool editAllowed = true) {
    screen.headless().addKeys(keys);
    RunCodeSequenceWindow(app, editAllowed);
    EXPECT_EQ(screen.headless().keysLeft(), 0u);
    EXPECT_FALSE(app.windows->isOpen(WindowId::W_Cmds));
  }
  // Runs the window until `keys` are used up: the screen shows the moment the
  // next key was wanted.
  void runUntilOut(std::string_view keys, bool editAllowed = true) {
    screen.headless().addKeys(keys);
    EXPECT_THROW(RunCodeSequenceWindow(app, editAllowed), ScriptExhausted);
  }

  const HeadlessBackend& shown() { return screen.headless(); }
  // A window line (78 columns) without its trailing blanks.
  std::string line(int windowRow) {
    return Trimmed(shown().text(kInnerTop + windowRow, kScreenColumn, 78));
  }
  // The window lines the highlight bar covers (all 45 cells of it).
  std::vector<int> barLines() {
    std::vector<int> lines;
    for (int row = 0; row < 22; ++row) {
      bool all = true;
      for (int c = 10; c < 55; ++c)
        all = all && shown().attr(kInnerTop + row, kScreenColumn + c) == kBar;
      if (all) lines.push_back(row);
    }
    return lines;
  }
  std::string summaryEntry(int index) {
    return shown().text(2 + 4 + index % 16, 1 + (index < 16 ? 21 : 43), 12);
  }
  std::string shape() const {
    std::string s;
    for (const SequenceEntry& e : *app.sequence)
      s += e.kind == EntryKind::RESET_VALUES ? 'R' : e.isCommand() ? 'C' : 'A';
    return s;
  }

  HeadlessScreen screen;
  App app{screen};
};

TEST_F(CodeSequenceWindowTest, EmptySequenceShowsTheResetBannerHighlighted) {
  runUntilOut("Up Down PgUp PgDn F6 F7");
  EXPECT_EQ(line(0), "");
  EXPECT_EQ(line(1), At({{10, kReset}}));
  EXPECT_EQ(barLines(), std::vector<int>{1});
  EXPECT_EQ(line(2), "");
  // Up and Down are inert; PgUp, PgDn, F6 and F7 beep once each.
  EXPECT_EQ(shown().bellCount(), 4);
  EXPECT_EQ(shown().cursor().row, kInnerTop + 1);
  EXPECT_EQ(shown().cursor().col, kScreenColumn + 10);
  run("Enter");
  EXPECT_EQ(&app.sequence->current(), &app.sequence->head());
}

TEST_F(CodeSequenceWindowTest, ListsTheSetsWithBannerTextAndBarColours) {
  addSet({{"TxMode", 6}, {"RxMode", 6}});
  addSet({{"TimeConst0", 0x1A}});
  runUntilOut("Home Down Down");
  EXPECT_EQ(line(1), At({{10, kReset}}));
  EXPECT_EQ(line(2), At({{10, "CMR"}, {15, ":"}, {18, "TxMode"}, {35, "="}, {37, "HDLC"}}));
  EXPECT_EQ(line(3),
            At({{18, "RxMode"}, {35, "="}, {37, "HDLC"}, {55, "CMR"}, {61, "="}, {63, "0x0606"}}));
  EXPECT_EQ(line(4), At({{10, kApply}}));
  EXPECT_EQ(line(5), At({{10, "TC0R"},
                         {15, ":"},
                         {18, "TimeConst0"},
                         {35, "="},
                         {37, "0x1A"},
                         {55, "TC0R"},
                         {61, "="},
                         {63, "0x001A"}}));
  EXPECT_EQ(line(6), At({{10, kApply}}));
  EXPECT_EQ(barLines(), std::vector<int>{3});
  EXPECT_EQ(shown().attr(kInnerTop + 1, kScreenColumn + 10), kBanner);
  EXPECT_EQ(shown().attr(kInnerTop + 2, kScreenColumn + 18), kText);
  // The bar stops before the register's value line.
  EXPECT_EQ(shown().attr(kInnerTop + 3, kScreenColumn + 54), kBar);
  EXPECT_EQ(shown().attr(kInnerTop + 3, kScreenColumn + 55), kText);
}

TEST_F(CodeSequenceWindowTest, EscKeepsTheCurrentEntryAndEnterMovesIt) {
  addSet({{"TxMode", 6}});
  const SequenceEntry& second = addSet({{"RxMode", 6}});
  ASSERT_EQ(&app.sequence->current(), &second);
  run("Home Down Esc");
  EXPECT_EQ(&app.sequence->current(), &second);
  run("Home Down Down Enter");
  const SequenceEntry& firstApply = entry(2);
  ASSERT_EQ(firstApply.kind, EntryKind::APPLY_COMMANDS);
  EXPECT_EQ(&app.sequence->current(), &firstApply);
  run("Up Down Ctrl-Enter");  // opens on the current entry; Ctrl-Enter leaves too
  EXPECT_EQ(&app.sequence->current(), &firstApply);

  // The summary at the current entry shows the values at the highlighted point:
  // after the first apply, before the second set.
  EXPECT_THROW(SummaryAtCurrent(app), ScriptExhausted);
  EXPECT_EQ(summaryEntry(1), "CMR   =  600");

  // "Registers <F5>" still appends at the end: ChannelReset = Yes, a new set
  // after the second one.
  screen.headless().addKeys("Down End Enter Ctrl-Enter");
  EditAtEnd(app);
  EXPECT_EQ(shape(), "RCACACA");
  EXPECT_EQ(entry(5).field, FindField("ChannelReset"));
}

TEST_F(CodeSequenceWindowTest, F3ShowsTheSummaryAtTheHighlightedEntry) {
  addSet({{"TxMode", 6}, {"RxMode", 6}});
  runUntilOut("Home Down F3");
  EXPECT_EQ(summaryEntry(1), "CMR   =  600");  // TxMode only, not yet RxMode
  // Any key closes the summary and the window goes on.
  run("Home Down F3 x Down Enter");
  EXPECT_EQ(&app.sequence->current(), &entry(2));
}

TEST_F(CodeSequenceWindowTest, PgUpAndPgDnJumpBetweenMarkers) {
  addSet({{"TxMode", 6}, {"RxMode", 6}});
  addSet({{"TimeConst0", 1}, {"TxMode", 0}});
  // From the tail: PgUp to the first apply, again to the head, then a beep.
  runUntilOut("PgUp");
  EXPECT_EQ(barLines(), std::vector<int>{4});
  app.sequence->setCurrent(entry(4));
  runUntilOut("PgUp PgUp PgUp");
  EXPECT_EQ(barLines(), std::vector<int>{1});
  EXPECT_EQ(shown().bellCount(), 1);
  // PgDn from a command goes to its closing marker; after the last one it beeps.
  app.sequence->setCurrent(entry(1));
  runUntilOut("PgDn PgDn PgDn");
  EXPECT_EQ(barLines(), std::vector<int>{7});
  EXPECT_EQ(shown().bellCount(), 2);
}

TEST_F(CodeSequenceWindowTest, F7DeletesTheSetWithItsApplyEntry) {
  addSet({{"TxMode", 6}, {"RxMode", 6}});
  addSet({{"TimeConst0", 0x1A}});
  runUntilOut("Home Down Down F7 Y");
  EXPECT_EQ(line(5), "");
  EXPECT_EQ(line(1), At({{10, kReset}}));
  EXPECT_EQ(line(2), At({{10, "TC0R"},
                         {15, ":"},
                         {18, "TimeConst0"},
                         {35, "="},
                         {37, "0x1A"},
                         {55, "TC0R"},
                         {61, "="},
                         {63, "0x001A"}}));
  EXPECT_EQ(line(3), At({{10, kApply}}));
  // The redraw highlights the opening marker of the deleted set.
  EXPECT_EQ(barLines(), std::vector<int>{1});
  EXPECT_EQ(shape(), "RCA");
  run("Enter");
  EXPECT_EQ(&app.sequence->current(), &app.sequence->head());
}

TEST_F(CodeSequenceWindowTest, F6OnASetsOnlyCommandLeavesTwoBanners) {
  addSet({{"TxMode", 6}});
  addSet({{"RxMode", 6}});
  runUntilOut("Home Down F6 Y");
  EXPECT_EQ(line(1), At({{10, kReset}}));
  EXPECT_EQ(line(2), At({{10, kApply}}));
  EXPECT_EQ(barLines(), std::vector<int>{1});  // the entry before the deleted command
  EXPECT_EQ(shape(), "RACA");
  // The empty set's markers are refused by F6 and F7: two beeps, nothing asked.
  runUntilOut("Down F6 F7");
  EXPECT_EQ(shown().bellCount(), 2);
  EXPECT_EQ(shape(), "RACA");
}

TEST_F(CodeSequenceWindowTest, F5OnAnApplyEntryInsertsASetAfterIt) {
  addSet({{"TxMode", 6}});
  addSet({{"RxMode", 6}});
  // The editor starts on CCAR's first field: Down to ChannelReset, "Yes".
  runUntilOut("Home PgDn F5 Down End Enter Ctrl-Enter");
  EXPECT_EQ(shape(), "RCACACA");
  EXPECT_EQ(entry(1).field, FindField("TxMode"));
  EXPECT_EQ(entry(3).field, FindField("ChannelReset"));
  EXPECT_EQ(entry(5).field, FindField("RxMode"));
  // The redraw highlights the new set's apply entry.
  EXPECT_EQ(barLines(), std::vector<int>{5});
  run("Enter");
  EXPECT_EQ(&app.sequence->current(), &entry(4));
}

TEST_F(CodeSequenceWindowTest, F8InTheEditorStartsItAgainAfterTheSetJustClosed) {
  addSet({{"TxMode", 6}});
  addSet({{"RxMode", 6}});
  // From the first apply: ChannelReset = Yes, F8; the queued F5 reaches the
  // window, which has put its highlight on the new set's apply entry, and the
  // editor starts again there: TxMode back to Asynchronous, accepted.
  runUntilOut("Home PgDn F5 Down End Enter F8 PgDn Ctrl-Home Enter Ctrl-Enter");
  EXPECT_EQ(shape(), "RCACACACA");
  EXPECT_EQ(entry(3).field, FindField("ChannelReset"));
  EXPECT_EQ(entry(5).field, FindField("TxMode"));
  EXPECT_EQ(entry(5).value, 0);
  EXPECT_EQ(entry(7).field, FindField("RxMode"));
  EXPECT_EQ(barLines(), std::vector<int>{7});
}

TEST_F(CodeSequenceWindowTest, F5OnACommandReplacesItsSet) {
  addSet({{"TxMode", 6}, {"RxMode", 6}});
  addSet({{"TimeConst0", 0x1A}});
  // The editor starts on TxMode with its list open on HDLC; its first name
  // (Asynchronous) puts TxMode back as before the set.
  run("Home Down F5 Ctrl-Home Enter Ctrl-Enter Enter");
  EXPECT_EQ(shape(), "RCACA");
  EXPECT_EQ(entry(1).field, FindField("RxMode"));
  EXPECT_EQ(entry(3).field, FindField("TimeConst0"));
}

TEST_F(CodeSequenceWindowTest, ViewOnlyIgnoresF5F6AndF7) {
  addSet({{"TxMode", 6}, {"RxMode", 6}});
  run("Home Down F5 F6 F7 Home F6 F7 Down Enter", false);
  EXPECT_EQ(shown().bellCount(), 0);
  EXPECT_EQ(shape(), "RCCA");
  EXPECT_EQ(&app.sequence->current(), &entry(1));
}

TEST_F(CodeSequenceWindowTest, ANoAnswerPutsTheHighlightBackOnTheCurrentEntry) {
  addSet({{"TxMode", 6}, {"RxMode", 6}});
  runUntilOut("Home Down F6 N");
  EXPECT_EQ(barLines(), std::vector<int>{4});  // the tail, where current is
  runUntilOut("Home Down F7 n");
  EXPECT_EQ(barLines(), std::vector<int>{4});
  EXPECT_EQ(shape(), "RCCA");
  EXPECT_EQ(&app.sequence->current(), &app.sequence->tail());
}

TEST_F(CodeSequenceWindowTest, ALongListScrollsToTheHighlight) {
  for (int i = 0; i < 20; ++i) addSet({{"TimeConst0", static_cast<std::uint16_t>(i)}});
  // 41 entries, 43 content rows, 22 lines: the window opens on the tail, at the bottom.
  runUntilOut("");
  EXPECT_EQ(barLines(), std::vector<int>{21});
  // The scroll marker (the border's crossing character) shows content row 20
  // of 43 (22 in view) at the top: 22 * 95 / 100 = line 20 of the border.
  EXPECT_EQ(shown().ch(1 + 20, 0), 0xC5);
  EXPECT_EQ(shown().ch(kInnerTop, 0), 0xB3);
  EXPECT_EQ(line(21), At({{10, kApply}}));
  EXPECT_EQ(line(20), At({{10, "TC0R"},
                          {15, ":"},
                          {18, "TimeConst0"},
                          {35, "="},
                          {37, "0x13"},
                          {55, "TC0R"},
                          {61, "="},
                          {63, "0x0013"}}));
  // Scrolling back up goes only as far as the head's row.
  runUntilOut("Home");
  EXPECT_EQ(line(0), At({{10, kReset}}));
  EXPECT_EQ(barLines(), std::vector<int>{0});
  EXPECT_EQ(shown().ch(1 + 2, 0), 0xC5);  // scrolled by one row: the second line
  EXPECT_EQ(shown().ch(1 + 20, 0), 0xB3);
  runUntilOut("Up Up End");
  EXPECT_EQ(barLines(), std::vector<int>{21});
  EXPECT_EQ(line(21), At({{10, kApply}}));
}

TEST_F(CodeSequenceWindowTest, ALongSequenceCostsOnlyTheRowsOnScreen) {
  CodeSequence& sequence = *app.sequence;
  for (int i = 0; i < 20'000; ++i) {
    sequence.AppendCommand(*FindField("TimeConst0"), static_cast<std::uint16_t>(i & 0xFF));
    sequence.AppendApply();
  }
  const SequenceListing listing(sequence, app.device.levels);
  Window* window = app.windows->openOptional(WindowId::W_Cmds);
  ASSERT_NE(window, nullptr);
  CodeSequenceWindow view(app, *window, listing, true);
  view.MoveHighlight(sequence.tail());
  screen.headless().addKeys("Home End Up PgUp Enter");
  EXPECT_EQ(view.CodeSequenceKeys(), kKeyNone);
  EXPECT_EQ(&view.cursorEntry(), sequence.tail().previous()->previous());
  // The first screenful, a jump to the end, to the head and back, and two
  // rows for each move within the screen.
  EXPECT_LE(view.rowsDrawn(), 4u * 22u + 4u);
  app.windows->close(WindowId::W_Cmds);
}

}  // namespace
}  // namespace rvx
