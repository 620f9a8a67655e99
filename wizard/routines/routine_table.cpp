#include "wizard/routines/routines.hpp"

namespace rvx {
namespace {

// One entry per variable, in table order; null where a variable has no
// routine of its own (it only holds a value that another routine asks for).
constexpr VariableRoutine kRoutines[kInitVariableCount] = {
    ConfigurationRoutine,  // Configuration
    Interface8Routine,     // Interface8
    Interface16Routine,    // Interface16
    ProcessorRoutine,      // Processor
    IntAckPinRoutine,      // IntAckPin
    ProtocolRoutine,       // Protocol
    ModemControlRoutine,   // ModemControl
    BaudRateRoutine,       // BaudRate
    nullptr,               // ExtClockRate
    nullptr,               // ExtClockPin
    nullptr,               // ThisBaudRateFor
    nullptr,               // UseDPLL
    nullptr,               // DPLL_X
    nullptr,               // Async_X
    nullptr,               // CTR_X
    nullptr,               // BRG_X
    TxMethodRoutine,       // TxMethod
    nullptr,               // StatusIntEnable
    RxMethodRoutine,       // RxMethod
    TsaRoutine,            // TSA
    EnablesRoutine,        // Enables
};

}  // namespace

VariableRoutine RoutineOf(int variable) {
  if (variable < 0 || variable >= kInitVariableCount) return nullptr;
  return kRoutines[variable];
}

}  // namespace rvx
