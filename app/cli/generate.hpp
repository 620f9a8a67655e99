// The batch command `rvx generate FORMAT [SEQUENCE] -o OUTPUT [--include HEADER]`:
// the generators and the code sequence file writer without a screen, for
// regenerating driver code from a saved code sequence in a build.
#pragma once

#include <ostream>

namespace rvx {

// `argv[0]` is "generate". Returns the exit status: 0 done, 1 a file could
// not be read or written (message "rvx: FILE: message" on `err`), 2 a usage
// error (message and synopsis on `err`).
int RunGenerate(int argc, char** argv, std::ostream& out, std::ostream& err);

// The usage text, also shown by --help.
const char* UsageText();

}  // namespace rvx
