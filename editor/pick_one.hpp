// PickOne lists: the header from which a pop-up takes its place, size and
// title, and the pop-up's rectangle on the screen.
#pragma once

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
