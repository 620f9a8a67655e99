// The implementation routines of the initialization variables, each written
// as a sequence of dialogue steps. A routine returns 1 when the implementation
// is abandoned and 0 when it is done.
#pragma once

#include "wizard/dialogue.hpp"

namespace rvx {

int ProtocolRoutine(Dialogue& dialogue);
int BaudRateRoutine(Dialogue& dialogue);

}  // namespace rvx
