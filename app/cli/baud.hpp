// The batch command `rvx baud RATE CLOCK [options]`: the clock and baud-rate
// planner without a screen, to see which dividers a rate gets and how far off
// it comes before programming it.
#pragma once

#include <ostream>

namespace rvx {

// `argv[0]` is "baud". Prints the plan as "Name: value" lines on `out` and
// returns 0; 1 when no combination of dividers is slow enough (message on
// `err`); 2 for a usage error (message and synopsis on `err`).
int RunBaud(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace rvx
