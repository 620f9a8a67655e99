// What `check` and `diff` print after their field lines: the registers left
// out and the summary line.
#pragma once

#include <bitset>
#include <ostream>
#include <string>
#include <string_view>

#include "device/comparison.hpp"

namespace rvx {

// "REG.Field", as the lines name a field.
std::string QualifiedName(const Field& field);

// "LABEL CCAR CCSR ..." for the registers in `which`; nothing when none is.
void PutRegisterList(std::ostream& out, std::string_view label,
                     const std::bitset<kRegisterCount>& which);

// "2 of 57 compared fields differ" ("1 of 57 ... differs").
std::string SummaryText(const Comparison& comparison);
// A part of the summary after it: "; 29 registers not in the dump", with
// `thing` "register" and `rest` "not in the dump"; empty for none.
std::string CountText(std::size_t count, std::string_view thing, std::string_view rest);

}  // namespace rvx
