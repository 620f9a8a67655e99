/*
 * Picks a pop-up's title from the field's access type and compares entered text with the codes of
 * its placeholder values.
 */
#include "editor/pick_one.hpp"

#include <algorithm>

namespace rvx {

std::string_view PickOneTitle(const Field& field) {
  return field.access == Access::RO ? std::string_view() : kPickOneTitle;
}

// The comparison is exact, so leading zeros count; a field without choices gives false.
bool IsPlaceholderCode(const Field& field, std::string_view text) {
  return std::any_of(field.choices.begin(), field.choices.end(), [&](const NamedValue& value) {
    return value.isPlaceholder() && value.code == text;
  });
}

}  // namespace rvx
