/*
 * Keeps a stack of windows, composes them into a grid of character cells for the backend and reads
 * the keyboard. Changes only mark a damaged span per row; show() later recomposes those spans,
 * from the bottom window to the top one, and hands the frame over. Reading a key drives the
 * drawing: nextKey takes queued keys, then those the backend already has, and shows the screen
 * just before it waits. Resizes arrive as a key and are dealt with there, while hot keys are
 * filtered out afterwards by dispatch.
 */
#include "screen/screen.hpp"

#include <algorithm>
#include <cstdlib>

namespace rvx {

namespace {

// A terminal with fewer rows than the minimum still gets a frame of the minimum height. The width
// is not asked for, as the frame is kScreenCols wide throughout.
int screenRowsFor(const TerminalSize& size) {
  return std::max(size.rows, kMinScreenRows);
}

}  // namespace

// m_rows is read from m_backend, and the frame and damage list are sized by m_rows, so the members
// must be declared in that order. The border tables must follow the order of the BorderStyle
// values, which index them.
Screen::Screen(std::unique_ptr<Backend> backend)
    : m_backend(std::move(backend)),
      m_rows(screenRowsFor(m_backend->size())),
      m_borders{kBlankBorder, kSingleBorder, kDoubleBorder, kMixedBorder},
      m_frame(m_rows, kScreenCols),
      m_damage(static_cast<std::size_t>(m_rows)) {}

Screen::~Screen() = default;

// The position returned by insert is kept for the destructor to erase, so the container must keep
// positions valid while other handlers come and go. The screen must outlive this object.
Screen::ResizeHandler::ResizeHandler(Screen& screen, std::function<void(int rows)> handler)
    : m_screen(screen),
      m_handler(
          m_screen.m_resizeHandlers.insert(m_screen.m_resizeHandlers.end(), std::move(handler))) {}

Screen::ResizeHandler::~ResizeHandler() {
  m_screen.m_resizeHandlers.erase(m_handler);
}

void Screen::resize() {
  const int rows = screenRowsFor(m_backend->size());
  // Whatever the new size, the display has to be painted again in full.
  m_frame = CellGrid(rows, kScreenCols);
  m_damage.assign(static_cast<std::size_t>(rows), Span{});
  m_damaged = true;
  if (rows == m_rows) return;
  const int moved = rows - m_rows;
  m_rows = rows;
  // Handlers run once m_rows and the damage list have the new height, and before the windows are
  // adjusted, so the loop below corrects what their layout leaves.
  for (const auto& handler : m_resizeHandlers) handler(rows);
  // The windows nobody laid out (pick lists, pull-downs) follow the bottom
  // edge when they are made to, and move up into view where they must.
  for (const auto& w : m_windows) {
    if (w->followsBottom())
      w->reshape(w->top() + moved, w->left(), w->bottom() + moved, w->right());
    // Going to 25 rows, a window on rows 30 to 42 is 18 too low and moves to rows 12 to 24. One
    // too tall to fit that way stays where it is.
    const int over = w->bottom() - (rows - 1);
    if (over > 0 && w->top() - over >= 0)
      w->reshape(w->top() - over, w->left(), w->bottom() - over, w->right());
  }
}

// The screen owns the window and puts it on top; the pointer stays good until the window is
// closed, even when the list grows. A window that does not fit gives null.
Window* Screen::open(const WindowSpec& placed) {
  WindowSpec spec = placed;
  if (spec.followsBottom) {
    spec.top += m_rows - kScreenRows;
    spec.bottom += m_rows - kScreenRows;
  }
  if (!windowFits(spec, m_rows)) return nullptr;
  m_windows.push_back(std::unique_ptr<Window>(new Window(*this, spec)));
  damageRect(spec.top, spec.left, spec.bottom, spec.right);
  return m_windows.back().get();
}

// The cursor must forget the window, or cursor() would read a destroyed one. The rectangle is
// damaged before the erase because the reference is dead afterwards.
void Screen::close(Window& window) {
  if (m_cursorWindow == &window) {
    m_cursorWindow = nullptr;
    m_cursorShown = false;
  }
  damageRect(window.top(), window.left(), window.bottom(), window.right());
  std::erase_if(m_windows, [&window](const auto& w) { return w.get() == &window; });
}

void Screen::closeAll() {
  while (!m_windows.empty()) close(*m_windows.back());
}

// The rotation keeps the order of the others: raising B in A B C D gives A C D B. A window that is
// unknown or already on top changes nothing.
void Screen::bringToTop(Window& window) {
  const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                               [&window](const auto& w) { return w.get() == &window; });
  if (it == m_windows.end() || it + 1 == m_windows.end()) return;
  std::rotate(it, it + 1, m_windows.end());
  damageRect(window.top(), window.left(), window.bottom(), window.right());
}

// The pointer is only compared, not followed.
bool Screen::isOpen(const Window* window) const {
  return std::any_of(m_windows.begin(), m_windows.end(),
                     [window](const auto& w) { return w.get() == window; });
}

Window* Screen::topWindow() {
  return m_windows.empty() ? nullptr : m_windows.back().get();
}

const BorderTable& Screen::borderTable(BorderStyle style) const {
  return m_borders[static_cast<std::size_t>(style)];
}

// Open windows in this style may be anywhere, so the whole screen is damaged.
void Screen::setBorderTable(BorderStyle style, const BorderTable& table) {
  m_borders[static_cast<std::size_t>(style)] = table;
  damageRect(0, 0, m_rows - 1, kScreenCols - 1);
}

// Each row keeps a single span, with lo > hi meaning none. Damage to columns 5-10 and then 40-45
// becomes 5-45, so the columns between are recomposed as well.
void Screen::damage(int row, int lo, int hi) {
  if (row < 0 || row >= m_rows) return;
  lo = std::max(lo, 0);
  hi = std::min(hi, kScreenCols - 1);
  if (lo > hi) return;
  Span& span = m_damage[static_cast<std::size_t>(row)];
  if (span.lo > span.hi) {
    span = {lo, hi};
  } else {
    span.lo = std::min(span.lo, lo);
    span.hi = std::max(span.hi, hi);
  }
  m_damaged = true;
}

// Moves of the same rows add up, so two moves by 1 become one by 2. A move of different rows drops
// the record, and further moves are ignored until show() resets it.
void Screen::rowsMoved(const RowMove& move) {
  if (m_rowMovesMixed) return;
  if (!m_rowMove) {
    m_rowMove = move;
  } else if (m_rowMove->top == move.top && m_rowMove->bottom == move.bottom) {
    m_rowMove->by += move.by;
  } else {
    m_rowMove.reset();
    m_rowMovesMixed = true;
  }
}

void Screen::damageRect(int top, int left, int bottom, int right) {
  for (int r = std::max(top, 0); r <= std::min(bottom, m_rows - 1); ++r) {
    damage(r, left, right);
  }
}

// Draws only the part of the window's row that falls within lo to hi. Places inside the frame
// without content are not written, so they keep what was composed before.
void Screen::drawWindowSpan(CellGrid& grid, const Window& w, int row, int lo, int hi) const {
  if (row < w.top() || row > w.bottom()) return;
  const int from = std::max(lo, w.left());
  const int to = std::min(hi, w.right());
  if (from > to) return;
  const auto put = [&grid, row](int col, std::uint8_t ch, std::uint8_t attr) {
    grid.at(row, col) = Cell{ch, attr};
  };
  const ColourSet& colours = w.colours();
  if (w.hasBorder()) {
    const BorderTable& t = borderTable(w.border());
    const std::uint8_t a = colours.border;
    if (row == w.top() || row == w.bottom()) {
      const bool top = row == w.top();
      for (int c = from; c <= to; ++c) {
        std::uint8_t ch = t[kBorderHorizontal];
        if (c == w.left()) ch = t[top ? kBorderTopLeft : kBorderBottomLeft];
        if (c == w.right()) ch = t[top ? kBorderTopRight : kBorderBottomRight];
        put(c, ch, a);
      }
      if (top && !w.title().empty()) {
        // The title is cut to the inner width and centred: 5 characters in a width of 20 start 7
        // columns in. Centring uses the whole title, so a partial span puts its letters in the
        // same places.
        const std::string_view title =
            std::string_view(w.title()).substr(0, static_cast<std::size_t>(w.innerWidth()));
        const int start = w.innerLeft() + (w.innerWidth() - static_cast<int>(title.size())) / 2;
        for (std::size_t i = 0; i < title.size(); ++i) {
          const int c = start + static_cast<int>(i);
          if (c >= from && c <= to) put(c, static_cast<std::uint8_t>(title[i]), colours.title);
        }
      }
      if (!top) {
        const int m = w.horizontalMarker();
        if (m != 0 && w.left() + m >= from && w.left() + m <= to)
          put(w.left() + m, t[kBorderCross], a);
      }
      return;
    }
    if (from == w.left()) {
      const int m = w.verticalMarker();
      put(w.left(), m != 0 && w.top() + m == row ? t[kBorderCross] : t[kBorderVertical], a);
    }
    if (to == w.right()) put(w.right(), t[kBorderVertical], a);
  }
  const int contentRow = w.firstRow() + row - w.innerTop();
  if (contentRow < 0 || contentRow >= w.contentRows()) return;
  // The columns of the span that show content, copied in one piece.
  const int shift = w.firstCol() - w.innerLeft();  // content column of screen column 0
  // With firstCol 3 and innerLeft 10 the shift is -7, so screen column 12 shows content column 5,
  // and -shift is the screen column of content column 0.
  const int innerFrom = std::max({from, w.innerLeft(), -shift});
  const int innerTo =
      std::min({to, w.innerLeft() + w.innerWidth() - 1, w.contentCols() - 1 - shift});
  if (innerFrom > innerTo) return;
  // Writing through a pointer to the first cell needs the grid to store the cells of a row side by
  // side.
  const Cell* cells = w.rowCells(contentRow) + (innerFrom + shift);
  std::copy(cells, cells + (innerTo - innerFrom + 1), &grid.at(row, innerFrom));
}

// The span is blanked first so that nothing of a closed or moved window remains; later windows
// then overwrite earlier ones.
void Screen::composeSpan(CellGrid& grid, int row, int lo, int hi) const {
  for (int c = lo; c <= hi; ++c) grid.at(row, c) = Cell{};
  for (const auto& w : m_windows) drawWindowSpan(grid, *w, row, lo, hi);
}

CellGrid Screen::compose() const {
  CellGrid grid(m_rows, kScreenCols);
  for (int r = 0; r < m_rows; ++r) composeSpan(grid, r, 0, kScreenCols - 1);
  return grid;
}

// A cursor scrolled out of the window's inner area is reported as hidden.
CursorState Screen::cursor() const {
  if (!m_cursorShown || m_cursorWindow == nullptr) return {};
  const Window& w = *m_cursorWindow;
  const int r = w.cursorRow() - w.firstRow();
  const int c = w.cursorCol() - w.firstCol();
  if (r < 0 || r >= w.innerHeight() || c < 0 || c >= w.innerWidth()) return {};
  return CursorState{w.innerTop() + r, w.innerLeft() + c, true};
}

// With no damage and the same cursor, the backend is not called. Otherwise it hears of moved rows
// before it gets the frame that contains them.
void Screen::show() {
  const CursorState now = cursor();
  if (!m_damaged && now == m_shownCursor) return;
  if (m_damaged) {
    for (int r = 0; r < m_rows; ++r) {
      Span& span = m_damage[static_cast<std::size_t>(r)];
      if (span.lo <= span.hi) composeSpan(m_frame, r, span.lo, span.hi);
      span = {kScreenCols, -1};
    }
    m_damaged = false;
  }
  // Rows moved further than the rows in view keep nothing to move.
  if (m_rowMove && m_rowMove->by != 0 &&
      std::abs(m_rowMove->by) <= m_rowMove->bottom - m_rowMove->top)
    m_backend->rowsMoved(*m_rowMove);
  // Cleared even when the move was not passed on, or it would be applied to a later frame.
  m_rowMove.reset();
  m_rowMovesMixed = false;
  m_backend->draw(m_frame, now);
  m_shownCursor = now;
  m_lastFrame = std::chrono::steady_clock::now();
}

// The delay counts from the last frame really drawn, so a long task can call this often without
// drawing each time.
void Screen::showProgress() {
  if (std::chrono::steady_clock::now() - m_lastFrame >= m_progressDelay) show();
}

// Suspensions nest, and a surplus call leaves the count at zero. The count holds back the drawing
// before a wait, not a direct call of show().
void Screen::resumeUpdates() {
  if (m_suspended > 0) --m_suspended;
}

void Screen::hideCursor() {
  m_cursorShown = false;
}

void Screen::setMessageLine(std::function<void(std::string_view)> show) {
  m_messageLine = std::move(show);
}

void Screen::showMessageLine(std::string_view text) {
  if (m_messageLine) m_messageLine(text);
}

void Screen::queueKeys(const std::vector<Key>& keys) {
  m_queue.insert(m_queue.end(), keys.begin(), keys.end());
}

std::optional<Key> Screen::nextKey(std::optional<std::chrono::milliseconds> wait) {
  if (!m_queue.empty()) {
    const Key key = m_queue.front();
    m_queue.pop_front();
    return key;
  }
  for (;;) {
    // A key the backend already has is taken without showing the screen:
    // the frame waits until the program is about to wait.
    std::optional<Key> key = m_backend->pollKey();
    if (!key) {
      if (m_suspended == 0) show();
      key = m_backend->readKey(wait);
    }
    // A wait that ran out has no key, which also differs from kKeyResize and is returned. After a
    // resize the loop starts again with the full wait.
    if (key != kKeyResize) return key;
    resize();
  }
}

// An action may consume the key by returning nothing, or replace it; the replacement is not looked
// up again.
std::optional<Key> Screen::dispatch(Key key) {
  if (!m_hotKeysEnabled) return key;
  const auto it = m_hotKeys.find(key);
  if (it == m_hotKeys.end()) return key;
  // A copy: the action may define or undefine hot keys, this one included.
  const HotKeyAction action = it->second;
  return action(key);
}

// A consumed hot key starts another read. Dereferencing relies on a read without a time limit
// always yielding a key.
Key Screen::readKey() {
  for (;;) {
    const auto key = dispatch(*nextKey(std::nullopt));
    if (key) return *key;
  }
}

// The wait applies to each read, so a consumed hot key starts it afresh.
std::optional<Key> Screen::readKey(std::chrono::milliseconds wait) {
  for (;;) {
    const auto raw = nextKey(wait);
    if (!raw) return std::nullopt;
    if (const auto key = dispatch(*raw)) return key;
  }
}

Key Screen::readKeyNoHotKeys() {
  return *nextKey(std::nullopt);
}

// An existing definition is kept and the answer is false; to replace an action, undefine the key
// first.
bool Screen::defineHotKey(Key key, HotKeyAction action) {
  return m_hotKeys.emplace(key, std::move(action)).second;
}

bool Screen::undefineHotKey(Key key) {
  return m_hotKeys.erase(key) > 0;
}

void Screen::beep() {
  if (m_bellEnabled) m_backend->beep();
}

}  // namespace rvx
