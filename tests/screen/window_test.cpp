#include "screen/window.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/backend/headless.hpp"

namespace rvx {
namespace {

constexpr ColourSet kBlueSet{0x1B, 0x1B, 0x1F, 0x1F, 0x70, 0x1E};

WindowSpec registersSpec() {
  WindowSpec spec;
  spec.name = "W_Regs";
  spec.top = 1;
  spec.left = 0;
  spec.bottom = 14;
  spec.right = 15;
  spec.border = BorderStyle::Single;
  spec.title = "[ Registers ]";
  spec.scrollMarker = true;
  spec.contentRows = 31;
  spec.colours = kBlueSet;
  return spec;
}

TEST(ScrollMarker, FollowsTheFirstVisibleRow) {
  struct Case {
    int visible, total, first, expected;
  };
  const Case cases[] = {
      {12, 12, 0, 0},    // content fits: no marker
      {12, 31, 0, 1},    // at the top: first inner row
      {12, 31, 1, 2},    // one row down: never shares the top position
      {12, 31, 10, 6},   // 12 * (1000 / 19) / 100 = 6
      {12, 31, 18, 11},  // 12 * 94 / 100 = 11
      {12, 31, 19, 12},  // at the bottom: last inner row
      {12, 338, 300, 11}, {12, 338, 326, 12},
      {12, 338, 325, 11},  // c would be h while not at the bottom
      {7, 9, 1, 3},        // 7 * 50 / 100 = 3
      {1, 5, 2, 1},        // a one-row window keeps the marker on its only row
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scrollMarkerPosition(c.visible, c.total, c.first), c.expected)
        << c.visible << " " << c.total << " " << c.first;
  }
}

TEST(WindowFits, RefusesCornersOffScreenAndTinyBorderedWindows) {
  WindowSpec spec = registersSpec();
  EXPECT_TRUE(windowFits(spec));
  spec.bottom = 25;
  EXPECT_FALSE(windowFits(spec));
  spec = registersSpec();
  spec.right = 80;
  EXPECT_FALSE(windowFits(spec));
  spec = registersSpec();
  spec.top = -1;
  EXPECT_FALSE(windowFits(spec));
  spec = registersSpec();
  spec.bottom = spec.top + 1;
  EXPECT_FALSE(windowFits(spec));
  spec.border = BorderStyle::None;
  EXPECT_TRUE(windowFits(spec));
}

class WindowTest : public ::testing::Test {
 protected:
  HeadlessScreen screen;
};

TEST_F(WindowTest, PrintWordsBreaksRowsBetweenWords) {
  // An inner area of 3 rows of 10 columns at rows 1-3, columns 1-10.
  WindowSpec spec;
  spec.name = "note";
  spec.top = 0;
  spec.left = 0;
  spec.bottom = 4;
  spec.right = 11;
  spec.border = BorderStyle::Single;
  spec.colours = kBlueSet;
  struct Case {
    const char* text;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"Select a type of", {"Select a", "type of", ""}},  // the blank at the break goes
      {"tenletters ab", {"tenletters", "ab", ""}},        // a row filled to its end
      {"ab\r  cd  ef\rgh", {"ab", "  cd  ef", "gh"}},     // "\r" rows keep their blanks
      {"a twelveletter", {"a twelvele", "tter", ""}},     // wider than a row: cut
      // Four rows between words but three between cells: printed by cells.
      {"abcdefgh abcdefgh abcdefgh ab", {"abcdefgh a", "bcdefgh ab", "cdefgh ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Window* w = screen.open(spec);
    ASSERT_NE(w, nullptr);
    w->printWords(c.text, 0x1F);
    const auto& shown = screen.shown();
    for (int row = 0; row < 3; ++row) {
      std::string expected = c.rows[static_cast<std::size_t>(row)];
      expected.resize(10, ' ');
      EXPECT_EQ(shown.text(row + 1, 1, 10), expected) << row;
    }
    screen.close(*w);
  }
}

TEST_F(WindowTest, FrameTitleAndMarkerAtFixedCells) {
  Window* w = screen.open(registersSpec());
  ASSERT_NE(w, nullptr);
  const auto& shown = screen.shown();
  EXPECT_EQ(shown.rowText(1), "┌[ Registers ]─┐");
  EXPECT_EQ(shown.rowText(2), "┼              │");  // marker on the first inner row
  EXPECT_EQ(shown.rowText(3), "│              │");
  EXPECT_EQ(shown.rowText(14), "└──────────────┘");
  EXPECT_EQ(shown.attr(1, 0), 0x1B);  // border
  EXPECT_EQ(shown.attr(1, 1), 0x1E);  // title
  EXPECT_EQ(shown.attr(2, 1), 0x1B);  // fill
  EXPECT_EQ(shown.attr(0, 0), kDefaultAttr);

  w->scrollTo(19);
  EXPECT_EQ(screen.shown().ch(2, 0), 0xB3);
  EXPECT_EQ(screen.shown().ch(13, 0), 0xC5);  // last inner row
}

TEST_F(WindowTest, TitleCentredOrCutToTheInnerWidth) {
  struct Case {
    int right;  // outer columns 0 ... right
    std::string title;
    std::string topRow;
  };
  const Case cases[] = {
      {9, "[ A ]", "┌─[ A ]──┐"},    // 8 inner columns: (8 - 5) / 2 = 1, the odd one right
      {10, "[ A ]", "┌──[ A ]──┐"},  // 9 inner columns
      {6, "[ Long ]", "┌[ Lon┐"},    // cut to the 5 inner columns
      {4, "", "┌───┐"},
  };
  for (const auto& c : cases) {
    WindowSpec spec;
    spec.bottom = 2;
    spec.right = c.right;
    spec.border = BorderStyle::Single;
    spec.title = c.title;
    Window* w = screen.open(spec);
    EXPECT_EQ(screen.shown().rowText(0), c.topRow) << c.title;
    screen.close(*w);
  }
}

TEST_F(WindowTest, HorizontalMarkerFollowsTheFirstVisibleColumn) {
  WindowSpec spec;
  spec.bottom = 3;
  spec.right = 11;  // 10 inner columns
  spec.border = BorderStyle::Single;
  spec.scrollMarker = true;
  spec.contentCols = 30;
  Window* w = screen.open(spec);
  EXPECT_EQ(screen.shown().rowText(3), "└┼─────────┘");
  w->scrollTo(0, 20);
  EXPECT_EQ(screen.shown().rowText(3), "└─────────┼┘");
  EXPECT_EQ(screen.shown().ch(1, 0), 0xB3);  // content no taller: no vertical marker
}

TEST_F(WindowTest, TextInWindowColourOrGivenAttributeAndScrolledContent) {
  Window* w = screen.open(registersSpec());
  w->write(0, 1, "CCAR");
  w->write(0, 7, "=", 0x70);
  w->write(30, 1, "BCR");
  w->write(0, 12, "TOOLONG");  // cut at the content width (14)
  const auto& shown = screen.shown();
  EXPECT_EQ(shown.text(2, 1, 14), " CCAR  =    TO");
  EXPECT_EQ(shown.attr(2, 2), 0x1F);
  EXPECT_EQ(shown.attr(2, 8), 0x70);
  w->ensureVisible(30);
  EXPECT_EQ(w->firstRow(), 19);
  EXPECT_EQ(screen.shown().rowText(13), "┼ BCR          │");
}

TEST_F(WindowTest, BordersOfEachStyleAndTheBlankedMixedStyle) {
  WindowSpec spec;
  spec.top = 5;
  spec.left = 10;
  spec.bottom = 7;
  spec.right = 14;
  spec.border = BorderStyle::Double;
  screen.open(spec);
  spec.left = 20;
  spec.right = 24;
  spec.border = BorderStyle::Mixed;
  spec.colours = ColourSet{0x7F, 0x3F, 0x4F, 0x4E, 0x0E, 0x4F};
  screen.open(spec);
  EXPECT_EQ(screen.shown().text(5, 10, 15), "╔═══╗     ╒═══╕");
  EXPECT_EQ(screen.shown().text(7, 10, 15), "╚═══╝     ╘═══╛");
  screen.setBorderTable(BorderStyle::Mixed, kBlankBorder);
  EXPECT_EQ(screen.shown().text(5, 20, 5), "     ");
  EXPECT_EQ(screen.shown().attr(5, 20), 0x7F);
  EXPECT_EQ(screen.shown().attr(6, 21), 0x3F);
}

TEST_F(WindowTest, ClosingRestoresWhatWasCovered) {
  WindowSpec under;
  under.top = 15;
  under.left = 53;
  under.bottom = 23;
  under.right = 79;
  under.border = BorderStyle::Single;
  under.title = "[ QuickSearch <F4> ]";
  under.colours = kBlueSet;
  Window* search = screen.open(under);
  search->write(0, 1, "Find:");
  const CellGrid before = screen.compose();

  WindowSpec message = under;
  message.border = BorderStyle::Double;
  message.title.clear();
  message.colours = ColourSet{0x09, 0x0F, 0x0F, 0x0F, 0x70, 0x0F};
  Window* note = screen.open(message);
  note->write(0, 0, "covering text");
  EXPECT_EQ(screen.shown().rowText(16).substr(53), "║covering text            ║");
  screen.close(*note);
  EXPECT_EQ(screen.compose(), before);
  EXPECT_EQ(screen.shown().cells(), before);
}

TEST_F(WindowTest, LaterWindowsLieOnTopUntilBroughtUp) {
  WindowSpec a;
  a.top = 0;
  a.left = 0;
  a.bottom = 0;
  a.right = 9;
  a.colours.fill = 0x11;
  Window* first = screen.open(a);
  a.colours.fill = 0x22;
  screen.open(a);
  EXPECT_EQ(screen.shown().attr(0, 0), 0x22);
  first->makeCurrent();
  EXPECT_EQ(screen.shown().attr(0, 0), 0x11);
}

TEST_F(WindowTest, PrintWrapsFullRowsAndStartsNewRowsAtCarriageReturn) {
  WindowSpec spec;
  spec.top = 15;
  spec.left = 53;
  spec.bottom = 23;
  spec.right = 79;
  spec.border = BorderStyle::Double;
  Window* w = screen.open(spec);
  // 25 inner columns: the first line is full after 25 characters.
  w->print("abcdefghijklmnopqrstuvwxyz0123\rnext\rlast");
  EXPECT_EQ(w->rowBytes(0), "abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(w->rowBytes(1), "z0123                    ");
  EXPECT_EQ(w->rowBytes(2), "next                     ");
  EXPECT_EQ(w->rowBytes(3), "last                     ");
  EXPECT_EQ(w->cursorRow(), 3);
  EXPECT_EQ(w->cursorCol(), 4);
}

TEST_F(WindowTest, PrintBelowTheLastRowMovesTheContentUp) {
  WindowSpec spec;
  spec.bottom = 1;
  spec.right = 3;
  Window* w = screen.open(spec);
  w->print("1\r2\r3");
  EXPECT_EQ(w->rowBytes(0), "2   ");
  EXPECT_EQ(w->rowBytes(1), "3   ");
}

TEST_F(WindowTest, ClearLineRectAndBoxUseFillAndLineCharacters) {
  WindowSpec spec;
  spec.top = 1;
  spec.left = 16;
  spec.bottom = 14;
  spec.right = 79;
  spec.border = BorderStyle::Single;
  spec.colours = kBlueSet;
  spec.contentRows = 338;
  Window* w = screen.open(spec);
  w->write(5, 0, std::string(62, 'x'), 0x70);
  w->clearLine(5, 10);
  EXPECT_EQ(w->rowBytes(5).substr(8, 4), "xx  ");
  EXPECT_EQ(w->cell(5, 10).attr, 0x1B);
  EXPECT_EQ(w->cell(5, 9).attr, 0x70);
  w->box(4, 20, 6, 40);
  w->write(5, 22, "Initializing data", 0x9B);
  // Content row 4, column 20 is screen row 6, column 37.
  EXPECT_EQ(screen.shown().text(6, 37, 3), "┌──");
  EXPECT_EQ(screen.shown().text(7, 37, 21), "│ Initializing data │");
  EXPECT_EQ(screen.shown().attr(7, 39), 0x9B);
  w->clearRect(4, 20, 6, 40);
  EXPECT_EQ(screen.shown().text(7, 37, 21), std::string(21, ' '));
}

TEST_F(WindowTest, CursorScrollsIntoViewAndFollowsTheWindow) {
  Window* w = screen.open(registersSpec());
  w->setCursor(25, 9);
  EXPECT_EQ(w->firstRow(), 14);
  EXPECT_EQ(screen.shown().cursor(), (CursorState{2 + 11, 1 + 9, true}));
  w->scrollTo(0);
  EXPECT_FALSE(screen.shown().cursor().visible);  // its row is out of view
  screen.close(*w);
  EXPECT_FALSE(screen.shown().cursor().visible);
}

TEST_F(WindowTest, SuspendedUpdatesShowOnlyAfterTheBatch) {
  Window* w = screen.open(registersSpec());
  screen.show();
  const int draws = screen.headless().drawCount();
  screen.headless().addKeys("a b");
  {
    Screen::UpdateBatch batch(screen);
    for (int r = 0; r < 31; ++r) w->write(r, 1, "ROW");
    // A key read inside the batch does not show the half-drawn screen.
    EXPECT_EQ(screen.readKey(), 'a');
    EXPECT_EQ(screen.headless().drawCount(), draws);
  }
  // Ending the batch shows nothing by itself; the next key wait does.
  EXPECT_EQ(screen.headless().drawCount(), draws);
  EXPECT_EQ(screen.readKey(), 'b');
  EXPECT_EQ(screen.headless().drawCount(), draws + 1);
  EXPECT_EQ(screen.headless().text(2, 2, 3), "ROW");
}

TEST_F(WindowTest, DrawingShowsOnceWhenTheProgramWaitsForAKey) {
  Window* w = screen.open(registersSpec());
  screen.headless().addKeys("a b c");
  EXPECT_EQ(screen.readKey(), 'a');
  const int draws = screen.headless().drawCount();
  EXPECT_EQ(draws, 1);
  // Much drawing and a queued key: still no frame until the program waits.
  for (int i = 0; i < 5; ++i) w->write(i, 1, "x" + std::to_string(i));
  screen.queueKey('q');
  EXPECT_EQ(screen.readKey(), 'q');
  EXPECT_EQ(screen.headless().drawCount(), draws);
  EXPECT_EQ(screen.readKey(), 'b');
  EXPECT_EQ(screen.headless().drawCount(), draws + 1);
  // Nothing changed: no frame at all.
  EXPECT_EQ(screen.readKey(), 'c');
  EXPECT_EQ(screen.headless().drawCount(), draws + 1);
  // Writing what a cell already holds changes nothing either.
  w->write(0, 1, "x0");
  screen.show();
  EXPECT_EQ(screen.headless().drawCount(), draws + 1);
}

TEST_F(WindowTest, ComposingTheDamagedCellsGivesTheWholeScreen) {
  // Windows opened, written, scrolled, brought up and closed in turn: the
  // frame composed from the damaged cells equals one composed from scratch.
  Window* regs = screen.open(registersSpec());
  WindowSpec popup;
  popup.top = 10;
  popup.left = 5;
  popup.bottom = 16;
  popup.right = 30;
  popup.border = BorderStyle::Double;
  popup.title = "Pick One";
  popup.scrollMarker = true;
  popup.contentRows = 20;
  popup.colours = ColourSet{0x09, 0x0F, 0x0F, 0x0F, 0x70, 0x0F};
  Window* pick = nullptr;
  const std::function<void()> steps[] = {
      [&] { regs->write(3, 2, "CMR 0000"); },
      [&] { (pick = screen.open(popup))->write(2, 1, "HDLC", 0x70); },
      [&] { pick->scrollTo(4); },
      [&] { regs->scrollTo(9); },
      [&] { regs->makeCurrent(); },
      [&] { regs->paint(12, 0, 14, 0x70); },
      [&] { pick->setTitle("Pick"); },
      [&] { pick->makeCurrent(); },
      [&] { screen.close(*pick); },
      [&] { regs->clearRect(0, 0, 30, 13); },
  };
  for (const auto& step : steps) {
    step();
    EXPECT_EQ(screen.shown().cells(), screen.compose()) << screen.headless().screenText();
  }
}

TEST_F(WindowTest, RowsDrawnOnDemandShowAsRowsDrawnAtOnce) {
  // The same rows into two windows: at once into one, on demand into the
  // other, which draws a row only when it shows, is read or is written.
  HeadlessScreen eagerScreen;
  Window* eager = eagerScreen.open(registersSpec());
  Window* lazy = screen.open(registersSpec());
  std::vector<int> drawn;
  const auto rowText = [](int row) { return "ROW " + std::to_string(row); };
  lazy->setRowSource([&](int row) {
    drawn.push_back(row);
    lazy->write(row, 1, rowText(row), 0x70);
  });
  for (int row = 0; row < 31; ++row) {
    eager->write(row, 1, rowText(row), 0x70);
    lazy->markPending(row);
  }
  EXPECT_EQ(screen.shown().cells(), eagerScreen.shown().cells());
  EXPECT_EQ(drawn.size(), 12u);  // the rows in view

  // Writing over part of a pending row keeps the rest of it.
  for (Window* w : {eager, lazy}) w->paint(25, 2, 2, 0x1E);
  EXPECT_EQ(drawn.back(), 25);
  EXPECT_EQ(lazy->rowBytes(20), eager->rowBytes(20));
  EXPECT_EQ(drawn.back(), 20);
  for (Window* w : {eager, lazy}) w->scrollTo(19);
  EXPECT_EQ(screen.shown().cells(), eagerScreen.shown().cells());
  EXPECT_EQ(drawn.size(), 24u);  // rows 19 to 30 are drawn once each
  EXPECT_TRUE(lazy->content() == eager->content());
  EXPECT_EQ(drawn.size(), 31u);

  // A cleared window draws nothing that was pending.
  lazy->markPending(3);
  lazy->clear();
  EXPECT_EQ(lazy->rowBytes(3), std::string(14, ' '));
  EXPECT_EQ(drawn.size(), 31u);
}

TEST_F(WindowTest, RowsNotYetUsedHoldBlanksInTheFillColour) {
  WindowSpec spec = registersSpec();
  spec.contentRows = 300;
  Window* w = screen.open(spec);
  w->write(250, 0, "LOW", 0x70);
  w->setCursor(299, 13);
  w->print("AB");  // past the last row: the content moves up by one
  EXPECT_EQ(w->rowBytes(249), "LOW" + std::string(11, ' '));
  EXPECT_EQ(w->rowBytes(299), "B" + std::string(13, ' '));
  EXPECT_EQ(w->rowBytes(298).substr(13), "A");
  for (const int row : {0, 120, 250, 297}) {
    EXPECT_EQ(w->rowBytes(row), std::string(14, ' ')) << row;
    EXPECT_EQ(w->cell(row, 5).attr, kBlueSet.fill) << row;
  }
  w->scrollTo(240);  // content row 249 on screen row 2 + 9
  EXPECT_EQ(screen.shown().ch(11, 1), 'L');
  EXPECT_EQ(screen.shown().ch(10, 1), ' ');
}

}  // namespace
}  // namespace rvx
