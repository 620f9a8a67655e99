#include "screen/backend/terminal_type.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace rvx {

TerminalType DescribeTerminalType(const std::string& term) {
  // Loaded into a description of its own, then given back, so that the
  // terminal is neither touched nor left set up.
  TERMINAL* const previous = cur_term;
  int status = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) {
    set_curterm(previous);
    return TerminalType::Unknown;
  }
  const char* const address = tigetstr("cup");
  const bool can = address != nullptr && address != reinterpret_cast<char*>(-1) && *address != 0;
  del_curterm(set_curterm(previous));
  return can ? TerminalType::Addressable : TerminalType::CannotAddress;
}

}  // namespace rvx
