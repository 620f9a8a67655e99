// Where the Register Summary puts each register and what it writes there.
#pragma once

#include <string>

#include "device/model.hpp"

namespace rvx {

struct SummaryCell {
  int row;
  int column;
  std::string text;  // "%-5s = %4x": CMR at 0x0606 gives "CMR   =  606"
};

// The 31 entries in register-table order: registers 0 to 15 in the first column
// (rows 4 to 19, column 21), the rest in the second (column 43).
std::array<SummaryCell, kRegisterCount> SummaryCells(const RegisterValues& values);

}  // namespace rvx
