// PickOne lists of the register fields: the header from which a pop-up takes
// its place, size and title, and the placeholder test of the binary entry.
#pragma once

#include <string>
#include <string_view>

#include "device/model.hpp"

namespace rvx {

// "%d %d %d %s" of the four values, as a list's header buffer holds it.
std::string FormatPickHeader(int row, int column, int lines, std::string_view title);

// The header of a field's list: row 15, column 0, 7 lines, "Pick One", or no
// title for a read-only field.
std::string FieldPickHeader(const Field& field);

// True when `text` is the code of one of the field's placeholders ("< Data >").
bool IsPlaceholderCode(const Field& field, std::string_view text);

}  // namespace rvx
