// The program's text screen: 80 columns and 25 rows (24 or more on a
// terminal of another height), each cell a character of the PC
// character set and a PC attribute byte (background * 16 + foreground, +128
// for blinking). Every window draws into cells; the screen is composed from
// them and handed to a backend.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rvx {

// The screen's usual height, and the least it can have. Its width is fixed.
inline constexpr int kScreenRows = 25;
inline constexpr int kMinScreenRows = 24;
inline constexpr int kScreenCols = 80;

// PC colour numbers; adding kBright to a foreground gives its bright variant.
enum PcColour : std::uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kBright = 8,
  kYellow = kBrown + kBright,
  kWhite = kLightGrey + kBright,
};

inline constexpr std::uint8_t kBlinkBit = 128;

constexpr std::uint8_t makeAttr(int foreground, int background, bool blink = false) {
  return static_cast<std::uint8_t>((background & 7) * 16 + (foreground & 15) +
                                   (blink ? kBlinkBit : 0));
}
constexpr int foregroundOf(std::uint8_t attr) {
  return attr & 15;
}
constexpr int backgroundOf(std::uint8_t attr) {
  return (attr >> 4) & 7;
}
constexpr bool blinks(std::uint8_t attr) {
  return (attr & kBlinkBit) != 0;
}

// What an empty screen shows: blanks in light grey on black.
inline constexpr std::uint8_t kDefaultAttr = 0x07;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = kDefaultAttr;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A rectangle of cells addressed by row and column, row-major.
class CellGrid {
 public:
  // Made with its rows still to fill: a row is filled (with the grid's fill
  // cell) by fillThrough, together with every row above it not yet filled,
  // so the memory of rows nobody uses is never written. Only filled rows
  // may be read or written.
  struct RowsLater {};

  CellGrid() = default;
  CellGrid(int rows, int cols, Cell fill = {});
  CellGrid(int rows, int cols, Cell fill, RowsLater);

  int rows() const { return m_rows; }
  int cols() const { return m_cols; }
  bool contains(int row, int col) const {
    return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
  }
  Cell& at(int row, int col) { return m_cells[index(row, col)]; }
  const Cell& at(int row, int col) const { return m_cells[index(row, col)]; }
  // Every row is filled.
  void fill(Cell cell);
  // Grows or shrinks the grid, keeping the cells that still fit; every row
  // is then filled.
  void resize(int rows, int cols, Cell fill = {});

  // The rows from the top that are filled.
  int filledRows() const { return m_filledRows; }
  // Fills the rows not yet filled down to `row` (within the grid).
  void fillThrough(int row);

  // The characters of one row as PC character codes, unchanged.
  std::string rowBytes(int row) const;

  // Equal cells: a row still to fill counts as its fill cells.
  friend bool operator==(const CellGrid& a, const CellGrid& b);

 private:
  std::size_t index(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_cols) +
           static_cast<std::size_t>(col);
  }
  int m_rows = 0;
  int m_cols = 0;
  int m_filledRows = 0;
  Cell m_fill;
  std::vector<Cell> m_cells;  // the filled rows; room for all of them
};

// The screen cursor: where it stands and whether it is shown.
struct CursorState {
  int row = 0;
  int col = 0;
  bool visible = false;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

}  // namespace rvx
