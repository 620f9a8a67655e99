/*
 * Keeps a scroll position and a highlighted row over a row source and draws the rows in view into
 * a window. With a highlight, the moves choose a target row, skipping those that cannot be
 * selected, and moveTo() changes the highlight, scrolls if needed and redraws; without one they
 * scroll the view. While no window is attached nothing is drawn, but the position still changes.
 * The source is held by reference and must outlive the view, and refresh() has to follow a change
 * of its rows, because the highlight is a plain index.
 */
#include "screen/list_view.hpp"

#include <algorithm>
#include <cstdlib>

#include "screen/window.hpp"

namespace rvx {

void ListRow::write(int col, std::string_view text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i)
    put(col + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attr);
}

void ListRow::put(int col, std::uint8_t ch, std::uint8_t attr) {
  if (col < 0 || col >= width()) return;
  m_cells[static_cast<std::size_t>(col)] = Cell{ch, attr};
}

void ListRow::paint(int col, int length, std::uint8_t attr) {
  for (int c = std::max(col, 0); c < std::min(col + length, width()); ++c)
    m_cells[static_cast<std::size_t>(c)].attr = attr;
}

ListView::ListView(const ListSource& source, ListViewOptions options)
    : m_source(source), m_options(options) {
  // With no window yet this draws nothing; it only settles the first highlight.
  refresh();
}

void ListView::attach(Window& window, int top, int left, int height, int width) {
  m_window = &window;
  m_ownsMarker = false;
  m_top = top;
  m_left = left;
  m_height = std::max(height, 1);
  m_width = std::max(width, 0);
  // The height may differ from the one the position was kept for, so the highlight is brought into
  // view again before drawing.
  if (m_highlighted) bringIntoView(*m_highlighted);
  clampFirst();
  drawRows();
}

void ListView::attach(Window& window) {
  attach(window, 0, 0, window.innerHeight(), window.innerWidth());
  // The other overload clears this flag, so it is set afterwards, and the position its drawing
  // left out is sent now.
  m_ownsMarker = true;
  showPosition();
}

std::optional<std::size_t> ListView::selectableFrom(std::size_t index, int step) const {
  const std::size_t n = rowCount();
  // A step of -1 becomes the largest size_t, and adding it wraps round to i - 1; the break at row
  // 0 ends the search before that would pass the start.
  for (std::size_t i = index; i < n; i += static_cast<std::size_t>(step)) {
    if (m_source.selectable(i)) return i;
    if (step < 0 && i == 0) break;
  }
  return std::nullopt;
}

void ListView::clampFirst() {
  const std::size_t n = rowCount();
  const auto h = static_cast<std::size_t>(m_height);
  m_first = std::min(m_first, n > h ? n - h : 0);
}

void ListView::bringIntoView(std::size_t index) {
  const auto h = static_cast<std::size_t>(m_height);
  if (index < m_first) m_first = index;
  // With 5 rows in view from row 10, index 17 makes row 13 the first, so that 17 is the last one
  // shown.
  if (index >= m_first + h) m_first = index - h + 1;
}

bool ListView::moveTo(std::optional<std::size_t> target) {
  // A missing target and the row already highlighted both count as no move, so wrapping in a list
  // with a single selectable row reports false.
  if (!target || target == m_highlighted) return false;
  const std::optional<std::size_t> old = m_highlighted;
  // Set before any drawing, since drawRow() compares with it: the old row then comes out plain and
  // the new one painted.
  m_highlighted = target;
  const std::size_t first = m_first;
  bringIntoView(*target);
  if (m_first != first) {
    drawRows();
    rowsMovedFrom(first);
  } else {
    if (old) drawRow(*old);
    drawRow(*target);
  }
  return true;
}

bool ListView::select(std::size_t index) {
  if (!m_options.highlightRow || index >= rowCount() || !m_source.selectable(index)) return false;
  return moveTo(index);
}

bool ListView::next() {
  if (!m_options.highlightRow) return scrollBy(1);
  if (!m_highlighted) return moveTo(selectableFrom(0, 1));
  std::optional<std::size_t> target;
  if (*m_highlighted + 1 < rowCount()) target = selectableFrom(*m_highlighted + 1, 1);
  if (!target && m_options.wrap) target = selectableFrom(0, 1);
  return moveTo(target);
}

bool ListView::previous() {
  if (!m_options.highlightRow) return scrollBy(-1);
  if (!m_highlighted) return moveTo(selectableFrom(0, 1));
  std::optional<std::size_t> target;
  if (*m_highlighted > 0) target = selectableFrom(*m_highlighted - 1, -1);
  if (!target && m_options.wrap && rowCount() > 0) target = selectableFrom(rowCount() - 1, -1);
  return moveTo(target);
}

bool ListView::pageDown() {
  if (!m_options.highlightRow) return scrollBy(m_height);
  if (!m_highlighted) return next();
  const std::size_t n = rowCount();
  const std::size_t h = *m_highlighted;
  const std::size_t aim = std::min(h + static_cast<std::size_t>(m_height), n - 1);
  // From row 3 with 10 rows in view the aim is 13, and the nearest selectable row at or above it
  // is taken. If rows 4 to 13 are all unselectable, that search falls back to row 3 or above, so
  // the next line looks on from 14 instead of standing still.
  std::optional<std::size_t> target = selectableFrom(aim, -1);
  if (!target || *target <= h) target = aim + 1 < n ? selectableFrom(aim + 1, 1) : std::nullopt;
  return moveTo(target);
}

bool ListView::pageUp() {
  if (!m_options.highlightRow) return scrollBy(-m_height);
  if (!m_highlighted) return previous();
  const std::size_t h = *m_highlighted;
  const auto page = static_cast<std::size_t>(m_height);
  // Stops at row 0, as the unsigned difference would wrap; from there the search mirrors
  // pageDown().
  const std::size_t aim = h > page ? h - page : 0;
  std::optional<std::size_t> target = selectableFrom(aim, 1);
  if (!target || *target >= h) target = aim > 0 ? selectableFrom(aim - 1, -1) : std::nullopt;
  return moveTo(target);
}

bool ListView::first() {
  if (!m_options.highlightRow) return scrollBy(-static_cast<long>(m_first));
  return moveTo(selectableFrom(0, 1));
}

bool ListView::last() {
  const std::size_t n = rowCount();
  if (!m_options.highlightRow) return scrollBy(static_cast<long>(n));
  return n == 0 ? false : moveTo(selectableFrom(n - 1, -1));
}

bool ListView::scrollBy(long delta) {
  const std::size_t n = rowCount();
  const auto h = static_cast<std::size_t>(m_height);
  const long last = static_cast<long>(n > h ? n - h : 0);
  // Worked out in signed numbers so that a negative delta stops at 0; last() relies on the upper
  // limit when it asks for the full row count.
  const auto target =
      static_cast<std::size_t>(std::clamp(static_cast<long>(m_first) + delta, 0L, last));
  if (target == m_first) return false;
  const std::size_t first = m_first;
  m_first = target;
  drawRows();
  rowsMovedFrom(first);
  return true;
}

void ListView::scrollTo(std::size_t index) {
  const std::size_t first = m_first;
  m_first = index;
  clampFirst();
  if (m_first != first) {
    drawRows();
    rowsMovedFrom(first);
  }
}

void ListView::rowsMovedFrom(std::size_t first) {
  if (m_window == nullptr) return;
  // Positive when the view went down the list; it is limited below before the cast so that a huge
  // jump still fits an int.
  const auto by = static_cast<long>(m_first) - static_cast<long>(first);
  m_window->moveRows(m_top, m_top + m_height - 1,
                     static_cast<int>(std::clamp(by, -100000L, 100000L)));
}

ListKey ListView::handleKey(Key key) {
  // A move left without a key holds kKeyNone, and would run on it if this test did not come first.
  if (key == kKeyNone) return ListKey::Unhandled;
  const ListViewKeys& k = m_options.keys;
  bool moved = false;
  if (key == k.previous) {
    moved = previous();
  } else if (key == k.next) {
    moved = next();
  } else if (key == k.pageUp) {
    moved = pageUp();
  } else if (key == k.pageDown) {
    moved = pageDown();
  } else if (key == k.first) {
    moved = first();
  } else if (key == k.last) {
    moved = last();
  } else {
    return ListKey::Unhandled;
  }
  return moved ? ListKey::Moved : ListKey::AtEnd;
}

void ListView::refresh() {
  const std::size_t n = rowCount();
  if (!m_options.highlightRow) {
    m_highlighted.reset();
  } else {
    // The repairs run in order: a highlight past the end goes to the last selectable row, one on
    // an unselectable row goes to the next selectable row below, else above, and a missing one
    // goes to the first unless the options allow none.
    if (m_highlighted && *m_highlighted >= n)
      m_highlighted = n > 0 ? selectableFrom(n - 1, -1) : std::nullopt;
    if (m_highlighted && !m_source.selectable(*m_highlighted)) {
      const std::size_t at = *m_highlighted;
      m_highlighted = selectableFrom(at, 1);
      if (!m_highlighted) m_highlighted = selectableFrom(at, -1);
    }
    if (!m_highlighted && n > 0 && !m_options.mayHighlightNone)
      m_highlighted = selectableFrom(0, 1);
    if (m_highlighted) bringIntoView(*m_highlighted);
  }
  clampFirst();
  drawRows();
}

void ListView::drawRows() {
  if (m_window == nullptr) return;
  const std::size_t n = rowCount();
  for (int p = 0; p < m_height; ++p) {
    const std::size_t index = m_first + static_cast<std::size_t>(p);
    if (index < n) {
      drawRow(index);
    } else {
      // Rows past the end are blanked, or a list that became shorter would leave its old rows on
      // screen.
      m_rowCells.assign(static_cast<std::size_t>(m_width), Cell{' ', m_options.text});
      m_window->writeCells(m_top + p, m_left, m_rowCells);
    }
  }
  showPosition();
}

void ListView::drawRow(std::size_t index) {
  if (m_window == nullptr || index < m_first ||
      index >= m_first + static_cast<std::size_t>(m_height) || index >= rowCount())
    return;
  m_rowCells.assign(static_cast<std::size_t>(m_width), Cell{' ', m_options.text});
  ListRow row(m_rowCells, m_options.text);
  m_source.drawRow(index, row);
  ++m_rowsDrawn;
  if (m_options.highlightRow && m_highlighted == index) {
    // A negative width runs to the row's end: 40 columns with the span starting at 1 give 39
    // cells.
    const int width =
        m_options.highlightWidth < 0 ? m_width - m_options.highlightCol : m_options.highlightWidth;
    row.paint(m_options.highlightCol, width, m_options.highlight);
  }
  m_window->writeCells(m_top + static_cast<int>(index - m_first), m_left, m_rowCells);
}

void ListView::showPosition() {
  if (m_window == nullptr || !m_ownsMarker) return;
  m_window->setScrollExtent(
      Window::ScrollExtent{static_cast<int>(rowCount()), static_cast<int>(m_first)});
}

}  // namespace rvx
