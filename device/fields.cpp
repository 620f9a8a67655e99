// Field arithmetic and the text forms of values (binary digits in field lines,
// hexadecimal digits in register lines).
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "device/model.hpp"

namespace rvx {

std::string_view AccessText(Access access) {
  static constexpr std::array<std::string_view, 6> kTexts = {"", "RO", "WO", "RW", "WOC", "RWC"};
  const auto index = static_cast<std::size_t>(access);
  return index < kTexts.size() ? kTexts[index] : std::string_view{};
}

void AssignBinaryText(std::string& text, std::uint16_t value, int n) {
  text.resize(static_cast<std::size_t>(std::max(n, 0)));
  for (int bit = n - 1, i = 0; bit >= 0; --bit, ++i) {
    text[static_cast<std::size_t>(i)] = (bit < 16 && ((value >> bit) & 1u) != 0) ? '1' : '0';
  }
}

std::string ToBinaryText(std::uint16_t value, int n) {
  std::string text;
  AssignBinaryText(text, value, n);
  return text;
}

std::uint16_t FromBinaryText(std::string_view text) {
  // No validation: callers let only '0' and '1' through.
  std::uint16_t value = 0;
  for (char c : text) value = static_cast<std::uint16_t>(2 * value + (c - '0'));
  return value;
}

void AssignHexText(std::string& text, std::uint16_t value, int n) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  text.resize(static_cast<std::size_t>(std::max(n, 0)));
  for (int digit = n - 1, i = 0; digit >= 0; --digit, ++i) {
    text[static_cast<std::size_t>(i)] = digit < 4 ? kDigits[(value >> (4 * digit)) & 0xFu] : '0';
  }
}

std::string ToHexText(std::uint16_t value, int n) {
  std::string text;
  AssignHexText(text, value, n);
  return text;
}

std::optional<std::uint16_t> FromHexText(std::string_view text) {
  std::uint16_t value = 0;
  for (const char c : text) {
    const unsigned digit = HexDigitValue(c);
    if (digit > 15) return std::nullopt;
    value = static_cast<std::uint16_t>(value * 16 + digit);
  }
  return value;
}

std::optional<std::string_view> ValueName(const Field& field, std::string_view code) {
  // The codes ascend in list order, each of the field's width, a numeric
  // field's placeholder after them. A code's place in the list is thus at
  // most its value, and at least its value less the number of codes the
  // list leaves out: it is looked for in that stretch, by halving it.
  if (code.size() != field.width) return std::nullopt;
  std::size_t value = 0;
  for (const char digit : code) {
    if (digit != '0' && digit != '1') return std::nullopt;
    value = 2 * value + static_cast<std::size_t>(digit - '0');
  }
  const std::span<const NamedValue> choices = field.choices;
  const std::size_t count =
      choices.size() - (!choices.empty() && choices.back().isPlaceholder() ? 1 : 0);
  const std::size_t missing = (std::size_t{1} << field.width) - count;
  std::size_t first = value > missing ? value - missing : 0;
  std::size_t last = std::min(value + 1, count);  // past the stretch
  while (first < last) {
    const std::size_t middle = first + (last - first) / 2;
    const std::string_view at = choices[middle].code;
    // Codes of one width are ordered by their first differing digit.
    std::size_t i = 0;
    while (i < code.size() && at[i] == code[i]) ++i;
    if (i == code.size()) return choices[middle].name;
    if (at[i] < code[i]) {
      first = middle + 1;
    } else {
      last = middle;
    }
  }
  return std::nullopt;
}

}  // namespace rvx
