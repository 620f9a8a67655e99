// The implementation routines of the initialization variables, each written
// as a sequence of dialogue steps. A routine returns 1 when the implementation
// is abandoned and 0 when it is done.
#pragma once

#include "wizard/dialogue.hpp"

namespace rvx {

// Bus interface and processor.
int configurationRoutine(Dialogue& dialogue);
int interface8Routine(Dialogue& dialogue);
int interface16Routine(Dialogue& dialogue);
int processorRoutine(Dialogue& dialogue);
int intAckPinRoutine(Dialogue& dialogue);
int modemControlRoutine(Dialogue& dialogue);

// Protocol set-up, clock and baud-rate planning.
int protocolRoutine(Dialogue& dialogue);
int baudRateRoutine(Dialogue& dialogue);

// Transmit and receive methods.
int txMethodRoutine(Dialogue& dialogue);
int rxMethodRoutine(Dialogue& dialogue);

// Enables and the time slot assigner.
int enablesRoutine(Dialogue& dialogue);
int tsaRoutine(Dialogue& dialogue);

}  // namespace rvx
