// PickOne lists of the register fields: the title of a field's pop-up, and
// the placeholder test of the binary entry.
#pragma once

#include <string_view>

#include "device/model.hpp"

namespace rvx {

inline constexpr std::string_view kPickOneTitle = "Pick One";

// The title of a field's pop-up: "Pick One", or none for a read-only field
// (nothing can be picked there).
std::string_view PickOneTitle(const Field& field);

// True when `text` is the code of one of the field's placeholders ("< Data >").
bool IsPlaceholderCode(const Field& field, std::string_view text);

}  // namespace rvx
