// The implementation routines of the initialization variables. Each runs on a
// Dialogue and returns 1 when abandoned, 0 when done.
#pragma once

#include "wizard/dialogue.hpp"

namespace rvx::routines {

// Bus interface and processor.
int configurationRoutine(Dialogue& dialogue);
int interface8Routine(Dialogue& dialogue);
int interface16Routine(Dialogue& dialogue);
int processorRoutine(Dialogue& dialogue);
int intAckPinRoutine(Dialogue& dialogue);
int modemControlRoutine(Dialogue& dialogue);

// Transmit and receive methods.
int txMethodRoutine(Dialogue& dialogue);
int rxMethodRoutine(Dialogue& dialogue);

// Enables and the time slot assigner.
int enablesRoutine(Dialogue& dialogue);
int tsaRoutine(Dialogue& dialogue);

}  // namespace rvx::routines
