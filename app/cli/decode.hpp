// The batch command `rvx decode [--rx-level N] [--tx-level N] [REG=VALUE ...]`:
// register words read from a board shown as the Register Detail window shows
// them, with the field rules applied to those words.
#pragma once

#include <istream>
#include <ostream>

namespace rvx {

// `argv[0]` is "decode". Without REG=VALUE arguments the pairs are read from
// `in`, one per line. Returns the exit status: 0 done, 1 `in` could not be
// read, 2 a usage error or a bad pair (each named on `err`).
int RunDecode(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace rvx
