#include "wizard/routines/routines.hpp"

namespace rvx {
namespace {

// One entry per variable, in table order; null where a variable has no
// routine of its own (it only holds a value that another routine asks for).
constexpr VariableRoutine kRoutines[kInitVariableCount] = {
    nullptr,          // Configuration
    nullptr,          // Interface8
    nullptr,          // Interface16
    nullptr,          // Processor
    nullptr,          // IntAckPin
    ProtocolRoutine,  // Protocol
    nullptr,          // ModemControl
    BaudRateRoutine,  // BaudRate
    nullptr,          // ExtClockRate
    nullptr,          // ExtClockPin
    nullptr,          // ThisBaudRateFor
    nullptr,          // UseDPLL
    nullptr,          // DPLL_X
    nullptr,          // Async_X
    nullptr,          // CTR_X
    nullptr,          // BRG_X
    nullptr,          // TxMethod
    nullptr,          // StatusIntEnable
    nullptr,          // RxMethod
    nullptr,          // TSA
    nullptr,          // Enables
};

}  // namespace

VariableRoutine RoutineOf(int variable) {
  if (variable < 0 || variable >= kInitVariableCount) return nullptr;
  return kRoutines[variable];
}

}  // namespace rvx
