/*
 * Turns entry text into the 32-bit value to store for a variable. EntryValue first turns away text
 * starting with '<', then hands numeric variables to parseNumber and the others to matchChoice.
 * Unreadable text becomes kUndefined, so an empty result from EntryValue means only that the entry
 * was refused.
 */
#include "wizard/variable_entry.hpp"

namespace rvx {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::optional<std::uint32_t> parseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i == text.size()) return std::nullopt;
  std::uint64_t base = 10;
  std::uint64_t unit = 1000;
  // Skipping the zero loses nothing: "0" still yields 0, and "010" is read as decimal 10, not
  // octal.
  if (text[i] == '0') {
    ++i;
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
      base = 16;
      unit = 1024;
      ++i;
      if (i == text.size() || isBlank(text[i])) return std::nullopt;
    }
  }
  // Kept in 64 bits and checked at every step: a number too large for the
  // variable is refused rather than wrapped to another rate.
  constexpr std::uint64_t kLargest = 0xFFFFFFFF;
  std::uint64_t value = 0;
  while (i < text.size() && !isBlank(text[i])) {
    const char c = text[i++];
    if (c == 'K' || c == 'k') {
      value *= unit;
      if (value > kLargest) return std::nullopt;
      break;
    }
    if (c == 'M' || c == 'm') {
      // The value is below 2^32 and the multiplier at most 2^20, so the product cannot wrap 64
      // bits before the check.
      value *= unit * unit;
      if (value > kLargest) return std::nullopt;
      break;
    }
    std::uint64_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint64_t>(c - '0');
    } else if (c >= 'A' && c <= 'Z') {
      digit = static_cast<std::uint64_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'z') {
      digit = static_cast<std::uint64_t>(c - 'a' + 10);
    } else {
      return std::nullopt;
    }
    // Letters map to 10 through 35 whatever the base, and this test refuses those that do not
    // belong: "1F" fails in decimal, while "0x1F" gives 31.
    if (digit >= base) return std::nullopt;
    value = value * base + digit;
    if (value > kLargest) return std::nullopt;
  }
  // Only blanks may follow the number or its suffix, so "64K " passes and "64KB" does not.
  while (i < text.size()) {
    if (!isBlank(text[i++])) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::uint32_t matchChoice(const InitVariableInfo& variable, std::string_view text) {
  for (std::size_t k = 0; k < variable.choices.size(); ++k) {
    const std::string_view name = variable.choices[k];
    if (!text.starts_with(name)) continue;
    // A bare prefix is not enough: with a choice "AB", the text "ABC" does not match here and the
    // search goes on to later names.
    if (text.size() == name.size() || isBlank(text[name.size()])) {
      return static_cast<std::uint32_t>(k);
    }
  }
  return kUndefined;
}

std::optional<std::uint32_t> EntryValue(const InitVariableInfo& variable, std::string_view text) {
  if (!text.empty() && text.front() == '<') return std::nullopt;
  if (variable.numeric) return parseNumber(text).value_or(kUndefined);
  return matchChoice(variable, text);
}

}  // namespace rvx
