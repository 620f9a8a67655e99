/*
 * Turns calls in content coordinates into changes of a window's cell buffer and reports the
 * touched screen cells to the Screen, which composes them later. Text and clearing calls go
 * through setRun or put, which damage only what changed; box, clear, newLine, scrolling and
 * reshape write or move cells in bulk and damage a wider area themselves. Rows may be blank-filled
 * late or left pending for a row source, so code that reads or overwrites part of a row calls
 * drawPending first. The view is kept inside the buffer by clampScroll, which relies on the buffer
 * being at least as large as the inner area.
 */
#include "screen/window.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "screen/screen.hpp"

namespace rvx {

// The position is scaled through a whole percentage, then corrected so that the first and last
// marker rows are kept for the two ends of the content. With visible 10, total 50 and first 20,
// range is 40, the percentage 50 and the result 5; with first 1 the scaled value is 0, which is
// raised to 1 and then to 2.
int scrollMarkerPosition(int visible, int total, int first) {
  if (visible <= 0 || total <= visible) return 0;
  const int range = total - visible;
  int c = visible * ((first * 100) / range) / 100;
  if (c == 0) c = 1;
  if (c == 1 && first != 0) c = 2;
  if (c == visible && first != range) c = visible - 1;
  // The corrections can overshoot in a tiny window: with visible 1 and first above 0, c has become
  // 2 and is brought back to 1.
  return std::clamp(c, 1, visible);
}

void drawFrame(CellGrid& grid, const BorderTable& table, int top, int left, int bottom, int right,
               std::uint8_t attr) {
  const auto put = [&grid, attr](int row, int col, std::uint8_t ch) {
    if (grid.contains(row, col)) grid.at(row, col) = Cell{ch, attr};
  };
  for (int c = left + 1; c < right; ++c) {
    put(top, c, table[kBorderHorizontal]);
    put(bottom, c, table[kBorderHorizontal]);
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, table[kBorderVertical]);
    put(r, right, table[kBorderVertical]);
  }
  put(top, left, table[kBorderTopLeft]);
  put(top, right, table[kBorderTopRight]);
  put(bottom, left, table[kBorderBottomLeft]);
  put(bottom, right, table[kBorderBottomRight]);
}

bool windowFits(const WindowSpec& spec, int screenRows) {
  if (spec.top < 0 || spec.left < 0) return false;
  if (spec.bottom > screenRows - 1 || spec.right > kScreenCols - 1) return false;
  if (spec.bottom < spec.top || spec.right < spec.left) return false;
  // A border takes two rows and two columns, so three of each leave an inner area of at least one
  // cell.
  if (spec.border != BorderStyle::None &&
      (spec.bottom - spec.top + 1 < 3 || spec.right - spec.left + 1 < 3))
    return false;
  return true;
}

Window::Window(Screen& screen, WindowSpec spec) : m_screen(screen), m_spec(std::move(spec)) {
  // The buffer is never smaller than the inner area; clampScroll needs this, as its upper limits
  // would otherwise be negative.
  const int rows = std::max(m_spec.contentRows, innerHeight());
  const int cols = std::max(m_spec.contentCols, innerWidth());
  // Rows are filled with blanks as they are first used: a long content
  // buffer costs only the rows that show.
  m_content = CellGrid(rows, cols, Cell{' ', m_spec.colours.fill}, CellGrid::RowsLater{});
}

int Window::innerHeight() const {
  return m_spec.bottom - m_spec.top + 1 - (hasBorder() ? 2 : 0);
}

int Window::innerWidth() const {
  return m_spec.right - m_spec.left + 1 - (hasBorder() ? 2 : 0);
}

// Clips the columns to the view, then shifts from content to screen coordinates. With innerTop() 5
// and m_firstRow 10, content row 12 is damaged as screen row 7.
void Window::damageContent(int row, int fromCol, int toCol) {
  if (!rowVisible(row)) return;
  const int lo = std::max(fromCol, m_firstCol);
  const int hi = std::min(toCol, m_firstCol + innerWidth() - 1);
  if (lo > hi) return;
  const int screenRow = innerTop() + row - m_firstRow;
  m_screen.damage(screenRow, innerLeft() + lo - m_firstCol, innerLeft() + hi - m_firstCol);
}

void Window::damageWhole() {
  m_screen.damageRect(top(), left(), bottom(), right());
}

void Window::setTitle(std::string title) {
  m_spec.title = std::move(title);
  damageWhole();
}

void Window::setScrollExtent(std::optional<ScrollExtent> extent) {
  if (extent) {
    extent->rows = std::max(extent->rows, 0);
    extent->first = std::clamp(extent->first, 0, std::max(extent->rows - innerHeight(), 0));
  }
  // The extent affects only the marker here, so the window is damaged only if the marker lands on
  // another row. The caller draws the list rows itself.
  const int before = verticalMarker();
  m_extent = extent;
  if (verticalMarker() != before) damageWhole();
}

void Window::setRowSource(std::function<void(int row)> source) {
  m_rowSource = std::move(source);
}

// Without a row source the call does nothing. A row already pending is not counted twice, which
// keeps m_pendingCount equal to the number of set flags.
void Window::markPending(int row) {
  if (!m_rowSource || row < 0 || row >= m_content.rows()) return;
  m_pending.resize(static_cast<std::size_t>(m_content.rows()));
  if (m_pending[static_cast<std::size_t>(row)]) return;
  m_pending[static_cast<std::size_t>(row)] = true;
  ++m_pendingCount;
  // What shows of the row is drawn again, as a write to it would have made.
  damageContent(row, 0, m_content.cols() - 1);
}

void Window::drawPendingRow(int row) {
  // The flag is cleared before the source runs, because the source writes through calls that
  // themselves call drawPending; a flag still set would make them call the source again without
  // end.
  m_pending[static_cast<std::size_t>(row)] = false;
  --m_pendingCount;
  m_rowSource(row);
}

const CellGrid& Window::content() const {
  // Handing out the whole grid bypasses the per-row drawing of cell() and rowCells(), so every
  // pending row is drawn and every row filled first. The loop ends early once nothing is pending.
  for (int r = 0; m_pendingCount != 0 && r < m_content.rows(); ++r) drawPending(r);
  const_cast<Window*>(this)->m_content.fillThrough(m_content.rows() - 1);
  return m_content;
}

void Window::write(int row, int col, std::string_view text) {
  write(row, col, text, m_spec.colours.text);
}

bool Window::set(int row, int col, Cell cell) {
  Cell& target = m_content.at(row, col);
  if (target == cell) return false;
  target = cell;
  return true;
}

template <typename CellAt>
void Window::setRun(int row, int from, int to, CellAt cellAt) {
  if (row < 0 || row >= m_content.rows()) return;
  // A pending row is drawn before the new cells go in; drawn later, it would overwrite them.
  drawPending(row);
  // lo and hi start as an empty span and grow to the first and last changed columns. Rewriting the
  // same cells leaves hi at -1 and damages nothing.
  int lo = m_content.cols();
  int hi = -1;
  for (int c = std::max(from, 0); c < std::min(to, m_content.cols()); ++c) {
    if (set(row, c, cellAt(c))) {
      lo = std::min(lo, c);
      hi = c;
    }
  }
  if (hi >= 0) damageContent(row, lo, hi);
}

void Window::write(int row, int col, std::string_view text, std::uint8_t attr) {
  // The callback gets the content column, so text cut off on the left keeps its alignment: with
  // col -2 the first cell written is column 0, holding text[2].
  setRun(row, col, col + static_cast<int>(text.size()), [&](int c) {
    return Cell{static_cast<std::uint8_t>(text[static_cast<std::size_t>(c - col)]), attr};
  });
}

void Window::writeCells(int row, int col, std::span<const Cell> cells) {
  setRun(row, col, col + static_cast<int>(cells.size()),
         [&](int c) { return cells[static_cast<std::size_t>(c - col)]; });
}

void Window::put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (!m_content.contains(row, col)) return;
  drawPending(row);
  if (set(row, col, Cell{ch, attr})) damageContent(row, col, col);
}

void Window::paint(int row, int col, int length, std::uint8_t attr) {
  drawPending(row);
  // Each cell is read just before setRun replaces it, so its character survives under the new
  // attribute.
  setRun(row, col, col + length, [&](int c) { return Cell{m_content.at(row, c).ch, attr}; });
}

void Window::clearLine(int row, int fromCol) {
  clearLine(row, fromCol, m_spec.colours.fill);
}

void Window::clearLine(int row, int fromCol, std::uint8_t attr) {
  clearRect(row, fromCol, row, m_content.cols() - 1, attr);
}

void Window::clearRect(int top, int left, int bottom, int right) {
  clearRect(top, left, bottom, right, m_spec.colours.fill);
}

void Window::clearRect(int top, int left, int bottom, int right, std::uint8_t attr) {
  for (int r = std::max(top, 0); r <= std::min(bottom, m_content.rows() - 1); ++r) {
    // `right` is inclusive while setRun stops before its end column, hence the + 1.
    setRun(r, left, right + 1, [attr](int) { return Cell{' ', attr}; });
  }
}

void Window::clear() {
  m_content.fill(Cell{' ', m_spec.colours.fill});
  // Pending rows are forgotten, not drawn: their source would otherwise put old content back into
  // the cleared buffer. The scroll extent and whether the cursor shows stay as they were.
  m_pending.clear();
  m_pendingCount = 0;
  m_firstRow = m_firstCol = m_askedFirstRow = 0;
  m_cursorRow = m_cursorCol = 0;
  damageWhole();
}

void Window::box(int top, int left, int bottom, int right) {
  box(top, left, bottom, right, m_spec.colours.text);
}

void Window::box(int top, int left, int bottom, int right, std::uint8_t attr) {
  // drawFrame writes straight into the buffer, past setRun, so pending rows must be drawn
  // beforehand and the damage reported by hand afterwards.
  for (int r = top; r <= bottom; ++r) drawPending(r);
  drawFrame(m_content, kSingleBorder, top, left, bottom, right, attr);
  for (int r = top; r <= bottom; ++r) damageContent(r, left, right);
}

void Window::newLine() {
  m_cursorCol = 0;
  if (m_cursorRow + 1 < m_content.rows()) {
    ++m_cursorRow;
    return;
  }
  // Below the last row: the content moves up by one row.
  m_content.fillThrough(m_content.rows() - 1);
  for (int r = 0; r + 1 < m_content.rows(); ++r) {
    for (int c = 0; c < m_content.cols(); ++c) m_content.at(r, c) = m_content.at(r + 1, c);
  }
  // The cursor stays on the last row, which is now blank. The copying above marked no damage, so
  // the whole window is marked next.
  clearLine(m_content.rows() - 1, 0);
  damageWhole();
}

void Window::print(std::string_view text) {
  print(text, m_spec.colours.text);
}

void Window::print(std::string_view text, std::uint8_t attr) {
  for (char ch : text) {
    if (ch == '\r' || ch == '\n') {
      newLine();
      continue;
    }
    // A full row breaks only when another character follows. Text that exactly fills a row leaves
    // m_cursorCol at the column count, and a row break after it moves down one row, not two.
    if (m_cursorCol >= m_content.cols()) newLine();
    put(m_cursorRow, m_cursorCol, static_cast<std::uint8_t>(ch), attr);
    ++m_cursorCol;
  }
}

namespace {

// The rows of one paragraph (a text without row breaks) `width` cells wide,
// broken between words.
void wrapParagraph(std::string_view text, std::size_t width, std::vector<std::string>& rows) {
  // Needs a width of at least 1, or the cutting loop below would not end. With width 10, "one two
  // three" gives "one two" and "three", since adding " three" would make 13 cells.
  std::string row;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t wordStart = text.find_first_not_of(' ', pos);
    if (wordStart == std::string_view::npos) break;  // blanks at the end show nothing
    const std::size_t wordEnd = std::min(text.find(' ', wordStart), text.size());
    const std::string_view blanks = text.substr(pos, wordStart - pos);
    const std::string_view word = text.substr(wordStart, wordEnd - wordStart);
    pos = wordEnd;
    if (row.size() + blanks.size() + word.size() <= width) {
      row.append(blanks).append(word);
      continue;
    }
    // The word starts a new row and the blanks before it are dropped. The row is empty here only
    // when the paragraph starts with blanks that leave no room for its first word; then no empty
    // row is added.
    if (word.size() <= width) {
      if (!row.empty()) rows.push_back(std::move(row));
      row.assign(word);
      continue;
    }
    // Wider than a row: cut where each row ends.
    row.append(blanks).append(word);
    // With width 4, "ab cdefgh" is cut into "ab c" and "defg"; the rest, "h", stays in `row` so
    // that following words can join it.
    while (row.size() > width) {
      rows.push_back(row.substr(0, width));
      row.erase(0, width);
    }
  }
  // Pushed even when empty, so an empty paragraph still takes up one row.
  rows.push_back(std::move(row));
}

}  // namespace

void Window::printWords(std::string_view text, std::uint8_t attr) {
  const auto width = static_cast<std::size_t>(m_content.cols());
  std::vector<std::string> rows;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find_first_of("\r\n", start);
    wrapParagraph(text.substr(start, end == std::string_view::npos ? end : end - start), width,
                  rows);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Wrapping assumes rows that start at column 0, and the wrapped text must not push the content
  // up. With 5 content rows and the cursor on row 3, two rows are left, so three wrapped rows go
  // to print instead.
  if (m_cursorCol != 0 || rows.size() > static_cast<std::size_t>(m_content.rows() - m_cursorRow)) {
    print(text, attr);
    return;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Breaks go only between rows, so the cursor ends after the last text and the row count
    // checked above holds.
    if (i > 0) newLine();
    print(rows[i], attr);
  }
}

void Window::setCursor(int row, int col) {
  m_cursorRow = std::clamp(row, 0, m_content.rows() - 1);
  m_cursorCol = std::clamp(col, 0, m_content.cols() - 1);
  ensureVisible(m_cursorRow, m_cursorCol);
  // The screen has one cursor window, so this takes the cursor from whichever window had it.
  m_screen.m_cursorWindow = this;
  m_screen.m_cursorShown = true;
}

void Window::hideCursor() {
  // Another window may have taken the cursor since; its cursor must stay on.
  if (m_screen.m_cursorWindow == this) m_screen.m_cursorShown = false;
}

void Window::clampScroll() {
  m_firstRow = std::clamp(m_firstRow, 0, m_content.rows() - innerHeight());
  m_firstCol = std::clamp(m_firstCol, 0, m_content.cols() - innerWidth());
}

void Window::scrollTo(int firstRow, int firstCol) {
  const int row = m_firstRow;
  const int col = m_firstCol;
  m_firstRow = firstRow;
  m_firstCol = firstCol;
  clampScroll();
  // Recorded after clamping, so it is a row the view really had; reshape starts from it.
  m_askedFirstRow = m_firstRow;
  if (m_firstRow != row || m_firstCol != col) damageWhole();
  // A row move describes a purely vertical shift. If the columns changed too, the rows hold
  // different cells and no move is reported.
  if (m_firstCol == col) viewMoved(row);
}

void Window::viewMoved(int firstRowBefore) {
  // Positive when the view went down: from first row 10 to 13 gives 3, so each screen row now
  // shows what was three rows below it.
  const int by = m_firstRow - firstRowBefore;
  if (by != 0) m_screen.rowsMoved({innerTop(), innerTop() + innerHeight() - 1, by});
}

void Window::moveRows(int top, int bottom, int by) {
  // Told even when no row stays in view: it still changes what the moves
  // of the same frame add up to.
  top = std::max(top, m_firstRow);
  bottom = std::min(bottom, m_firstRow + innerHeight() - 1);
  if (by != 0)
    m_screen.rowsMoved({innerTop() + top - m_firstRow, innerTop() + bottom - m_firstRow, by});
}

// Unlike reveal alone, this also records the view as the one asked for, which reshape later
// returns to.
void Window::ensureVisible(int row, std::optional<int> col) {
  reveal(row, col);
  m_askedFirstRow = m_firstRow;
}

void Window::reveal(int row, std::optional<int> col) {
  const int firstRow = m_firstRow;
  const int firstCol = m_firstCol;
  if (row < m_firstRow) m_firstRow = row;
  // With an inner height of 10 and the view at row 0, showing row 12 moves the first row to 3,
  // which puts row 12 at the bottom.
  if (row >= m_firstRow + innerHeight()) m_firstRow = row - innerHeight() + 1;
  if (col) {
    if (*col < m_firstCol) m_firstCol = *col;
    if (*col >= m_firstCol + innerWidth()) m_firstCol = *col - innerWidth() + 1;
  }
  clampScroll();
  if (m_firstRow != firstRow || m_firstCol != firstCol) damageWhole();
  if (m_firstCol == firstCol) viewMoved(firstRow);
}

int Window::verticalMarker() const {
  if (!m_spec.scrollMarker || !hasBorder()) return 0;
  // The extent stands in for the buffer's own position, as the buffer of such a window holds only
  // the rows in view.
  if (m_extent) return scrollMarkerPosition(innerHeight(), m_extent->rows, m_extent->first);
  return scrollMarkerPosition(innerHeight(), m_content.rows(), m_firstRow);
}

int Window::horizontalMarker() const {
  if (!m_spec.scrollMarker || !hasBorder()) return 0;
  return scrollMarkerPosition(innerWidth(), m_content.cols(), m_firstCol);
}

void Window::makeCurrent() {
  m_screen.bringToTop(*this);
}

void Window::reshape(int top, int left, int bottom, int right) {
  // Marks the old rectangle while the corners still describe it; the call at the end marks the new
  // one. Both are needed for the uncovered area to be composed again.
  damageWhole();
  m_spec.top = top;
  m_spec.left = left;
  m_spec.bottom = bottom;
  m_spec.right = right;
  const int rows = std::max(m_spec.contentRows, innerHeight());
  const int cols = std::max(m_spec.contentCols, innerWidth());
  if (rows != m_content.rows() || cols != m_content.cols()) {
    // Rows drawn on demand are drawn at the old size first, as they would
    // have been before the resize.
    for (int r = 0; m_pendingCount != 0 && r < m_content.rows(); ++r) drawPending(r);
    m_content.resize(rows, cols, Cell{' ', m_spec.colours.fill});
    m_cursorRow = std::min(m_cursorRow, rows - 1);
    m_cursorCol = std::min(m_cursorCol, cols - 1);
  }
  // Starts from the row asked for, not the current one. With 50 content rows and row 30 asked for
  // at height 20, height 30 clamps the view to 20, and going back to height 20 gives 30 again.
  m_firstRow = m_askedFirstRow;
  clampScroll();
  // reveal, not ensureVisible, so that a scroll made only to keep the cursor in view does not
  // replace m_askedFirstRow.
  if (m_screen.m_cursorWindow == this) reveal(m_cursorRow, m_cursorCol);
  damageWhole();
}

}  // namespace rvx
