// The batch command `rvx show SEQUENCE [--values]`: a code sequence file as
// the Code Sequence window lists it, for reading in a review or `git diff`.
#pragma once

#include <ostream>

namespace rvx {

// `argv[0]` is "show". Returns the exit status: 0 done, 1 the file could not
// be read or is not a valid code sequence file ("rvx: FILE: message" on
// `err`), 2 a usage error.
int RunShow(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace rvx
