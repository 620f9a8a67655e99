// The batch command `rvx diff A B`: two register states compared field by
// field, each a code sequence file (its state at the end) or a register dump,
// for two firmware builds, two boards, or a board against a sequence.
#pragma once

#include <istream>
#include <ostream>

namespace rvx {

// `argv[0]` is "diff". One of A and B may be "-", read from `in`. Returns
// the exit status as diff(1) does: 0 the same, 1 they differ, 2 trouble.
int RunDiff(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace rvx
