// The implementation routines of the initialization variables, each written
// as a sequence of dialogue steps. A routine returns kAbandoned when the
// implementation is abandoned and kDone when it is done.
#pragma once

#include "wizard/dialogue.hpp"

namespace rvx {

// Bus interface and processor.
int ConfigurationRoutine(Dialogue& dialogue);
int Interface8Routine(Dialogue& dialogue);
int Interface16Routine(Dialogue& dialogue);
int ProcessorRoutine(Dialogue& dialogue);
int IntAckPinRoutine(Dialogue& dialogue);
int ModemControlRoutine(Dialogue& dialogue);

// Protocol, and the clock and baud-rate plan.
int ProtocolRoutine(Dialogue& dialogue);
int BaudRateRoutine(Dialogue& dialogue);

// Transmit and receive methods.
int TxMethodRoutine(Dialogue& dialogue);
int RxMethodRoutine(Dialogue& dialogue);

// Enables and the time slot assigner.
int EnablesRoutine(Dialogue& dialogue);
int TsaRoutine(Dialogue& dialogue);

}  // namespace rvx
