#include "screen/cells.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace rvx {

CellGrid::CellGrid(int rows, int cols, Cell fill)
    : m_rows(std::max(rows, 0)), m_cols(std::max(cols, 0)) {
  const std::size_t count = static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols);
  // Copied in blocks rather than cell by cell: a window's content of
  // several hundred rows is filled at start-up.
  std::array<Cell, 256> block;
  block.fill(fill);
  m_cells.reserve(count);
  while (m_cells.size() < count) {
    const auto n = static_cast<std::ptrdiff_t>(std::min(block.size(), count - m_cells.size()));
    m_cells.insert(m_cells.end(), block.begin(), block.begin() + n);
  }
}

void CellGrid::fill(Cell cell) {
  std::fill(m_cells.begin(), m_cells.end(), cell);
}

void CellGrid::resize(int rows, int cols, Cell fill) {
  CellGrid grown(rows, cols, fill);
  for (int r = 0; r < std::min(rows, m_rows); ++r) {
    for (int c = 0; c < std::min(cols, m_cols); ++c) grown.at(r, c) = at(r, c);
  }
  *this = std::move(grown);
}

std::string CellGrid::rowBytes(int row) const {
  std::string text;
  text.reserve(static_cast<std::size_t>(m_cols));
  for (int c = 0; c < m_cols; ++c) text.push_back(static_cast<char>(at(row, c).ch));
  return text;
}

}  // namespace rvx
