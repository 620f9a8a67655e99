/*
 * Builds FatalStop values with the final text and exit status 1; FatalWindowError throws one.
 */
#include "shell/fatal.hpp"

namespace rvx {

FatalStop TerminalError(const std::string& text) {
  return FatalStop("\nTERMINAL ERROR: " + text + "\n", 1);
}

void FatalWindowError(const std::string& windowName) {
  throw TerminalError("Unable to open " + windowName + "\r\n");
}

}  // namespace rvx
