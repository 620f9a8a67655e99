// The implementation routines of the initialization variables, each written
// as a straight sequence of dialogue steps. A routine that cannot go on (Esc at
// a question, a prerequisite not met) throws Abandoned from the step; the
// implement driver then undoes the whole implementation.
#pragma once

#include "wizard/dialogue.hpp"

namespace rvx {

// Bus interface and processor.
void ConfigurationRoutine(Dialogue& dialogue);
void Interface8Routine(Dialogue& dialogue);
void Interface16Routine(Dialogue& dialogue);
void ProcessorRoutine(Dialogue& dialogue);
void IntAckPinRoutine(Dialogue& dialogue);
void ModemControlRoutine(Dialogue& dialogue);

// Protocol, and the clock and baud-rate plan.
void ProtocolRoutine(Dialogue& dialogue);
void BaudRateRoutine(Dialogue& dialogue);

// Transmit and receive methods.
void TxMethodRoutine(Dialogue& dialogue);
void RxMethodRoutine(Dialogue& dialogue);

// Enables and the time slot assigner.
void EnablesRoutine(Dialogue& dialogue);
void TsaRoutine(Dialogue& dialogue);

}  // namespace rvx
