#include "screen/screen.hpp"

#include <algorithm>

namespace rvx {

Screen::Screen(std::unique_ptr<Backend> backend)
    : m_backend(std::move(backend)),
      m_borders{kBlankBorder, kSingleBorder, kDoubleBorder, kMixedBorder} {}

Screen::~Screen() = default;

Window* Screen::open(const WindowSpec& spec) {
  if (!windowFits(spec)) return nullptr;
  m_windows.push_back(std::unique_ptr<Window>(new Window(*this, spec)));
  markChanged();
  return m_windows.back().get();
}

void Screen::close(Window& window) {
  if (m_cursorWindow == &window) {
    m_cursorWindow = nullptr;
    m_cursorShown = false;
  }
  std::erase_if(m_windows, [&window](const auto& w) { return w.get() == &window; });
  markChanged();
}

void Screen::closeAll() {
  while (!m_windows.empty()) close(*m_windows.back());
}

void Screen::bringToTop(Window& window) {
  const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                               [&window](const auto& w) { return w.get() == &window; });
  if (it == m_windows.end()) return;
  std::rotate(it, it + 1, m_windows.end());
  markChanged();
}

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

void Screen::setBorderTable(BorderStyle style, const BorderTable& table) {
  m_borders[static_cast<std::size_t>(style)] = table;
  markChanged();
}

void Screen::drawWindow(CellGrid& grid, const Window& w) const {
  const auto put = [&grid](int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (grid.contains(row, col)) grid.at(row, col) = Cell{ch, attr};
  };
  const ColourSet& colours = w.colours();
  if (w.hasBorder()) {
    const BorderTable& t = borderTable(w.border());
    const std::uint8_t a = colours.border;
    drawFrame(grid, t, w.top(), w.left(), w.bottom(), w.right(), a);
    if (!w.title().empty()) {
      const std::string_view title =
          std::string_view(w.title()).substr(0, static_cast<std::size_t>(w.innerWidth()));
      const int start = w.innerLeft() + (w.innerWidth() - static_cast<int>(title.size())) / 2;
      for (std::size_t i = 0; i < title.size(); ++i) {
        put(w.top(), start + static_cast<int>(i), static_cast<std::uint8_t>(title[i]),
            colours.title);
      }
    }
    if (const int m = w.verticalMarker()) put(w.top() + m, w.left(), t[kBorderCross], a);
    if (const int m = w.horizontalMarker()) put(w.bottom(), w.left() + m, t[kBorderCross], a);
  }
  for (int r = 0; r < w.innerHeight(); ++r) {
    for (int c = 0; c < w.innerWidth(); ++c) {
      const int row = w.firstRow() + r;
      const int col = w.firstCol() + c;
      if (w.content().contains(row, col)) {
        const Cell& cell = w.content().at(row, col);
        put(w.innerTop() + r, w.innerLeft() + c, cell.ch, cell.attr);
      }
    }
  }
}

CellGrid Screen::compose() const {
  CellGrid grid(kScreenRows, kScreenCols);
  for (const auto& w : m_windows) drawWindow(grid, *w);
  return grid;
}

CursorState Screen::cursor() const {
  if (!m_cursorShown || m_cursorWindow == nullptr) return {};
  const Window& w = *m_cursorWindow;
  const int r = w.cursorRow() - w.firstRow();
  const int c = w.cursorCol() - w.firstCol();
  if (r < 0 || r >= w.innerHeight() || c < 0 || c >= w.innerWidth()) return {};
  return CursorState{w.innerTop() + r, w.innerLeft() + c, true};
}

void Screen::refresh() {
  if (m_suspended == 0) show();
}

void Screen::show() {
  if (!m_changed) return;
  m_backend->draw(compose(), cursor());
  m_changed = false;
}

void Screen::resumeUpdates() {
  if (m_suspended > 0 && --m_suspended == 0) refresh();
}

void Screen::hideCursor() {
  m_cursorShown = false;
  markChanged();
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
  refresh();
  return m_backend->readKey(wait);
}

std::optional<Key> Screen::dispatch(Key key) {
  if (!m_hotKeysEnabled) return key;
  const auto it = m_hotKeys.find(key);
  if (it == m_hotKeys.end()) return key;
  // A copy: the action may define or undefine hot keys, this one included.
  const HotKeyAction action = it->second;
  return action(key);
}

Key Screen::readKey() {
  for (;;) {
    const auto key = dispatch(*nextKey(std::nullopt));
    if (key) return *key;
  }
}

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
