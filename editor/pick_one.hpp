// PickOne lists: the header from which a pop-up takes its place, size and
// title, and the pop-up's rectangle on the screen.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/model.hpp"

namespace rvx {

// What a list header says: the pop-up's top row, left column, at most how many
// lines it shows, and its title.
struct PickHeader {
  int row = 0;
  int column = 0;
  int lines = 0;
  std::string title;
};

// "%d %d %d %s" of the four values, as the list's header buffer holds it.
std::string FormatPickHeader(int row, int column, int lines, std::string_view title);
// Reads a header back: three numbers, then the title from its first letter.
std::optional<PickHeader> ParsePickHeader(std::string_view header);

// The header of a field's list: row 15, column 0, 7 lines, "Pick One", or no
// title for a read-only field.
std::string FieldPickHeader(const Field& field);

// Outer rectangle of a pop-up (double border included), inclusive.
struct PopupRect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  int visibleLines = 0;  // names shown at once
  int width = 0;         // inner width
};

// A pop-up of `names` under `header`: as wide as the longest name or the title,
// at most header.lines names high, moved left or up to stay on an 80 x 25 screen.
PopupRect PlacePopup(const PickHeader& header, std::span<const std::string_view> names);

// True when `text` is the code of one of the field's placeholders ("< Data >").
bool IsPlaceholderCode(const Field& field, std::string_view text);

}  // namespace rvx

namespace rvx {

// The highlight of an open pop-up and which names are in view.
class PopupCursor {
 public:
  PopupCursor(int count, int visibleLines) : m_count(count), m_visible(visibleLines) {}

  // Each returns false (the caller beeps) when the highlight cannot move.
  bool next() { return moveTo(m_highlight + 1, m_highlight + 1 < m_count); }
  bool previous() { return moveTo(m_highlight - 1, m_highlight > 0); }
  bool pageDown() {
    return moveTo(std::min(m_count - 1, m_highlight + m_visible), m_highlight + 1 < m_count);
  }
  bool pageUp() { return moveTo(std::max(0, m_highlight - m_visible), m_highlight > 0); }

  int highlight() const { return m_highlight; }
  int firstVisible() const { return m_first; }

 private:
  bool moveTo(int target, bool possible) {
    if (!possible) return false;
    m_highlight = target;
    if (m_highlight < m_first) m_first = m_highlight;
    if (m_highlight >= m_first + m_visible) m_first = m_highlight - m_visible + 1;
    return true;
  }

  int m_count;
  int m_visible;
  int m_highlight = 0;
  int m_first = 0;
};

}  // namespace rvx
