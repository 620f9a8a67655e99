/*
 * Builds the terminal-error stop as an exception and throws it for a window that cannot be opened.
 */
#include "app/shell/fatal.hpp"

namespace rvx {

FatalStop TerminalErrorStop(const std::string& text) {
  return FatalStop("\nTERMINAL ERROR: " + text + "\n", 1);
}

void FatalWindowError(const std::string& windowName) {
  throw TerminalErrorStop("Unable to open " + windowName + "\r\n");
}

}  // namespace rvx
