// The batch commands' standard input, output and error streams. They are
// made when first asked for, so that the interactive program, which uses
// none of them, does not set up the C++ streams as it starts.
#pragma once

#include <istream>
#include <ostream>

namespace rvx {

std::istream& StandardInput();
std::ostream& StandardOutput();
std::ostream& StandardError();

}  // namespace rvx
