// Bus interface and processor set-up: the bus width and address latching, the
// processor's WAIT/READY and interrupt acknowledge hook-up, the channel reset
// pulse, the data-transfer byte order and status mode, and the modem pins.
#include "wizard/routines/named_steps.hpp"
#include "wizard/routines/routines.hpp"

namespace rvx {
namespace {

bool sixteenBitBus(Dialogue& d) {
  return FieldIs(d, "BusWidth", "16BitBus");
}

// Explains what the /AS pin must see and, for a multiplexed bus, asks the shift
// mode. `latchedByAS`: the 8-bit interface latches the address with /AS, so the
// pin must not be tied to VDD and the advice to do so is left out.
int checkAddressStrobe(Dialogue& d, bool latchedByAS) {
  const bool multiplexed = sixteenBitBus(d) ? VariableIs(d, var::Interface16, "Multiplexed")
                                            : VariableIs(d, var::Interface8, "Multiplexed");
  if (multiplexed) {
    d.stepNote("The KPX must see activity on its /AS pin for a multiplexed bus");
    return AskAborted(d, "ShiftedAddr", " Select \"Shift Mode\"") ? kAbandoned : kDone;
  }
  if (!latchedByAS) d.stepNote("The /AS pin of the KPX must be tied to VDD");
  return kDone;
}

}  // namespace

int ConfigurationRoutine(Dialogue& d) {
  if (!VariableIs(d, var::Configuration, "Defined")) return kAbandoned;
  // Cleared before the first question: a new set-up starts with no interrupt
  // vectors asked and no generator programmed, even when it is abandoned.
  FunctionState& state = d.state();
  state.interruptsAsked = false;
  state.brg0Programmed = false;
  state.brg1Programmed = false;

  if (AskAborted(d, "BusWidth", "8 or 16 bit bus choice")) return kAbandoned;
  if (sixteenBitBus(d)) {
    SetNamed(d, "SepAdd8BitBus", "No", "This field must be set to 0 for a 16-bit bus");
    if (AskVariableAborted(d, var::Interface16, "Select a type of interface")) return kAbandoned;
    if (d.runVariableRoutine(var::Interface16) == kAbandoned) return kAbandoned;
  } else {
    if (AskVariableAborted(d, var::Interface8, "Select a type of interface")) return kAbandoned;
    if (d.runVariableRoutine(var::Interface8) == kAbandoned) return kAbandoned;
  }
  if (AskVariableAborted(d, var::Processor, "Which processor is used with the KPX?"))
    return kAbandoned;
  if (d.runVariableRoutine(var::Processor) == kAbandoned) return kAbandoned;
  d.applyCommands();

  // The reset pulse: two command sets of its own, set then cleared.
  SetNamed(d, "ChannelReset", "Yes", "Set the \"reset\" status bit...");
  d.applyCommands();
  SetNamed(d, "ChannelReset", "No", "...and don't forget to reset it!");
  d.applyCommands();

  if (sixteenBitBus(d)) {
    if (d.stepQuestion("By default, for 16-bit transfers of serial data, bits 8-15 hold the first "
                       "Rx or Tx byte; the opposite mode, called \"Swapped\", is equally possible",
                       "Change to Swapped Mode ? (Y/N) ")) {
      SetNamed(d, "ChannelCommand", "SwappedMemDat", "A command in CCAR selects the Swapped mode");
    }
    if (AskAborted(d, "StatusOn",
                   "For 16(8)-bit transfers on the 16-bit bus, select the \"Status on "
                   "Words(Bytes)\" option")) {
      return kAbandoned;
    }
  } else {
    SetNamed(d, "StatusOn", "Bytes", "For 8-bit transfers, select the \"Status on Bytes\" option");
  }
  d.applyCommands();
  return kDone;
}

int Interface8Routine(Dialogue& d) {
  const bool separate = VariableIs(d, var::Interface8, "Separate");
  const bool separateLatch = VariableIs(d, var::Interface8, "SeparateLatch");
  if (separate) {
    SetNamed(d, "SepAdd8BitBus", "Yes",
             "Tie /AS to VDD; the address will be latched at the falling edge of /CS or "
             "/RD(/WR)");
  }
  if (separateLatch) {
    SetNamed(d, "SepAdd8BitBus", "Yes", "The address will be latched at the rising edge of /AS");
  }
  if (separate || separateLatch) {
    d.stepNote(
        "When writing the BCR, make sure that AD14 is low and AD15 is high: tie them or use the "
        "right address");
  }
  return checkAddressStrobe(d, separateLatch);
}

int Interface16Routine(Dialogue& d) {
  return checkAddressStrobe(d, false);
}

int ProcessorRoutine(Dialogue& d) {
  const bool telvo = VariableIs(d, var::Processor, "Telvo_K90xx");
  const bool intel = VariableIs(d, var::Processor, "Intel_8x86");
  const bool motorola = VariableIs(d, var::Processor, "Motorola_680x0");

  if (telvo || intel) {
    d.stepNote("Write the BCR to channel A to select a WAIT function for the WAIT//READY pin");
  } else if (motorola) {
    d.stepNote("Write the BCR to channel B to select a READY function for the WAIT//READY pin");
  } else {
    d.stepNote(
        "Write the BCR to channel A or B to select a WAIT or READY function for the WAIT//READY "
        "pin");
  }

  if (telvo || motorola) {
    SetVariableNamed(d, var::IntAckPin, "SITACK",
                     "Use the /SITACK pin for a status interrupt acknowledge signal");
  } else if (intel) {
    SetVariableNamed(d, var::IntAckPin, "PITACK", "Use /PITACK pin...");
    SetNamed(d, "IntAckMode", "DoublePulse", "...for a double-pulsed interrupt acknowledge signal");
  } else {
    if (AskVariableAborted(d, var::IntAckPin, "Status or Pulsed Interrupt acknowledge signal?")) {
      return kAbandoned;
    }
    if (d.runVariableRoutine(var::IntAckPin) == kAbandoned) return kAbandoned;
  }
  d.stepNote("Note: tie any unused interrupt acknowledge pin to a high level");
  return kDone;
}

int IntAckPinRoutine(Dialogue& d) {
  if (!VariableIs(d, var::IntAckPin, "PITACK")) return kDone;
  return AskAborted(d, "IntAckMode", "Single or double pulse?") ? kAbandoned : kDone;
}

int ModemControlRoutine(Dialogue& d) {
  if (AskAborted(d, "DCD_PinControl", "Select a function for the /DCD pin")) return kAbandoned;
  if (AskAborted(d, "CTS_PinControl", "Select a function for the /CTS pin")) return kAbandoned;
  d.stepNote(
      "Other pins can be used as general purpose pins to implement other modem control signals "
      "(software controlled; see IOCR register)");
  return kDone;
}

}  // namespace rvx
