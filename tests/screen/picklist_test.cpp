/*
 * Checks a pop-up pick list: where its window lies, how codes are looked up, and what a run
 * returns. The interactive tests feed a scripted key string to a HeadlessScreen, call run() on it,
 * then compare the PickResult with the bell count or the cells left on the screen. Home and End
 * step the highlight by one name, Ctrl-Home and Ctrl-End by a page, while Up and Down end the run.
 */
#include "screen/picklist.hpp"

#include <gtest/gtest.h>

#include "screen/backend/headless.hpp"

namespace rvx {
namespace {

// Attribute 0x70 marks the highlighted name and 0x0F the others, which the scrolling test reads
// back from the screen.
const PickListStyle kStyle{ColourSet{0x09, 0x0F, 0x0F, 0x0F, 0x70, 0x0F}, BorderStyle::Double,
                           true};

// Ten names overflow the 7 rows of the list, three do not. The 8 letters of the title, wider than
// "Name9", set the inner width.
PickList numbers(int count) {
  std::vector<PickItem> names;
  for (int i = 0; i < count; ++i) names.push_back({"Name" + std::to_string(i), std::to_string(i)});
  return PickList(15, 0, 7, "Pick One", std::move(names));
}

TEST(PickList, PopUpRectangleFitsNamesAndStaysOnScreen) {
  struct Case {
    int row, col;
    std::string title;
    int names;
    int nameWidth;
    int top, left, bottom, right;
  };
  // The border adds a cell on each side and at most 7 names show: 12 names from row 15 end at 15 +
  // 7 + 1 = 23. In the last case 9 rows and 14 columns must end at row 24 and column 79, giving 16
  // and 66.
  const Case cases[] = {
      {15, 0, "Pick One", 4, 9, 15, 0, 20, 10},    // 4 lines, the widest name 9
      {15, 0, "Pick One", 12, 20, 15, 0, 23, 21},  // longest name 20: columns 0 to 21
      {15, 0, "Pick One", 2, 3, 15, 0, 18, 9},     // the title is wider than the names
      {20, 70, "", 7, 12, 16, 66, 24, 79},         // moved up and left
  };
  for (const auto& c : cases) {
    std::vector<PickItem> items;
    for (int i = 0; i < c.names; ++i) {
      // Only the first name has the full width, so the window must be sized by the widest name.
      items.push_back({std::string(static_cast<std::size_t>(i == 0 ? c.nameWidth : 1), 'n'), "0"});
    }
    const PickList list(c.row, c.col, 7, c.title, items);
    const WindowSpec spec = list.popupSpec(kStyle);
    EXPECT_EQ(spec.top, c.top) << c.row << " " << c.names;
    EXPECT_EQ(spec.left, c.left) << c.row << " " << c.names;
    EXPECT_EQ(spec.bottom, c.bottom) << c.row << " " << c.names;
    EXPECT_EQ(spec.right, c.right) << c.row << " " << c.names;
  }
}

TEST(PickList, CodesAndPlaceholders) {
  const PickList list(15, 0, 7, "Pick One",
                      {{"0", "0000"}, {"1", "0001"}, {"< Constant >", "n"}, {"1_", "0001"}});
  // Names 1 and 3 share this code; the lower index wins.
  EXPECT_EQ(list.findCode("0001"), 1u);
  EXPECT_EQ(list.findCode("0101"), std::nullopt);
  EXPECT_TRUE(list.isPlaceholder(2));
  EXPECT_TRUE(list.isPlaceholderCode("n"));
  EXPECT_FALSE(list.isPlaceholderCode("0000"));
}

TEST(PickList, KeysMoveTheHighlightAndBeepAtTheEnds) {
  // From name 0, Home can only beep, then two Ends reach name 2.
  HeadlessScreen screen("Home End End Enter");
  const PickList list(
      15, 0, 7, "Pick One",
      {{"Disabled", "00"}, {"Disabled_", "01"}, {"RxC_Pin", "10"}, {"TxC_Pin", "11"}});
  const PickResult result = list.run(screen, kStyle);
  EXPECT_EQ(result.kind, PickResult::Kind::Chosen);
  EXPECT_EQ(list.items()[result.index.value()].name, "RxC_Pin");
  EXPECT_EQ(screen.headless().bellCount(), 1);  // Home on the first name
  EXPECT_EQ(screen.windowCount(), 0u);          // closed again
}

TEST(PickList, LongListsScrollWithAMarker) {
  HeadlessScreen screen("End End End End End End End");
  const PickList list = numbers(10);
  // No key ends the run, so it throws once the script is used up, and the last frame stays
  // readable. Seven Ends highlight name 7, one row past the first view.
  EXPECT_THROW(list.run(screen, kStyle), ScriptExhausted);
  const auto& shown = screen.headless();
  EXPECT_EQ(shown.rowText(16), "║Name1   ║");  // scrolled by one
  EXPECT_EQ(shown.rowText(17), "╬Name2   ║");  // first row 1 of 3: 7 * 33 / 100 = 2
  EXPECT_EQ(shown.rowText(22), "║Name7   ║");
  EXPECT_EQ(shown.attr(22, 1), 0x70);
  EXPECT_EQ(shown.attr(21, 1), 0x0F);
}

TEST(PickList, PagesStopAtTheEnds) {
  HeadlessScreen screen("Ctrl-End Ctrl-End Ctrl-End Ctrl-Home Enter");
  const PickList list = numbers(10);
  const PickResult result = list.run(screen, kStyle);
  // The second page is cut short at name 9, and Ctrl-Home goes back a full 7.
  EXPECT_EQ(result.index, 2u);  // 0 -> 7 -> 9 -> beep -> 2
  EXPECT_EQ(screen.headless().bellCount(), 1);
}

TEST(PickList, OpenedOnNoNameEnterKeepsAndTheMovesGoToTheFirst) {
  const struct {
    const char* keys;
    PickResult::Kind kind;
    std::optional<std::size_t> index;
  } cases[] = {{"Enter", PickResult::Kind::Keep, std::nullopt},
               {"End Enter", PickResult::Kind::Chosen, 0},
               {"Home Enter", PickResult::Kind::Chosen, 0},
               {"Ctrl-End Enter", PickResult::Kind::Chosen, 0},
               {"F3", PickResult::Kind::Other, std::nullopt}};
  for (const auto& c : cases) {
    HeadlessScreen screen(c.keys);
    const PickList list = numbers(3);
    // With no name highlighted, the first move in either direction lands on name 0 without a beep.
    const PickResult result = list.run(screen, kStyle, std::nullopt);
    EXPECT_EQ(result.kind, c.kind) << c.keys;
    EXPECT_EQ(result.index, c.index) << c.keys;
    EXPECT_EQ(screen.headless().bellCount(), 0) << c.keys;
  }
}

TEST(PickList, EndingKeysReportWhatTheCallerIsToDo) {
  struct Case {
    const char* keys;
    PickResult::Kind kind;
    Key key;
  };
  const Case cases[] = {
      {"Up", PickResult::Kind::Leave, kKeyUp},    {"Down", PickResult::Kind::Leave, kKeyDown},
      {"Esc", PickResult::Kind::Cancel, kKeyEsc}, {"7", PickResult::Kind::Type, '7'},
      {"Tab", PickResult::Kind::Other, kKeyTab},  {"F3", PickResult::Kind::Other, kKeyF3},
  };
  for (const auto& c : cases) {
    HeadlessScreen screen(c.keys);
    const PickList list = numbers(3);
    const PickResult result = list.run(screen, kStyle);
    EXPECT_EQ(result.kind, c.kind) << c.keys;
    // The ending key is handed back too, so the caller can act on it.
    EXPECT_EQ(result.key, c.key) << c.keys;
  }
}

}  // namespace
}  // namespace rvx
