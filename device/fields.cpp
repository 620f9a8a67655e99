// Field arithmetic and the text forms of values (binary digits in field lines,
// hexadecimal digits in register lines).
#include <array>

#include "device/model.hpp"

namespace rvx {

std::string_view AccessText(Access access) {
  static constexpr std::array<std::string_view, 6> kTexts = {"", "RO", "WO", "RW", "WOC", "RWC"};
  const auto index = static_cast<std::size_t>(access);
  return index < kTexts.size() ? kTexts[index] : std::string_view{};
}

std::string ToBinaryText(std::uint16_t value, int n) {
  std::string text;
  for (int bit = n - 1; bit >= 0; --bit) {
    text += (bit < 16 && ((value >> bit) & 1u) != 0) ? '1' : '0';
  }
  return text;
}

std::uint16_t FromBinaryText(std::string_view text) {
  // No validation: callers let only '0' and '1' through.
  std::uint16_t value = 0;
  for (char c : text) value = static_cast<std::uint16_t>(2 * value + (c - '0'));
  return value;
}

std::string ToHexText(std::uint16_t value, int n) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text;
  for (int digit = n - 1; digit >= 0; --digit) {
    text += digit < 4 ? kDigits[(value >> (4 * digit)) & 0xFu] : '0';
  }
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
  for (const NamedValue& v : field.choices) {
    if (!v.isPlaceholder() && v.code == code) return v.name;
  }
  return std::nullopt;
}

}  // namespace rvx
