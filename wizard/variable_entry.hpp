// Reading what the user typed or picked for an initialization variable.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "wizard/init_variables.hpp"

namespace rvx {

// A number in decimal, or hexadecimal after "0x", with an optional thousands
// suffix K or mega suffix M (1000 and 1000000 in decimal, 1024 and 1048576 in
// hexadecimal), blanks around it allowed: "64K" is 64000, "0x10K" 16384.
// Nothing when the text is not such a number or does not fit 32 bits.
std::optional<std::uint32_t> parseNumber(std::string_view text);

// The index of the first of the variable's names that the text begins with,
// followed by the end or a blank (case-sensitive); Undefined when none does.
std::uint32_t matchChoice(const InitVariableInfo& variable, std::string_view text);

// The value an accepted entry stores (acceptEntry): the number or the name's
// index, Undefined when the text is neither. Nothing when the entry is refused:
// a text starting with '<' (the "< Your Value >" line of a numeric list).
std::optional<std::uint32_t> EntryValue(const InitVariableInfo& variable, std::string_view text);

}  // namespace rvx
