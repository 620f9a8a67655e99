#include "editor/pick_one.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rvx {
namespace {

TEST(PickHeader, FormatsAndReadsBack) {
  const std::string header = FormatPickHeader(15, 0, 7, "Pick One");
  EXPECT_EQ(header, "15 0 7 Pick One");
  EXPECT_LE(header.size(), 27u);
  const auto parsed = ParsePickHeader(header);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->row, 15);
  EXPECT_EQ(parsed->column, 0);
  EXPECT_EQ(parsed->lines, 7);
  EXPECT_EQ(parsed->title, "Pick One");

  const auto untitled = ParsePickHeader(FormatPickHeader(15, 0, 7, ""));
  ASSERT_TRUE(untitled);
  EXPECT_EQ(untitled->title, "");
  EXPECT_FALSE(ParsePickHeader("RR CCC LL TitleXXXXXXXXXXXX"));
}

TEST(PlacePopup, WidthHeightAndScreenEdges) {
  struct Case {
    PickHeader header;
    std::vector<std::string_view> names;
    PopupRect expected;  // top, left, bottom, right, visible lines, width
  };
  const std::string_view twenty = "ABCDEFGHIJKLMNOPQRST";
  const Case cases[] = {
      // Four short names under a longer title.
      {{15, 0, 7, "Pick One"},
       {"Disabled", "Disabled_", "RxC_Pin", "TxC_Pin"},
       {15, 0, 20, 10, 4, 9}},
      // A 20-character name spans columns 0 to 21.
      {{15, 0, 7, "Pick One"}, {twenty}, {15, 0, 17, 21, 1, 20}},
      // More than 7 names: 7 lines, rows 15 to 23.
      {{15, 0, 7, "Pick One"}, {"a", "b", "c", "d", "e", "f", "g", "h", "i"}, {15, 0, 23, 9, 7, 8}},
      // Past the right and bottom edges: moved left and up.
      {{20, 70, 7, ""}, {"0123456789ABC", "x", "y", "z", "w"}, {18, 65, 24, 79, 5, 13}},
  };
  for (const Case& c : cases) {
    const PopupRect r = PlacePopup(c.header, c.names);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.visibleLines, c.expected.visibleLines);
    EXPECT_EQ(r.width, c.expected.width);
  }
}

}  // namespace
}  // namespace rvx

namespace rvx {
namespace {

TEST(PopupCursor, StepsPagesAndScrollsPastTheSeventhLine) {
  PopupCursor cursor(10, 7);
  EXPECT_FALSE(cursor.previous());  // at the first name: beep
  EXPECT_FALSE(cursor.pageUp());
  for (int i = 1; i <= 6; ++i) EXPECT_TRUE(cursor.next());
  EXPECT_EQ(cursor.highlight(), 6);
  EXPECT_EQ(cursor.firstVisible(), 0);
  EXPECT_TRUE(cursor.next());  // past the seventh line the list scrolls
  EXPECT_EQ(cursor.highlight(), 7);
  EXPECT_EQ(cursor.firstVisible(), 1);
  EXPECT_TRUE(cursor.pageDown());  // stops at the last name
  EXPECT_EQ(cursor.highlight(), 9);
  EXPECT_EQ(cursor.firstVisible(), 3);
  EXPECT_FALSE(cursor.next());
  EXPECT_FALSE(cursor.pageDown());
  EXPECT_TRUE(cursor.pageUp());
  EXPECT_EQ(cursor.highlight(), 2);
  EXPECT_EQ(cursor.firstVisible(), 2);
  EXPECT_TRUE(cursor.pageUp());
  EXPECT_EQ(cursor.highlight(), 0);
  EXPECT_EQ(cursor.firstVisible(), 0);
}

}  // namespace
}  // namespace rvx
