// A text window: an outer rectangle on the screen, an optional border with a
// title and scroll-position markers, a colour set, and its own content buffer
// that may be larger than the inner area and is reached by scrolling.
//
// All text coordinates are content coordinates: row 0, column 0 is the first
// cell of the content buffer, which shows at the inner area's top-left corner
// while the window is not scrolled. Windows are created and owned by a Screen
// (screen/screen.hpp); a Window reference stays valid until it is closed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/cells.hpp"

namespace rvx {

class Screen;

enum class BorderStyle { None, Single, Double, Mixed };

// The eleven characters of a border style, in this order.
enum BorderPart : std::size_t {
  kBorderVertical,
  kBorderHorizontal,
  kBorderTopLeft,
  kBorderTopRight,
  kBorderBottomLeft,
  kBorderBottomRight,
  kBorderLeftTee,
  kBorderRightTee,
  kBorderBottomTee,
  kBorderTopTee,
  kBorderCross,
};
using BorderTable = std::array<std::uint8_t, 11>;

inline constexpr BorderTable kSingleBorder = {0xB3, 0xC4, 0xDA, 0xBF, 0xC0, 0xD9,
                                              0xC3, 0xB4, 0xC1, 0xC2, 0xC5};
inline constexpr BorderTable kDoubleBorder = {0xBA, 0xCD, 0xC9, 0xBB, 0xC8, 0xBC,
                                              0xCC, 0xB9, 0xCA, 0xCB, 0xCE};
// Single vertical, double horizontal lines.
inline constexpr BorderTable kMixedBorder = {0xB3, 0xCD, 0xD5, 0xB8, 0xD4, 0xBE,
                                             0xC6, 0xB5, 0xCF, 0xD1, 0xD8};
inline constexpr BorderTable kBlankBorder = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Six attributes of a window, in this order.
struct ColourSet {
  std::uint8_t border = kDefaultAttr;
  std::uint8_t fill = kDefaultAttr;       // clearing
  std::uint8_t text = kDefaultAttr;       // default for writing
  std::uint8_t field = kDefaultAttr;      // a data-entry field not being edited
  std::uint8_t fieldEdit = kDefaultAttr;  // the data-entry field being edited
  std::uint8_t title = kDefaultAttr;
  friend bool operator==(const ColourSet&, const ColourSet&) = default;
};

struct WindowSpec {
  std::string name;  // for error texts only
  // Outer edge, border included, screen coordinates, inclusive.
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  BorderStyle border = BorderStyle::None;
  std::string title;  // centred in the top border; empty for none
  bool scrollMarker = false;
  // Size of the content buffer; 0 (or anything smaller than the inner area)
  // means the inner area.
  int contentRows = 0;
  int contentCols = 0;
  ColourSet colours;
  // The corners are those of a screen of kScreenRows rows: on a screen of
  // another height the window keeps its distance from the bottom edge.
  bool followsBottom = false;
};

// Where the scroll-position marker stands on a border: the row (or column)
// counted from the top (or left) border, 1 ... visible, or 0 for no marker.
// visible = inner height, total = content rows, first = first visible row.
int scrollMarkerPosition(int visible, int total, int first);

// Draws the lines and corners of a border table round a rectangle of a grid
// (corners inclusive); cells outside the grid are left out.
void drawFrame(CellGrid& grid, const BorderTable& table, int top, int left, int bottom, int right,
               std::uint8_t attr);

// Whether a window with these corners can be opened on a screen of
// `screenRows` rows.
bool windowFits(const WindowSpec& spec, int screenRows = kScreenRows);

class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& name() const { return m_spec.name; }
  int top() const { return m_spec.top; }
  int left() const { return m_spec.left; }
  int bottom() const { return m_spec.bottom; }
  int right() const { return m_spec.right; }
  BorderStyle border() const { return m_spec.border; }
  bool followsBottom() const { return m_spec.followsBottom; }
  bool hasBorder() const { return m_spec.border != BorderStyle::None; }
  // Screen position of the inner area's top-left corner.
  int innerTop() const { return m_spec.top + (hasBorder() ? 1 : 0); }
  int innerLeft() const { return m_spec.left + (hasBorder() ? 1 : 0); }
  int innerHeight() const;
  int innerWidth() const;
  int contentRows() const { return m_content.rows(); }
  int contentCols() const { return m_content.cols(); }

  const ColourSet& colours() const { return m_spec.colours; }
  const std::string& title() const { return m_spec.title; }
  void setTitle(std::string title);
  bool scrollMarker() const { return m_spec.scrollMarker; }
  // A window that shows a part of a longer list it draws on demand (a list
  // view) has a content buffer only as tall as its inner area; its vertical
  // marker then shows this position instead: `rows` in all, `first` at the
  // top of the inner area. Nothing: the content buffer's own position.
  struct ScrollExtent {
    int rows = 0;
    int first = 0;
  };
  void setScrollExtent(std::optional<ScrollExtent> extent);

  // Content rows drawn on demand: a row marked pending is drawn by the row
  // source (through the writing calls below) the first time it is shown,
  // read or written, so a long content buffer costs only the rows that are
  // used. clear() drops what is pending.
  void setRowSource(std::function<void(int row)> source);
  void markPending(int row);

  // Writing. Text is in PC character codes; what falls outside the content
  // buffer is cut off. Without an attribute the window's text colour is used.
  void write(int row, int col, std::string_view text);
  void write(int row, int col, std::string_view text, std::uint8_t attr);
  void put(int row, int col, std::uint8_t ch, std::uint8_t attr);
  // Cells as they are, from `col` on.
  void writeCells(int row, int col, std::span<const Cell> cells);
  // Changes the attribute of `length` cells and keeps their characters.
  void paint(int row, int col, int length, std::uint8_t attr);
  // Clears from `fromCol` to the end of the row, with the fill attribute.
  void clearLine(int row, int fromCol = 0);
  void clearLine(int row, int fromCol, std::uint8_t attr);
  void clearRect(int top, int left, int bottom, int right);
  void clearRect(int top, int left, int bottom, int right, std::uint8_t attr);
  // Clears the whole content buffer and puts the cursor and view at 0, 0.
  void clear();
  // A single-line box with its corners at these content cells.
  void box(int top, int left, int bottom, int right);
  void box(int top, int left, int bottom, int right, std::uint8_t attr);

  // Text output at the cursor: continues on the next row when a row is full
  // and starts a new row at "\r" (and "\n"); below the last row the content
  // moves up by one row. The cursor ends after the text.
  void print(std::string_view text);
  void print(std::string_view text, std::uint8_t attr);
  // As print, but a row breaks between words: the blanks at a break go, and
  // a word wider than a row is cut where the row ends. A text that would then
  // need more rows than are left below the cursor is printed as print does.
  void printWords(std::string_view text, std::uint8_t attr);

  // Puts the cursor on a content cell, scrolls so that the cell is in view,
  // and makes this window the one whose cursor the screen shows.
  void setCursor(int row, int col);
  int cursorRow() const { return m_cursorRow; }
  int cursorCol() const { return m_cursorCol; }
  // Stops the screen showing this window's cursor.
  void hideCursor();

  // Scrolling: the first content row and column shown in the inner area.
  int firstRow() const { return m_firstRow; }
  int firstCol() const { return m_firstCol; }
  void scrollTo(int firstRow, int firstCol = 0);
  // Scrolls as little as needed for the content row (and column) to show.
  void ensureVisible(int row, std::optional<int> col = std::nullopt);
  bool rowVisible(int row) const { return row >= m_firstRow && row < m_firstRow + innerHeight(); }
  // Content rows top to bottom now hold what rows top + by to bottom + by
  // held (a list drawn into them moved up by `by` rows); the caller has
  // written them. Lets the screen move the rows on a terminal that can.
  void moveRows(int top, int bottom, int by);

  // The marker rows/columns as drawn on the border (0: none).
  int verticalMarker() const;
  int horizontalMarker() const;

  // Brings the window to the top of the screen.
  void makeCurrent();

  // Moves the window's outer edge (a new screen size). The content keeps
  // its rows and grows with the inner area when that is larger; the view
  // goes back to the first row the program last scrolled to, as far as the
  // new height allows, with the cursor kept in view.
  void reshape(int top, int left, int bottom, int right);

  const CellGrid& content() const;
  const Cell& cell(int row, int col) const {
    drawPending(row);
    return m_content.at(row, col);
  }
  // A content row's cells, from its first column.
  const Cell* rowCells(int row) const {
    drawPending(row);
    return &m_content.at(row, 0);
  }
  // The characters of a content row, as PC codes.
  std::string rowBytes(int row) const {
    drawPending(row);
    return m_content.rowBytes(row);
  }
  Screen& screen() { return m_screen; }

 private:
  friend class Screen;
  Window(Screen& screen, WindowSpec spec);
  // Sets one content cell; false when it held that already.
  bool set(int row, int col, Cell cell);
  // Sets the content cells of `row` from column `from` up to (not including)
  // `to`, clipped to the buffer, to cellAt(column), and marks those that
  // changed as damaged.
  template <typename CellAt>
  void setRun(int row, int from, int to, CellAt cellAt);
  // Marks the screen cells showing content row `row`, columns fromCol to
  // toCol, as damaged (nothing when they are out of view).
  void damageContent(int row, int fromCol, int toCol);
  void damageWhole();
  // The view scrolled vertically from `firstRowBefore`: the inner area's
  // rows moved.
  void viewMoved(int firstRowBefore);
  void newLine();
  // Fills `row` with blanks if it is not yet filled, and draws it now if it
  // is pending. Reading a window may draw its pending rows: that changes
  // what the content holds, not what it shows.
  void drawPending(int row) const {
    if (row >= m_content.filledRows() && row < m_content.rows())
      const_cast<Window*>(this)->m_content.fillThrough(row);
    if (m_pendingCount != 0 && row >= 0 && row < static_cast<int>(m_pending.size()) &&
        m_pending[static_cast<std::size_t>(row)])
      const_cast<Window*>(this)->drawPendingRow(row);
  }
  void drawPendingRow(int row);
  void clampScroll();
  // Scrolls as little as needed for the cell to show; ensureVisible also
  // makes that the view the program asked for.
  void reveal(int row, std::optional<int> col);

  Screen& m_screen;
  WindowSpec m_spec;
  CellGrid m_content;
  int m_firstRow = 0;
  int m_firstCol = 0;
  // The first row the program scrolled to last; a reshape starts from it, so
  // that a smaller screen and back again gives the view it had.
  int m_askedFirstRow = 0;
  int m_cursorRow = 0;
  int m_cursorCol = 0;
  std::optional<ScrollExtent> m_extent;
  std::function<void(int row)> m_rowSource;
  std::vector<bool> m_pending;
  int m_pendingCount = 0;
};

}  // namespace rvx
