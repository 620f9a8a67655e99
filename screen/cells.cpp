/*
 * Keeps a grid of character cells in one row-by-row vector that may hold only the first rows; the
 * rows after them count as the fill cell until needed. The public constructor steps, fill and
 * resize all go through fillThrough, which extends the stored part. Comparison looks at what a
 * grid shows, not at how much of it is stored.
 */
#include "screen/cells.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace rvx {

namespace {
constexpr std::size_t kFillBlock = 256;
}  // namespace

// Reserves the whole grid but stores no row, so filling rows later need not move the cells.
// Negative sizes become 0.
CellGrid::CellGrid(int rows, int cols, Cell fill, RowsLater)
    : m_rows(std::max(rows, 0)), m_cols(std::max(cols, 0)), m_fill(fill) {
  m_cells.reserve(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols));
}

CellGrid::CellGrid(int rows, int cols, Cell fill) : CellGrid(rows, cols, fill, RowsLater{}) {
  fillThrough(m_rows - 1);
}

void CellGrid::fillThrough(int row) {
  const int rows = std::min(row + 1, m_rows);
  // Stored rows only grow; row -1, from a grid without rows, ends here too.
  if (rows <= m_filledRows) return;
  m_filledRows = rows;
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_cols);
  if (count - m_cells.size() < kFillBlock) {
    m_cells.resize(count, m_fill);
    return;
  }
  // Many rows are copied in blocks rather than cell by cell.
  std::array<Cell, kFillBlock> block;
  // With 80 columns, four new rows are 320 cells: a block of 256, then 64.
  block.fill(m_fill);
  while (m_cells.size() < count) {
    const auto n = static_cast<std::ptrdiff_t>(std::min(block.size(), count - m_cells.size()));
    m_cells.insert(m_cells.end(), block.begin(), block.begin() + n);
  }
}

void CellGrid::fill(Cell cell) {
  fillThrough(m_rows - 1);
  std::fill(m_cells.begin(), m_cells.end(), cell);
}

void CellGrid::resize(int rows, int cols, Cell fill) {
  CellGrid grown(rows, cols, fill);
  for (int r = 0; r < std::min(rows, filledRows()); ++r) {
    for (int c = 0; c < std::min(cols, m_cols); ++c) grown.at(r, c) = at(r, c);
  }
  // Rows not yet stored keep the old fill; grown already holds the new one there.
  for (int r = filledRows(); r < std::min(rows, m_rows); ++r) {
    for (int c = 0; c < std::min(cols, m_cols); ++c) grown.at(r, c) = m_fill;
  }
  *this = std::move(grown);
}

bool operator==(const CellGrid& a, const CellGrid& b) {
  if (a.m_rows != b.m_rows || a.m_cols != b.m_cols) return false;
  const int filled = std::min(a.filledRows(), b.filledRows());
  const auto shared = static_cast<std::ptrdiff_t>(filled) * a.m_cols;
  if (!std::equal(a.m_cells.begin(), a.m_cells.begin() + shared, b.m_cells.begin())) return false;
  // Past the rows both have filled, the other grid's fill cells stand in.
  const CellGrid& longer = a.filledRows() > filled ? a : b;
  const CellGrid& shorter = &longer == &a ? b : a;
  const auto rest = std::span(longer.m_cells).subspan(static_cast<std::size_t>(shared));
  if (!std::all_of(rest.begin(), rest.end(), [&](const Cell& c) { return c == shorter.m_fill; }))
    return false;
  // Rows neither grid has stored are equal only if the fills are.
  return longer.filledRows() == longer.m_rows || shorter.m_fill == longer.m_fill ||
         longer.m_cols == 0;
}

std::string CellGrid::rowBytes(int row) const {
  std::string text;
  text.reserve(static_cast<std::size_t>(m_cols));
  for (int c = 0; c < m_cols; ++c) text.push_back(static_cast<char>(at(row, c).ch));
  return text;
}

}  // namespace rvx
