#include "editor/pick_one.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace rvx {

std::string FormatPickHeader(int row, int column, int lines, std::string_view title) {
  std::string header =
      std::to_string(row) + ' ' + std::to_string(column) + ' ' + std::to_string(lines) + ' ';
  header += title;
  return header;
}

std::optional<PickHeader> ParsePickHeader(std::string_view header) {
  PickHeader result;
  int* numbers[] = {&result.row, &result.column, &result.lines};
  std::size_t at = 0;
  for (int* number : numbers) {
    while (at < header.size() && header[at] == ' ') ++at;
    const char* first = header.data() + at;
    const char* last = header.data() + header.size();
    auto [end, error] = std::from_chars(first, last, *number);
    if (error != std::errc{}) return std::nullopt;
    at = static_cast<std::size_t>(end - header.data());
  }
  while (at < header.size() && !std::isalpha(static_cast<unsigned char>(header[at]))) ++at;
  result.title = std::string(header.substr(at));
  return result;
}

std::string FieldPickHeader(const Field& field) {
  return FormatPickHeader(15, 0, 7, field.access == Access::RO ? "" : "Pick One");
}

PopupRect PlacePopup(const PickHeader& header, std::span<const std::string_view> names) {
  std::size_t width = header.title.size();
  for (std::string_view name : names) width = std::max(width, name.size());
  PopupRect rect;
  rect.width = static_cast<int>(width);
  rect.visibleLines = std::min(static_cast<int>(names.size()), header.lines);
  rect.top = header.row;
  rect.left = header.column;
  rect.bottom = rect.top + rect.visibleLines + 1;
  rect.right = rect.left + rect.width + 1;
  if (rect.right > 79) {
    rect.left -= rect.right - 79;
    rect.right = 79;
  }
  if (rect.bottom > 24) {
    rect.top -= rect.bottom - 24;
    rect.bottom = 24;
  }
  return rect;
}

bool IsPlaceholderCode(const Field& field, std::string_view text) {
  return std::any_of(field.choices.begin(), field.choices.end(), [&](const NamedValue& value) {
    return value.isPlaceholder() && value.code == text;
  });
}

}  // namespace rvx
