// The closing step of a set-up: switching on what the earlier routines
// prepared but left off, in a fixed order; and the time slot assigner, which
// this device does not have.
#include <array>
#include <string_view>

#include "wizard/routines/routines.hpp"
#include "wizard/routines/steps.hpp"

namespace rvx {
namespace {

// An interrupt source: its enable bit and the pending bit that is cleared with it.
struct InterruptSource {
  std::string_view enableBit;
  std::string_view pendingBit;
  std::string_view note;
};

constexpr std::array<InterruptSource, 6> kSources{{
    {"TxDataIE", "TxDataIP", "the Transmit Data interrupts"},
    {"TxStatusIE", "TxStatusIP", "the Transmit Status interrupts"},
    {"RxDataIE", "RxDataIP", "the Receive Data interrupts"},
    {"RxStatusIE", "RxStatusIP", "the Receive Status interrupts"},
    {"IO_StatusIE", "IO_StatusIP", "the I/O Status interrupts"},
    {"DeviceStatusIE", "DeviceStatusIP", "the Device Status interrupts"},
}};

// Turns on the receiver or the transmitter. With modem control the pin decides:
// an input pin lets the user choose between enabling now and enabling on the
// modem signal; an output pin leaves the enable field alone.
// True when the user left with Esc.
bool enableDirection(Dialogue& d, std::string_view enableField, bool pinIsInput,
                     std::string_view question, std::string_view note) {
  if (variableIs(d, var::ModemControl, "Yes")) {
    if (pinIsInput) return askField(d, enableField, question);
    return false;
  }
  setField(d, enableField, "Enable", note);
  return false;
}

}  // namespace

int enablesRoutine(Dialogue& d) {
  for (int v : {var::Protocol, var::BaudRate, var::TxMethod, var::RxMethod}) {
    if (variableUndefined(d, v)) {
      d.stepNote(
          "Set the other main variables (Protocol, BaudRate, TxMethod, RxMethod) before setting "
          "the \"Enable\" bits!");
      return kAbandoned;
    }
  }
  const FunctionState& state = d.state();
  if (state.brg0Programmed) setField(d, "BRG0_Enable", "Yes", "Enable Baud Rate Generator");
  if (state.brg1Programmed) setField(d, "BRG1_Enable", "Yes", "Enable Baud Rate Generator");
  if (variableIs(d, var::UseDPLL, "Yes")) {
    setField(d, "DPLL_SyncCmd", "ReSync", "Reset synchronization of the DPLL");
  }
  setField(d, "ChannelCommand", "RxTxFIFO_Purge",
           "Purge the FIFOs - if any Status Block is enabled, this command prepares the device to "
           "receive the Status Block");

  if (!variableIs(d, var::RxMethod, "Disabled")) {
    setField(d, "RxCommand", "SelectFilLevel",
             "Select access to the receive FIFO fill level in the upper byte of RICR");
    const bool dcdInput =
        fieldIs(d, "DCD_PinControl", "DCD_Input") || fieldIs(d, "DCD_PinControl", "DCD_SYNC_Input");
    if (enableDirection(d, "RxEnable", dcdInput,
                        "Enable the Receiver (now or as soon as DCD is asserted)",
                        "Enable the Receiver")) {
      return kAbandoned;
    }
  }
  if (!variableIs(d, var::TxMethod, "Disabled")) {
    setField(d, "TxCommand", "SelectFilLevel",
             "Select access to the transmit FIFO fill level in the upper byte of TICR");
    const bool ctsInput =
        fieldIs(d, "CTS_PinControl", "CTS_Input") || fieldIs(d, "CTS_PinControl", "CTS_Input_");
    if (enableDirection(d, "TxEnable", ctsInput,
                        "Enable the Transmitter (now or as soon as CTS is asserted)",
                        "Enable the Transmitter")) {
      return kAbandoned;
    }
  }

  // The pending and under-service bits of exactly the enabled sources are
  // cleared in one command set; the master enable follows in the next one, so
  // no stale request fires when interrupts come on.
  bool anyEnabled = false;
  for (const InterruptSource& s : kSources)
    anyEnabled = anyEnabled || fieldIs(d, s.enableBit, "Yes");
  if (state.interruptsAsked && anyEnabled) {
    setField(d, "IP_Command", "ResetIP_IUS",
             "Reset Interrupt Pending (IP) and Interrupt Under Service (IUS) bits for...");
    for (const InterruptSource& s : kSources) {
      if (fieldIs(d, s.enableBit, "Yes")) setField(d, s.pendingBit, "Yes", s.note);
    }
    d.applyCommands();
    setField(d, "MasterIntEnable", "Yes", "Set the Master Interrupt Enable bit");
  }

  if (variableIs(d, var::RxMethod, "DMA")) {
    setField(d, "RxREQ_PinControl", "RxRequstOutput", "Enable Receive DMA requests");
  }
  if (variableIs(d, var::TxMethod, "DMA")) {
    setField(d, "TxREQ_PinControl", "TxRequstOutput", "Enable Transmit DMA requests");
  }
  d.applyCommands();
  return kDone;
}

int tsaRoutine(Dialogue& d) {
  d.stepNote("The Time Slot Assigner is not available in the KPX device; choose the DKPX or RKPX");
  return kDone;
}

}  // namespace rvx
