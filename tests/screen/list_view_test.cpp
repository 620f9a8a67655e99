/*
 * Runs list views over a source of numbered rows and checks which rows are drawn, highlighted and
 * scrolled into view. A test attaches a view to a bordered window, moves it by keys or direct
 * calls, and then reads the view's state or the shown screen. The source counts the rows it is
 * asked for, which bounds the cost of each key. The last test puts its own backend under the
 * screen to record which row moves are announced ahead of each frame.
 */
#include "screen/list_view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/backend/headless.hpp"

namespace rvx {
namespace {

// Rows "Row 0", "Row 1", ...; every row that is a multiple of `separatorEvery`
// (when set) is a separator. Counts the rows it is asked to draw.
class Numbers final : public ListSource {
 public:
  explicit Numbers(std::size_t count, std::size_t separatorEvery = 0)
      : m_count(count), m_separatorEvery(separatorEvery) {}
  std::size_t rowCount() const override { return m_count; }
  void drawRow(std::size_t index, ListRow& row) const override {
    ++drawn;
    asked.insert(index);
    row.write(0, separator(index) ? std::string("----") : "Row " + std::to_string(index));
  }
  bool selectable(std::size_t index) const override { return !separator(index); }
  // Changes the count alone; the test that shrinks a list calls refresh() on the view afterwards
  // so that it takes the new count into account.
  void resize(std::size_t count) { m_count = count; }

  // Mutable because drawRow() is const, yet has to record each request.
  mutable std::size_t drawn = 0;
  mutable std::set<std::size_t> asked;

 private:
  bool separator(std::size_t index) const {
    // The test for zero comes first because it guards the remainder against division by zero. With
    // an interval of 3, rows 0, 3, 6 and 9 are separators, so the first row of such a list can't
    // be selected.
    return m_separatorEvery != 0 && index % m_separatorEvery == 0;
  }
  std::size_t m_count;
  std::size_t m_separatorEvery;
};

class ListViewTest : public ::testing::Test {
 protected:
  // The border takes rows 2 and 9 and column 10, so the first list row is at screen row 3 and its
  // text starts at column 11.
  Window& openWindow() {
    WindowSpec spec;
    spec.top = 2;
    spec.left = 10;
    spec.bottom = 9;  // 6 inner rows
    spec.right = 30;
    spec.border = BorderStyle::Single;
    spec.scrollMarker = true;
    spec.colours = ColourSet{0x1B, 0x1B, 0x1F, 0x1F, 0x70, 0x1F};
    return *screen.open(spec);
  }
  static ListViewOptions colours() {
    ListViewOptions options;
    options.text = 0x1F;
    options.highlight = 0x70;
    return options;
  }
  HeadlessScreen screen;
};

TEST_F(ListViewTest, AHundredThousandRowsCostOnlyTheRowsInView) {
  Numbers rows(100'000);
  ListView view(rows, colours());
  Window& window = openWindow();
  view.attach(window);
  // Attaching alone draws the view, and asks for no more than the six rows that fit.
  EXPECT_EQ(rows.drawn, 6u);
  struct Step {
    Key key;
    std::size_t highlighted;
    std::size_t first;
    std::size_t mostDrawn;  // rows formatted by the key
  };
  // The steps share one view, each starting where the last one ended. Up from 99,999 stays in
  // view, so at most the old and the new highlighted row are drawn again. PgUp then goes six rows
  // up to 99,992, which lies above the view and becomes its first row. After Home, PgDn goes to
  // row 6, and the view moves just far enough to show it: rows 1 to 6.
  const Step steps[] = {
      {kKeyEnd, 99'999, 99'994, 6}, {kKeyUp, 99'998, 99'994, 2}, {kKeyPgUp, 99'992, 99'992, 6},
      {kKeyHome, 0, 0, 6},          {kKeyPgDn, 6, 1, 6},         {kKeyDown, 7, 2, 6},
  };
  for (const Step& step : steps) {
    rows.drawn = 0;
    rows.asked.clear();
    EXPECT_EQ(view.handleKey(step.key), ListKey::Moved) << keyName(step.key);
    EXPECT_EQ(view.highlighted(), step.highlighted) << keyName(step.key);
    EXPECT_EQ(view.firstVisible(), step.first) << keyName(step.key);
    EXPECT_LE(rows.drawn, step.mostDrawn) << keyName(step.key);
    // Rows passed over by a long jump must not be formatted either, so each row asked for has to
    // lie in the view the key ended on.
    for (std::size_t index : rows.asked) {
      EXPECT_GE(index, view.firstVisible()) << keyName(step.key);
      EXPECT_LT(index, view.firstVisible() + 6) << keyName(step.key);
    }
  }
  // The window holds the rows in view only.
  EXPECT_EQ(window.contentRows(), 6);
  view.detach();
}

TEST_F(ListViewTest, RowsHighlightAndScrollMarkerShowOnTheScreen) {
  Numbers rows(20);
  ListViewOptions options = colours();
  // The span is counted from the inner edge of the window: columns 2 to 4 of the row are screen
  // columns 13 to 15.
  options.highlightCol = 2;
  options.highlightWidth = 3;
  ListView view(rows, options);
  Window& window = openWindow();
  view.attach(window);
  view.select(8);  // scrolls by three rows
  const auto& shown = screen.shown();
  // Row 8 has to be the last of six, so the view starts at 8 - 5 = 3, and that row is drawn on
  // screen row 3, the first inside the border.
  EXPECT_EQ(shown.text(3, 10, 6), "│Row 3");
  EXPECT_EQ(shown.text(8, 11, 5), "Row 8");
  EXPECT_EQ(shown.attr(8, 11), 0x1F);  // before the span
  EXPECT_EQ(shown.attr(8, 13), 0x70);
  EXPECT_EQ(shown.attr(8, 15), 0x70);
  EXPECT_EQ(shown.attr(8, 16), 0x1F);  // after it
  EXPECT_EQ(shown.attr(7, 13), 0x1F);
  // Three rows down of 14 possible: 6 * (300 / 14) / 100 = 1, moved off the
  // first row because the list is not at its top.
  EXPECT_EQ(window.verticalMarker(), 2);
  // The marker position counts from the top border at screen row 2, so marker 2 is drawn on row 2
  // + 2 = 4.
  EXPECT_EQ(shown.text(4, 10, 1), "┼");
  view.last();
  EXPECT_EQ(window.verticalMarker(), 6);
  view.detach();
}

TEST_F(ListViewTest, MovesSkipSeparatorsWrapOrStopAtTheEnds) {
  struct Case {
    bool wrap;
    const char* keys;
    std::size_t highlighted;
    // Result of the last key in the script only; those of the keys before it are overwritten.
    ListKey lastResult;
  };
  // Rows 0, 3, 6, 9 are separators among 10 rows; the first selectable is 1.
  const Case cases[] = {
      {false, "Up", 1, ListKey::AtEnd},
      {true, "Up", 8, ListKey::Moved},
      {false, "Down Down", 4, ListKey::Moved},
      {false, "End Down", 8, ListKey::AtEnd},
      {true, "End Down", 1, ListKey::Moved},
      {false, "PgDn", 7, ListKey::Moved},  // a page of 6 from 1 lands on 7
      {false, "End PgUp", 2, ListKey::Moved},
      {false, "End Home", 1, ListKey::Moved},
      {false, "Home", 1, ListKey::AtEnd},
      {false, "F3", 1, ListKey::Unhandled},
  };
  for (const Case& c : cases) {
    // A fresh source, view and window for each case make it start on row 1, whatever the case
    // before did.
    Numbers rows(10, 3);
    ListViewOptions options;
    options.wrap = c.wrap;
    ListView view(rows, options);
    view.attach(openWindow());
    ListKey result = ListKey::Unhandled;
    for (Key key : keys(c.keys)) result = view.handleKey(key);
    EXPECT_EQ(view.highlighted(), c.highlighted) << c.keys << " wrap " << c.wrap;
    EXPECT_EQ(result, c.lastResult) << c.keys << " wrap " << c.wrap;
    // The view lets go of its window before closeAll() closes it.
    view.detach();
    screen.closeAll();
  }
}

TEST_F(ListViewTest, WithoutAHighlightTheKeysScrollAPage) {
  Numbers rows(15);
  ListViewOptions options;
  options.highlightRow = false;
  ListView view(rows, options);
  Window& window = openWindow();
  view.attach(window);
  EXPECT_EQ(view.highlighted(), std::nullopt);
  EXPECT_EQ(view.handleKey(kKeyDown), ListKey::Moved);
  EXPECT_EQ(view.firstVisible(), 1u);
  // A page is the six inner rows: 1 goes to 7, and the next one would reach 13 but is held to 15 -
  // 6 = 9. That shortened page still counts as a move; only the End after it, with nowhere left to
  // go, reports AtEnd.
  EXPECT_EQ(view.handleKey(kKeyPgDn), ListKey::Moved);
  EXPECT_EQ(view.firstVisible(), 7u);
  EXPECT_EQ(view.handleKey(kKeyPgDn), ListKey::Moved);
  EXPECT_EQ(view.firstVisible(), 9u);  // the last page
  EXPECT_EQ(view.handleKey(kKeyEnd), ListKey::AtEnd);
  EXPECT_EQ(view.handleKey(kKeyHome), ListKey::Moved);
  EXPECT_EQ(screen.shown().text(3, 11, 5), "Row 0");
  EXPECT_EQ(screen.shown().attr(3, 11), kDefaultAttr);  // no highlight anywhere
  view.detach();
}

TEST_F(ListViewTest, ASourceThatShrinksKeepsTheHighlightOnARowItHas) {
  Numbers rows(30);
  ListView view(rows);
  Window& window = openWindow();
  view.attach(window);
  view.last();
  // The highlight was on row 29, which no longer exists. Refreshing brings it back to row 3, the
  // new last one, and the view to row 0, since four rows fit in six.
  rows.resize(4);
  view.refresh();
  EXPECT_EQ(view.highlighted(), 3u);
  EXPECT_EQ(view.firstVisible(), 0u);
  const auto& shown = screen.shown();
  EXPECT_EQ(shown.text(6, 11, 5), "Row 3");
  EXPECT_EQ(shown.text(7, 11, 5), "     ");  // rows past the end are blank
  rows.resize(0);
  view.refresh();
  EXPECT_EQ(view.highlighted(), std::nullopt);
  // An empty list still recognises the key: the answer is AtEnd, not Unhandled.
  EXPECT_EQ(view.handleKey(kKeyDown), ListKey::AtEnd);
  view.detach();
}

// Keeps the row move announced before each frame.
class RowMoveRecorder : public HeadlessBackend {
 public:
  void rowsMoved(const RowMove& move) override { m_pending = move; }
  void draw(const CellGrid& cells, CursorState cursor) override {
    HeadlessBackend::draw(cells, cursor);
    // Taking the move also clears it, so that a frame with no announcement of its own records none
    // instead of repeating the previous one.
    moves.push_back(std::exchange(m_pending, std::nullopt));
  }
  std::vector<std::optional<RowMove>> moves;

 private:
  std::optional<RowMove> m_pending;
};

TEST(ListViewRowMoves, FramesTellTheBackendWhichRowsMoved) {
  auto owner = std::make_unique<RowMoveRecorder>();
  // The reference is taken before ownership passes to the screen, and is good for as long as the
  // screen lives.
  RowMoveRecorder& recorder = *owner;
  Screen screen(std::move(owner));
  WindowSpec spec;
  spec.top = 2;
  spec.bottom = 9;  // inner rows 3 to 8
  spec.right = 40;
  spec.border = BorderStyle::Single;
  Window& window = *screen.open(spec);
  spec.top = 12;
  spec.bottom = 20;
  Window& other = *screen.open(spec);
  Numbers rows(100);
  ListView view(rows);
  view.attach(window);
  Numbers otherRows(100);
  ListView otherView(otherRows);
  otherView.attach(other);
  // Draws a first frame, so that the first step is already measured against a shown screen.
  screen.show();
  struct Step {
    const char* what;
    std::function<void()> keys;
    // First and last screen row of the moved area, then the number of rows scrolled, negative
    // towards the top of the list. The steps build on each other: the first visible row goes 0, 1,
    // 3, 8, 4. So scrolling to 10 and back to 8 counts as 8 - 3 = 5, and paging up from row 10 to
    // row 4 as 4 - 8 = -4.
    std::optional<RowMove> move;
  };
  const Step steps[] = {
      {"highlight within view", [&] { view.select(5); }, std::nullopt},
      {"next row out of view", [&] { view.next(); }, RowMove{3, 8, 1}},
      {"two rows before one frame", [&] { view.next(), view.next(); }, RowMove{3, 8, 2}},
      {"out of reach and back", [&] { view.scrollTo(10), view.scrollTo(8); }, RowMove{3, 8, 5}},
      {"a page from the middle", [&] { view.select(10), view.pageUp(); }, RowMove{3, 8, -4}},
      {"further than the rows in view", [&] { view.last(); }, std::nullopt},
      {"two windows in one frame", [&] { view.first(), otherView.select(10); }, std::nullopt},
      {"the other window", [&] { otherView.select(11); }, RowMove{13, 19, 1}},
  };
  for (const Step& step : steps) {
    const std::size_t frames = recorder.moves.size();
    step.keys();
    screen.show();
    // However many moves a step makes, the one show() must draw exactly one frame, carrying their
    // net result.
    ASSERT_EQ(recorder.moves.size(), frames + 1) << step.what;
    EXPECT_EQ(recorder.moves.back(), step.move) << step.what;
  }
  view.detach();
  otherView.detach();
}

}  // namespace
}  // namespace rvx
