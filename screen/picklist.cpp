#include "screen/picklist.hpp"

#include <algorithm>
#include <charconv>

#include "screen/screen.hpp"

namespace rvx {
namespace {

// Reads a (possibly signed) decimal number after optional blanks.
std::optional<int> readNumber(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  pos = static_cast<std::size_t>(end - text.data());
  return value;
}

}  // namespace

PickList::PickList(int row, int col, int maxLines, std::string title, std::vector<PickItem> items)
    : m_row(row),
      m_col(col),
      m_maxLines(std::max(maxLines, 1)),
      m_title(std::move(title)),
      m_items(std::move(items)) {}

std::optional<PickList> PickList::fromHeader(std::string_view header, std::vector<PickItem> items) {
  std::size_t pos = 0;
  const auto row = readNumber(header, pos);
  const auto col = row ? readNumber(header, pos) : std::nullopt;
  const auto lines = col ? readNumber(header, pos) : std::nullopt;
  if (!lines) return std::nullopt;
  while (pos < header.size() && header[pos] == ' ') ++pos;
  std::string title(header.substr(pos));
  while (!title.empty() && (title.back() == ' ' || title.back() == '\0')) title.pop_back();
  return PickList(*row, *col, *lines, std::move(title), std::move(items));
}

std::optional<PickList> PickList::fromHeaderNames(std::string_view header,
                                                  const std::vector<std::string>& names) {
  std::vector<PickItem> items;
  items.reserve(names.size());
  for (const auto& name : names) items.push_back(PickItem{name, name});
  return fromHeader(header, std::move(items));
}

bool PickList::isPlaceholder(std::size_t index) const {
  return index < m_items.size() && !m_items[index].name.empty() && m_items[index].name[0] == '<';
}

std::optional<std::size_t> PickList::findCode(std::string_view code) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].code == code) return i;
  }
  return std::nullopt;
}

bool PickList::isPlaceholderCode(std::string_view code) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (isPlaceholder(i) && m_items[i].code == code) return true;
  }
  return false;
}

int PickList::width() const {
  std::size_t w = m_title.size();
  for (const auto& item : m_items) w = std::max(w, item.name.size());
  return std::max(static_cast<int>(w), 1);
}

int PickList::visibleLines() const {
  return std::clamp(static_cast<int>(m_items.size()), 1, m_maxLines);
}

WindowSpec PickList::popupSpec(const PickListStyle& style) const {
  WindowSpec spec;
  spec.name = "pick list";
  spec.border = style.border;
  const int frame = style.border == BorderStyle::None ? 0 : 1;
  spec.top = m_row;
  spec.left = m_col;
  spec.bottom = m_row + visibleLines() - 1 + 2 * frame;
  spec.right = m_col + width() - 1 + 2 * frame;
  if (spec.right > kScreenCols - 1) {
    const int shift = spec.right - (kScreenCols - 1);
    spec.left = std::max(spec.left - shift, 0);
    spec.right -= shift;
  }
  if (spec.bottom > kScreenRows - 1) {
    const int shift = spec.bottom - (kScreenRows - 1);
    spec.top = std::max(spec.top - shift, 0);
    spec.bottom -= shift;
  }
  spec.title = m_title;
  spec.scrollMarker = style.scrollMarker;
  spec.contentRows = static_cast<int>(m_items.size());
  spec.contentCols = width();
  spec.colours = style.colours;
  return spec;
}

PickResult PickList::run(Screen& screen, const PickListStyle& style, std::size_t start) const {
  PickListPopup popup(screen, *this, style, start);
  for (;;) {
    if (const auto result = popup.handleKey(screen.readKey())) return *result;
  }
}

PickListPopup::PickListPopup(Screen& screen, const PickList& list, const PickListStyle& style,
                             std::size_t start)
    : m_screen(screen), m_list(list), m_style(style) {
  m_window = screen.open(list.popupSpec(style));
  if (m_window == nullptr) return;
  for (std::size_t i = 0; i < list.size(); ++i) drawLine(i, false);
  m_highlighted = std::min(start, list.size() == 0 ? 0 : list.size() - 1);
  if (list.size() > 0) drawLine(m_highlighted, true);
  m_window->ensureVisible(static_cast<int>(m_highlighted));
  m_window->hideCursor();
}

PickListPopup::~PickListPopup() {
  if (m_window != nullptr) m_screen.close(*m_window);
}

void PickListPopup::drawLine(std::size_t index, bool highlighted) {
  if (m_window == nullptr) return;
  const int row = static_cast<int>(index);
  const std::uint8_t attr = highlighted ? m_style.colours.fieldEdit : m_style.colours.text;
  m_window->clearLine(row, 0, attr);
  m_window->write(row, 0, m_list.items()[index].name, attr);
}

bool PickListPopup::highlight(std::size_t index) {
  if (index >= m_list.size() || index == m_highlighted) return false;
  drawLine(m_highlighted, false);
  m_highlighted = index;
  drawLine(m_highlighted, true);
  if (m_window != nullptr) m_window->ensureVisible(static_cast<int>(index));
  return true;
}

bool PickListPopup::next() {
  if (m_highlighted + 1 >= m_list.size()) {
    m_screen.beep();
    return false;
  }
  return highlight(m_highlighted + 1);
}

bool PickListPopup::previous() {
  if (m_highlighted == 0) {
    m_screen.beep();
    return false;
  }
  return highlight(m_highlighted - 1);
}

bool PickListPopup::pageDown() {
  if (m_highlighted + 1 >= m_list.size()) {
    m_screen.beep();
    return false;
  }
  const auto page = static_cast<std::size_t>(m_list.visibleLines());
  return highlight(std::min(m_highlighted + page, m_list.size() - 1));
}

bool PickListPopup::pageUp() {
  if (m_highlighted == 0) {
    m_screen.beep();
    return false;
  }
  const auto page = static_cast<std::size_t>(m_list.visibleLines());
  return highlight(m_highlighted > page ? m_highlighted - page : 0);
}

std::optional<PickResult> PickListPopup::handleKey(Key key) {
  using Kind = PickResult::Kind;
  switch (key) {
    case kKeyEnd:
      next();
      return std::nullopt;
    case kKeyHome:
      previous();
      return std::nullopt;
    case kKeyCtrlEnd:
      pageDown();
      return std::nullopt;
    case kKeyCtrlHome:
      pageUp();
      return std::nullopt;
    case kKeyEnter:
      if (m_list.size() == 0) return std::nullopt;
      return PickResult{Kind::Chosen, m_highlighted, key};
    case kKeyUp:
    case kKeyDown:
      return PickResult{Kind::Leave, m_highlighted, key};
    case kKeyEsc:
      return PickResult{Kind::Cancel, m_highlighted, key};
    default:
      break;
  }
  if (isPrintable(key)) return PickResult{Kind::Type, m_highlighted, key};
  return PickResult{Kind::Other, m_highlighted, key};
}

}  // namespace rvx
