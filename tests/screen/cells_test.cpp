#include "screen/cells.hpp"

#include <gtest/gtest.h>

namespace rvx {
namespace {

constexpr Cell kBlue{' ', 0x1F};

TEST(CellGrid, RowsFilledLaterCountAsTheirFillCells) {
  CellGrid later(5, 3, kBlue, CellGrid::RowsLater{});
  const CellGrid filled(5, 3, kBlue);
  EXPECT_EQ(later.filledRows(), 0);
  EXPECT_EQ(filled.filledRows(), 5);
  EXPECT_TRUE(later == filled);
  EXPECT_FALSE(later == CellGrid(5, 3));  // another fill

  // Filling row 2 fills the rows above it as well, and only those.
  later.fillThrough(2);
  EXPECT_EQ(later.filledRows(), 3);
  EXPECT_EQ(later.at(0, 0), kBlue);
  EXPECT_EQ(later.at(2, 2), kBlue);
  later.at(1, 1) = Cell{'x', 0x1F};
  EXPECT_FALSE(later == filled);
  CellGrid other(5, 3, kBlue, CellGrid::RowsLater{});
  other.fillThrough(0);
  other.fillThrough(1);
  other.at(1, 1) = Cell{'x', 0x1F};
  EXPECT_TRUE(other == later);
  EXPECT_TRUE(later == other);
  later.fillThrough(99);  // past the last row: all of them
  EXPECT_EQ(later.filledRows(), 5);
  EXPECT_TRUE(other == later);

  // Growing keeps the cells and the rows still to fill read as the old fill.
  other.resize(6, 4, Cell{'.', 0x07});
  EXPECT_EQ(other.filledRows(), 6);
  EXPECT_EQ(other.at(1, 1), (Cell{'x', 0x1F}));
  EXPECT_EQ(other.at(4, 2), kBlue);
  EXPECT_EQ(other.at(4, 3), (Cell{'.', 0x07}));
  EXPECT_EQ(other.at(5, 0), (Cell{'.', 0x07}));
}

TEST(CellGrid, ALongGridFilledInOneGoHoldsItsFillEverywhere) {
  // More cells than one block of the fill.
  CellGrid grid(338, 62, kBlue, CellGrid::RowsLater{});
  grid.fillThrough(336);
  EXPECT_EQ(grid.filledRows(), 337);
  grid.fillThrough(337);
  for (int r = 0; r < grid.rows(); ++r) {
    for (int c = 0; c < grid.cols(); ++c) ASSERT_EQ(grid.at(r, c), kBlue) << r << "," << c;
  }
  EXPECT_TRUE(grid == CellGrid(338, 62, kBlue));
}

}  // namespace
}  // namespace rvx
