/*
 * Places a pick list's names in a pop-up window and turns the user's keys into a PickResult.
 * PickList holds the names and works out the rectangle, which Screen::open turns into a window;
 * PickListPopup attaches a list view to it and reads the names through a small adapter. A key goes
 * through handleKey, which either moves the highlight and answers nothing, or ends the pop-up with
 * a result. The pop-up refers to the list and the screen without owning them, so both must outlive
 * it.
 */
#include "screen/picklist.hpp"

#include <algorithm>
#include <array>

#include "screen/screen.hpp"

namespace rvx {
// Raising maxLines to 1 keeps the range given to std::clamp in visibleLines valid; an upper bound
// below 1 would be undefined behaviour there.
PickList::PickList(int row, int col, int maxLines, std::string title, std::vector<PickItem> items)
    : m_row(row),
      m_col(col),
      m_maxLines(std::max(maxLines, 1)),
      m_title(std::move(title)),
      m_items(std::move(items)) {}

// The range and empty-name tests must come before name[0]; an index past the end is simply no
// placeholder.
bool PickList::isPlaceholder(std::size_t index) const {
  return index < m_items.size() && !m_items[index].name.empty() && m_items[index].name[0] == '<';
}

std::optional<std::size_t> PickList::findCode(std::string_view code) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].code == code) return i;
  }
  return std::nullopt;
}

// Goes through the items itself instead of asking findCode, which stops at the first match: a
// plain name may share its code with a placeholder further down.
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

// The bottom and right edges are inclusive, hence the -1. For example, ten names with maxLines 5
// at row 20 in a single border give bottom = 20 + 5 - 1 + 2 = 26; on 25 rows that is 2 too low, so
// the pop-up moves to rows 18 to 24.
WindowSpec PickList::popupSpec(const PickListStyle& style, int screenRows) const {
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
    // The left edge stops at column 0 while the right edge still takes the whole shift, so a
    // pop-up wider than the screen is narrowed to fit it.
    spec.left = std::max(spec.left - shift, 0);
    spec.right -= shift;
  }
  // A pop-up that follows the bottom edge is placed on a screen of the usual
  // height; the screen moves it to its own.
  spec.followsBottom = style.followsBottom;
  // Screen::open adds the difference in height later; fitting to the real height here would count
  // that difference twice.
  if (style.followsBottom) screenRows = kScreenRows;
  if (spec.bottom > screenRows - 1) {
    const int shift = spec.bottom - (screenRows - 1);
    spec.top = std::max(spec.top - shift, 0);
    spec.bottom -= shift;
  }
  spec.title = m_title;
  spec.scrollMarker = style.scrollMarker;
  // The window holds the names in view only; the list view draws them.
  spec.contentRows = visibleLines();
  spec.contentCols = width();
  spec.colours = style.colours;
  return spec;
}

// The pop-up is a local object, so its window is closed by the time the caller gets the result.
PickResult PickList::run(Screen& screen, const PickListStyle& style,
                         std::optional<std::size_t> start) const {
  PickListPopup popup(screen, *this, style, start);
  for (;;) {
    if (const auto result = popup.handleKey(screen.readKey())) return *result;
  }
}

namespace {

ListViewOptions popupListOptions(const PickListStyle& style) {
  ListViewOptions options;
  options.text = style.colours.text;
  options.highlight = style.colours.fieldEdit;
  // Needed for a pop-up that opens without a start name; choose then answers Keep.
  options.mayHighlightNone = true;
  // End and Home step through the names; Up and Down leave the pop-up.
  options.keys = ListViewKeys{kKeyHome, kKeyEnd, kKeyCtrlHome, kKeyCtrlEnd, kKeyNone, kKeyNone};
  return options;
}

}  // namespace

void PickListPopup::Names::drawRow(std::size_t index, ListRow& row) const {
  row.write(0, m_list.items()[index].name);
}

// The view is built on m_names, so m_names has to be declared before it. If the screen refuses the
// window, m_window stays null and the view is never attached.
PickListPopup::PickListPopup(Screen& screen, const PickList& list, const PickListStyle& style,
                             std::optional<std::size_t> start)
    : m_screen(screen), m_names(list), m_view(m_names, popupListOptions(style)) {
  m_window = screen.open(list.popupSpec(style, screen.rows()));
  if (m_window != nullptr) {
    m_view.attach(*m_window);
    m_window->hideCursor();
  }
  // Highlighted once the view knows its height: a name past the first page
  // is scrolled into view as End would bring it, on the bottom line.
  if (start && list.size() > 0) m_view.select(std::min(*start, list.size() - 1));
}

// The view lets go of the window first, because Screen::close destroys it.
PickListPopup::~PickListPopup() {
  m_view.detach();
  if (m_window != nullptr) m_screen.close(*m_window);
}

bool PickListPopup::moved(bool done) {
  if (!done) m_screen.beep();
  return done;
}

bool PickListPopup::highlight(std::size_t index) {
  return m_view.select(index);
}

bool PickListPopup::next() {
  return moved(m_view.next());
}

bool PickListPopup::previous() {
  return moved(m_view.previous());
}

bool PickListPopup::pageDown() {
  return moved(m_view.pageDown());
}

bool PickListPopup::pageUp() {
  return moved(m_view.pageUp());
}

// The table is static, so the returned span stays valid after the call. The four moving keys share
// step because the view tells them apart itself; they must match the keys set in popupListOptions.
std::span<const PickListPopup::Keys> PickListPopup::keyTable() {
  using P = PickListPopup;
  static constexpr std::array kTable{
      Keys{.key = kKeyEnd, .command = "Next selection", .move = &P::step},
      Keys{.key = kKeyHome, .command = "Previous selection", .move = &P::step},
      Keys{.key = kKeyCtrlEnd, .command = "A page of selections down", .move = &P::step},
      Keys{.key = kKeyCtrlHome, .command = "A page of selections up", .move = &P::step},
      Keys{.key = kKeyEnter, .command = "Accept current selection", .move = &P::choose},
      Keys{.key = kKeyUp, .command = "Leave to the previous field", .move = &P::leave},
      Keys{.key = kKeyDown, .command = "Leave to the next field", .move = &P::leave},
      Keys{.key = kKeyEsc, .command = "Cancel", .move = &P::cancel},
  };
  return kTable;
}

// End and Home step through the names, Ctrl-End and Ctrl-Home a page at a
// time; a step past either end beeps.
std::optional<PickResult> PickListPopup::step(Key key) {
  if (m_view.handleKey(key) == ListKey::AtEnd) m_screen.beep();
  return std::nullopt;
}

// With no name highlighted Enter keeps the value as it is.
std::optional<PickResult> PickListPopup::choose(Key key) {
  const std::optional<std::size_t> index = highlighted();
  return PickResult{index ? PickResult::Kind::Chosen : PickResult::Kind::Keep, index, key};
}

std::optional<PickResult> PickListPopup::leave(Key key) {
  return PickResult{PickResult::Kind::Leave, highlighted(), key};
}

std::optional<PickResult> PickListPopup::cancel(Key key) {
  return PickResult{PickResult::Kind::Cancel, highlighted(), key};
}

// The table is asked first, so a key listed there is never reported as Type or Other.
std::optional<PickResult> PickListPopup::handleKey(Key key) {
  if (const Keys* row = MoveOf(keyTable(), key)) return (this->*(row->move))(key);
  using Kind = PickResult::Kind;
  if (isPrintable(key)) return PickResult{Kind::Type, highlighted(), key};
  return PickResult{Kind::Other, highlighted(), key};
}

}  // namespace rvx
