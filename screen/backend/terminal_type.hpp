// What a terminal type can do, read from its terminal description without
// taking the terminal: nothing is written to it.
#pragma once

#include <string>

namespace rvx {

enum class TerminalType {
  Unknown,         // no description of that type
  CannotAddress,   // cannot move the cursor to any row and column ("dumb")
  Addressable,
};

TerminalType DescribeTerminalType(const std::string& term);

}  // namespace rvx
