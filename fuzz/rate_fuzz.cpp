// The number reader of rates and other numeric variables (the Initialization
// window, `rvx baud`) against a plain reading of its rules.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_checks.hpp"
#include "wizard/variable_entry.hpp"

namespace {

// The rules: one word between blanks or tabs; "0x" or "0X" first makes it
// hexadecimal (and must be followed by something), the word may end in K or
// M (either case), which multiplies by 1000 and 1000000, or 1024 and 1048576
// in hexadecimal; every other character is a digit of the base, letters
// counting from 10 for 'A' or 'a'. A value above 32 bits is refused. No
// digit at all before the suffix counts as 0.
std::optional<std::uint32_t> ReferenceNumber(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view word = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  if (word.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  std::uint64_t base = 10;
  std::uint64_t unit = 1000;
  if (word.size() >= 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    unit = 1024;
    word.remove_prefix(2);
    if (word.empty()) return std::nullopt;
  }
  std::uint64_t scale = 1;
  if (word.ends_with('K') || word.ends_with('k')) scale = unit;
  if (word.ends_with('M') || word.ends_with('m')) scale = unit * unit;
  if (scale != 1) word.remove_suffix(1);
  constexpr std::uint64_t kLargest = 0xFFFFFFFF;
  std::uint64_t value = 0;
  for (const char c : word) {
    std::uint64_t digit = 99;
    if (c >= '0' && c <= '9') digit = static_cast<std::uint64_t>(c - '0');
    if (c >= 'A' && c <= 'Z') digit = static_cast<std::uint64_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'z') digit = static_cast<std::uint64_t>(c - 'a' + 10);
    if (digit >= base) return std::nullopt;
    // Past 32 bits the value only grows: keep it just above.
    value = std::min(value * base + digit, kLargest + 1);
  }
  if (value * scale > kLargest) return std::nullopt;
  return static_cast<std::uint32_t>(value * scale);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::uint32_t> read = rvx::parseNumber(text);
  const std::optional<std::uint32_t> expected = ReferenceNumber(text);
  if (read != expected) {
    const auto shown = [](const std::optional<std::uint32_t>& v) {
      return v ? std::to_string(*v) : std::string("refused");
    };
    rvx::fuzz::Fail("parseNumber differs from the rules",
                    std::string(text) + "\nread: " + shown(read) + ", rules: " + shown(expected));
  }
  return 0;
}
