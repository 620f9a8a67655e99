// The screen on terminals of other heights: the windows' places, the screen
// they make at start-up, and a resize while the program runs.
#include "app/shell/layout.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/editor/register_editor.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "device/model.hpp"
#include "screen/backend/headless.hpp"
#include "support/catalogue_support.hpp"

namespace rvx {
namespace {

using testing::FieldNamed;

TEST(ScreenLayout, TheTableAt25RowsAndTheWindowsThatMoveOnOtherHeights) {
  for (const WindowLayout& table : kWindowLayouts) {
    const WindowLayout at25 = ScreenLayout(25).of(table.id);
    EXPECT_EQ(at25.top, table.top) << table.name;
    EXPECT_EQ(at25.bottom, table.bottom) << table.name;
  }
  struct Case {
    int rows;
    WindowId id;
    int top, bottom;
  };
  const Case cases[] = {
      {24, WindowId::W_Regs, 1, 13},     {24, WindowId::W_Fields, 1, 13},
      {24, WindowId::W_FctVars, 14, 22}, {24, WindowId::W_Search, 14, 22},
      {24, WindowId::W_Message, 14, 22}, {24, WindowId::W_Blue, 14, 22},
      {24, WindowId::W_Status, 23, 23},  {24, WindowId::W_Help, 0, 23},
      {24, WindowId::W_Cmds, 1, 23},     {24, WindowId::W_About1, 1, 20},
      {24, WindowId::W_PartName, 0, 0},  {40, WindowId::W_Regs, 1, 29},
      {40, WindowId::W_Fields, 1, 29},   {40, WindowId::W_FctVars, 30, 38},
      {40, WindowId::W_Status, 39, 39},  {40, WindowId::W_Help, 1, 24},
      {40, WindowId::W_Cmds, 1, 39},     {40, WindowId::W_Files, 4, 9},
  };
  for (const Case& c : cases) {
    const WindowLayout w = ScreenLayout(c.rows).of(c.id);
    EXPECT_EQ(w.top, c.top) << w.name << " at " << c.rows;
    EXPECT_EQ(w.bottom, c.bottom) << w.name << " at " << c.rows;
    EXPECT_EQ(w.left, LayoutOf(c.id).left) << w.name;
    EXPECT_EQ(w.right, LayoutOf(c.id).right) << w.name;
  }
}

// A row of the screen: its text and the attribute of every cell.
std::string rowCells(const HeadlessBackend& shown, int row) {
  std::string cells = shown.rowBytes(row);
  for (int col = 0; col < kScreenCols; ++col) cells += static_cast<char>(shown.attr(row, col));
  return cells;
}

struct Program {
  explicit Program(int rows) : screen(TerminalSize{rows, kScreenCols}, "") { StartUp(app); }
  HeadlessScreen screen;
  App app{screen};
};

// The start-up screen on `rows` rows is the 80 x 25 one with the Registers
// windows' inner rows from the 12th on changed to `rows` - 13 of them; every
// row above and below them is the same, cell for cell.
TEST(ScreenLayout, StartUpScreenOnOtherHeightsKeepsEveryRowOutsideTheRegisterWindows) {
  Program classic(25);
  const HeadlessBackend& at25 = classic.screen.shown();
  for (const int rows : {24, 40}) {
    SCOPED_TRACE(rows);
    Program program(rows);
    const HeadlessBackend& shown = program.screen.shown();
    ASSERT_EQ(shown.cells().rows(), rows);
    const int extra = rows - 25;
    // Menu bar, top borders and the first eleven register rows.
    for (int row = 0; row <= 12; ++row)
      EXPECT_EQ(rowCells(shown, row), rowCells(at25, row)) << "row " << row;
    // The bottom border of the Registers windows and everything below it.
    for (int row = 14; row < 25; ++row)
      EXPECT_EQ(rowCells(shown, row + extra), rowCells(at25, row)) << "row " << row;
    // A taller screen shows more registers: one per inner row.
    const int innerRows = rows - 13;
    for (int i = 11; i < innerRows && i < kRegsContentRows; ++i) {
      const std::string name(Registers()[static_cast<std::size_t>(i)].name);
      EXPECT_EQ(shown.text(2 + i, 2, static_cast<int>(name.size())), name) << "row " << 2 + i;
    }
  }
}

// A resize lays the windows out again wherever the program waits; back at
// the size it had, the screen is the one it was.
TEST(ScreenLayout, ResizeInTheRegisterEditorAndBackGivesTheSameScreen) {
  HeadlessScreen screen;
  App app(screen);
  StartUp(app);
  // CMR's 14th field: the Register Detail window shows it on its bottom row.
  // The shorter window must scroll to keep it in view, the taller one shows
  // all of CMR, and back at 25 rows the view is the one it was.
  HeadlessBackend& display = screen.headless();
  display.addKeys("Left");
  display.addResize({24, 80});
  display.addResize({50, 120});
  display.addResize({25, 80});
  display.addKeys("Left");
  std::map<std::size_t, std::string> frames;  // by the keys left to read
  std::map<std::size_t, int> heights;
  display.setDrawObserver([&](const HeadlessBackend& shown) {
    std::string all;
    for (int row = 0; row < shown.cells().rows(); ++row) all += rowCells(shown, row);
    frames[shown.keysLeft()] = all;
    heights[shown.keysLeft()] = shown.cells().rows();
  });
  EXPECT_THROW(RunRegisterEditor(app, &FieldNamed("RxSyncStripMon")), ScriptExhausted);
  // Before the first resize 4 keys are left; after the last one, 1.
  ASSERT_TRUE(frames.contains(4) && frames.contains(1));
  EXPECT_EQ(heights[3], 24);
  EXPECT_EQ(heights[2], 50);
  EXPECT_EQ(heights[1], 25);
  EXPECT_EQ(frames[1], frames[4]);
  // At 24 rows the field's row is still in view, on the bottom inner row.
  const std::string& at24 = frames[3];
  const std::string row12 = at24.substr(12 * 2 * kScreenCols, kScreenCols);
  EXPECT_NE(row12.find("RxSyncStripMon"), std::string::npos) << row12;
}

// A pick list lies over the name panel, above the status line: opened before
// a resize to 24 rows, it moves up with the panel.
TEST(ScreenLayout, AnOpenPickListMovesWithTheNamePanel) {
  HeadlessScreen screen;
  App app(screen);
  StartUp(app);
  HeadlessBackend& display = screen.headless();
  display.addKeys("End");
  display.addResize({24, 80});
  int bottomAt25 = -1;
  int bottomAt24 = -1;
  display.setDrawObserver([&](const HeadlessBackend& shown) {
    int bottom = -1;
    for (int row = 0; row < shown.cells().rows(); ++row)
      if (shown.ch(row, 0) == 0xC8) bottom = row;  // the pop-up's double corner
    (shown.cells().rows() == 25 ? bottomAt25 : bottomAt24) = bottom;
  });
  EXPECT_THROW(RunRegisterEditor(app, &FieldNamed("TxMode")), ScriptExhausted);
  ASSERT_GE(bottomAt25, 15);
  EXPECT_LE(bottomAt25, 23);
  EXPECT_EQ(bottomAt24, bottomAt25 - 1);
  // The status line shows under it, its first cell included.
  EXPECT_EQ(display.attr(23, 0), 0x4F);
}

}  // namespace
}  // namespace rvx
