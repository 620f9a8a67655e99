#include "wizard/routines/routines.hpp"

namespace rvx {
namespace {

// One entry per variable, in table order; null where a variable has no
// routine of its own (it only holds a value that another routine asks for).
constexpr VariableRoutine kRoutines[kInitVariableCount] = {
    configurationRoutine,  // Configuration
    interface8Routine,     // Interface8
    interface16Routine,    // Interface16
    processorRoutine,      // Processor
    intAckPinRoutine,      // IntAckPin
    protocolRoutine,       // Protocol
    modemControlRoutine,   // ModemControl
    baudRateRoutine,       // BaudRate
    nullptr,               // ExtClockRate
    nullptr,               // ExtClockPin
    nullptr,               // ThisBaudRateFor
    nullptr,               // UseDPLL
    nullptr,               // DPLL_X
    nullptr,               // Async_X
    nullptr,               // CTR_X
    nullptr,               // BRG_X
    txMethodRoutine,       // TxMethod
    nullptr,               // StatusIntEnable
    rxMethodRoutine,       // RxMethod
    tsaRoutine,            // TSA
    enablesRoutine,        // Enables
};

}  // namespace

VariableRoutine RoutineOf(int variable) {
  if (variable < 0 || variable >= kInitVariableCount) return nullptr;
  return kRoutines[variable];
}

}  // namespace rvx
