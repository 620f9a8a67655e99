// The closing step of a set-up: switching on what the earlier routines
// prepared but left off, in a fixed order; and the time slot assigner, which
// this device does not have.
#include <array>
#include <string_view>

#include "wizard/routines/named_steps.hpp"
#include "wizard/routines/routines.hpp"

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
void enableDirection(Dialogue& d, std::string_view enableField, bool pinIsInput,
                     std::string_view question, std::string_view note) {
  if (!VariableIs(d, InitVar::ModemControl, "Yes")) {
    SetNamed(d, enableField, "Enable", note);
  } else if (pinIsInput) {
    Ask(d, enableField, question);
  }
}

}  // namespace

void EnablesRoutine(Dialogue& d) {
  for (InitVar v : {InitVar::Protocol, InitVar::BaudRate, InitVar::TxMethod, InitVar::RxMethod}) {
    if (VariableUndefined(d, v)) {
      d.abandon(
          "Set the other main variables (Protocol, BaudRate, TxMethod, RxMethod) before setting "
          "the \"Enable\" bits!");
    }
  }
  const FunctionState& state = d.state();
  if (state.brg0Programmed) SetNamed(d, "BRG0_Enable", "Yes", "Enable Baud Rate Generator");
  if (state.brg1Programmed) SetNamed(d, "BRG1_Enable", "Yes", "Enable Baud Rate Generator");
  if (VariableIs(d, InitVar::UseDPLL, "Yes")) {
    SetNamed(d, "DPLL_SyncCmd", "ReSync", "Reset synchronization of the DPLL");
  }
  SetNamed(d, "ChannelCommand", "RxTxFIFO_Purge",
           "Purge the FIFOs - if any Status Block is enabled, this command prepares the device to "
           "receive the Status Block");

  if (!VariableIs(d, InitVar::RxMethod, "Disabled")) {
    SetNamed(d, "RxCommand", "SelectFilLevel",
             "Select access to the receive FIFO fill level in the upper byte of RICR");
    const bool dcdInput =
        FieldIs(d, "DCD_PinControl", "DCD_Input") || FieldIs(d, "DCD_PinControl", "DCD_SYNC_Input");
    enableDirection(d, "RxEnable", dcdInput,
                    "Enable the Receiver (now or as soon as DCD is asserted)",
                    "Enable the Receiver");
  }
  if (!VariableIs(d, InitVar::TxMethod, "Disabled")) {
    SetNamed(d, "TxCommand", "SelectFilLevel",
             "Select access to the transmit FIFO fill level in the upper byte of TICR");
    const bool ctsInput =
        FieldIs(d, "CTS_PinControl", "CTS_Input") || FieldIs(d, "CTS_PinControl", "CTS_Input_");
    enableDirection(d, "TxEnable", ctsInput,
                    "Enable the Transmitter (now or as soon as CTS is asserted)",
                    "Enable the Transmitter");
  }

  // The pending and under-service bits of exactly the enabled sources are
  // cleared in one command set; the master enable follows in the next one, so
  // no stale request fires when interrupts come on.
  bool anyEnabled = false;
  for (const InterruptSource& s : kSources)
    anyEnabled = anyEnabled || FieldIs(d, s.enableBit, "Yes");
  if (state.interruptsAsked && anyEnabled) {
    SetNamed(d, "IP_Command", "ResetIP_IUS",
             "Reset Interrupt Pending (IP) and Interrupt Under Service (IUS) bits for...");
    for (const InterruptSource& s : kSources) {
      if (FieldIs(d, s.enableBit, "Yes")) SetNamed(d, s.pendingBit, "Yes", s.note);
    }
    d.applyCommands();
    SetNamed(d, "MasterIntEnable", "Yes", "Set the Master Interrupt Enable bit");
  }

  if (VariableIs(d, InitVar::RxMethod, "DMA")) {
    SetNamed(d, "RxREQ_PinControl", "RxRequstOutput", "Enable Receive DMA requests");
  }
  if (VariableIs(d, InitVar::TxMethod, "DMA")) {
    SetNamed(d, "TxREQ_PinControl", "TxRequstOutput", "Enable Transmit DMA requests");
  }
  d.applyCommands();
}

void TsaRoutine(Dialogue& d) {
  d.stepNote("The Time Slot Assigner is not available in the KPX device; choose the DKPX or RKPX");
}

}  // namespace rvx
