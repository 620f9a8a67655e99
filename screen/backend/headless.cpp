/*
 * Plays a scripted sequence of keys into the screen layer and keeps the last drawn frame for tests
 * to read back as text. Keys leave the front of one queue, and a second queue holds the sizes that
 * resize keys apply as they are read. HeadlessScreen hands its backend to Screen and keeps a
 * reference for inspection.
 */
#include "screen/backend/headless.hpp"

#include "screen/charset.hpp"

namespace rvx {

HeadlessBackend::HeadlessBackend(std::vector<Key> script)
    : m_script(script.begin(), script.end()), m_cells(kScreenRows, kScreenCols) {}

void HeadlessBackend::addKeys(const std::vector<Key>& keys) {
  m_script.insert(m_script.end(), keys.begin(), keys.end());
}

void HeadlessBackend::addKeys(std::string_view keyNames) {
  addKeys(parseKeys(keyNames));
}

void HeadlessBackend::addResize(TerminalSize size) {
  m_script.push_back(kKeyResize);
  m_resizes.push_back(size);
}

void HeadlessBackend::draw(const CellGrid& cells, CursorState cursor) {
  m_cells = cells;
  m_cursor = cursor;
  ++m_draws;
  // Called last, so the observer already sees this frame's cells, cursor and count.
  if (m_observer) m_observer(*this);
}

std::optional<Key> HeadlessBackend::readKey(std::optional<std::chrono::milliseconds> wait) {
  if (m_script.empty()) {
    if (wait) return std::nullopt;
    throw ScriptExhausted();
  }
  const Key key = m_script.front();
  m_script.pop_front();
  // A resize key with no size queued is still returned, but leaves the size alone.
  if (key == kKeyResize && !m_resizes.empty()) {
    m_size = m_resizes.front();
    m_resizes.pop_front();
  }
  return key;
}

std::string HeadlessBackend::rowText(int row) const {
  std::string bytes = m_cells.rowBytes(row);
  const auto last = bytes.find_last_not_of(' ');
  // An all-blank row has no last character and is erased from 0, giving an empty string.
  bytes.erase(last == std::string::npos ? 0 : last + 1);
  return pcToUtf8(bytes);
}

std::string HeadlessBackend::text(int row, int col, int length) const {
  // Cut before conversion, while one byte is still one column; in UTF-8 a box-drawing character
  // takes three.
  return pcToUtf8(m_cells.rowBytes(row).substr(static_cast<std::size_t>(col),
                                               static_cast<std::size_t>(length)));
}

std::string HeadlessBackend::screenText() const {
  std::string all;
  for (int r = 0; r < m_cells.rows(); ++r) {
    all += rowText(r);
    all += '\n';
  }
  return all;
}

HeadlessScreen::HeadlessScreen(std::string_view keyNames)
    : HeadlessScreen(std::make_unique<HeadlessBackend>(parseKeys(keyNames))) {}

HeadlessScreen::HeadlessScreen(TerminalSize size, std::string_view keyNames)
    : HeadlessScreen(sized(size, keyNames)) {}

std::unique_ptr<HeadlessBackend> HeadlessScreen::sized(TerminalSize size,
                                                       std::string_view keyNames) {
  auto backend = std::make_unique<HeadlessBackend>(parseKeys(keyNames));
  backend->setSize(size);
  return backend;
}

// `this->` reaches the accessor; the parameter of the same name is empty after the move.
HeadlessScreen::HeadlessScreen(std::unique_ptr<HeadlessBackend> backend)
    : Screen(std::move(backend)), m_headless(static_cast<HeadlessBackend&>(this->backend())) {}

const HeadlessBackend& HeadlessScreen::shown() {
  show();
  return m_headless;
}

}  // namespace rvx
