// The interactive program needs a terminal it can draw on: standard input
// and output both terminals, and a terminal type that can address the
// cursor. Anything else is refused before anything is drawn, with one line
// on standard error.
#pragma once

#include <optional>
#include <string>

#include "screen/backend/terminal.hpp"

namespace rvx {

struct TerminalFacts {
  bool inputIsTerminal;
  bool outputIsTerminal;
  const char* term;  // $TERM, null when not set
  // What the terminal type's description says; nothing while it is not read.
  std::optional<TerminalType> type;
};

// The facts of this process that need no terminal description: the type is
// read once, as the terminal is taken (TerminalTypeError).
TerminalFacts CurrentTerminalFacts();

// The line to print (without "\n") when the program cannot start on such a
// terminal, or nullopt.
std::optional<std::string> TerminalRefusal(const TerminalFacts& facts);

}  // namespace rvx
