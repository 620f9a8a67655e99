#include "editor/pick_one.hpp"

#include <algorithm>

namespace rvx {

std::string FormatPickHeader(int row, int column, int lines, std::string_view title) {
  std::string header =
      std::to_string(row) + ' ' + std::to_string(column) + ' ' + std::to_string(lines) + ' ';
  header += title;
  return header;
}

std::string FieldPickHeader(const Field& field) {
  return FormatPickHeader(15, 0, 7, field.access == Access::RO ? "" : "Pick One");
}

bool IsPlaceholderCode(const Field& field, std::string_view text) {
  return std::any_of(field.choices.begin(), field.choices.end(), [&](const NamedValue& value) {
    return value.isPlaceholder() && value.code == text;
  });
}

}  // namespace rvx
