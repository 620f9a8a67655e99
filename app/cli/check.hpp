// The batch command `rvx check SEQUENCE [DUMP]`: whether a board holds what
// a code sequence programs. The registers at the end of the sequence are
// compared with a dump of the board's registers over the RW fields that
// apply in the sequence's modes, and each field that differs is named.
#pragma once

#include <istream>
#include <ostream>

namespace rvx {

// `argv[0]` is "check". DUMP "-" or none is read from `in`. Returns the exit
// status: 0 every field compared matches, 1 a field differs, 2 a usage error
// or an input that cannot be read (each named on `err`).
int RunCheck(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace rvx
