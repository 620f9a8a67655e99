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
void checkAddressStrobe(Dialogue& d, bool latchedByAS) {
  const bool multiplexed = sixteenBitBus(d) ? VariableIs(d, InitVar::Interface16, "Multiplexed")
                                            : VariableIs(d, InitVar::Interface8, "Multiplexed");
  if (multiplexed) {
    d.stepNote("The KPX must see activity on its /AS pin for a multiplexed bus");
    Ask(d, "ShiftedAddr", " Select \"Shift Mode\"");
  } else if (!latchedByAS) {
    d.stepNote("The /AS pin of the KPX must be tied to VDD");
  }
}

}  // namespace

void ConfigurationRoutine(Dialogue& d) {
  if (!VariableIs(d, InitVar::Configuration, "Defined")) d.abandon();
  // Cleared before the first question: a new set-up starts with no interrupt
  // vectors asked and no generator programmed, even when it is abandoned.
  FunctionState& state = d.state();
  state.interruptsAsked = false;
  state.brg0Programmed = false;
  state.brg1Programmed = false;

  Ask(d, "BusWidth", "8 or 16 bit bus choice");
  const InitVar interface = sixteenBitBus(d) ? InitVar::Interface16 : InitVar::Interface8;
  if (sixteenBitBus(d))
    SetNamed(d, "SepAdd8BitBus", "No", "This field must be set to 0 for a 16-bit bus");
  d.stepAskVariable(interface, "Select a type of interface");
  d.runVariableRoutine(interface);
  d.stepAskVariable(InitVar::Processor, "Which processor is used with the KPX?");
  d.runVariableRoutine(InitVar::Processor);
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
    Ask(d, "StatusOn",
        "For 16(8)-bit transfers on the 16-bit bus, select the \"Status on Words(Bytes)\" option");
  } else {
    SetNamed(d, "StatusOn", "Bytes", "For 8-bit transfers, select the \"Status on Bytes\" option");
  }
  d.applyCommands();
}

void Interface8Routine(Dialogue& d) {
  const bool separate = VariableIs(d, InitVar::Interface8, "Separate");
  const bool separateLatch = VariableIs(d, InitVar::Interface8, "SeparateLatch");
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
  checkAddressStrobe(d, separateLatch);
}

void Interface16Routine(Dialogue& d) {
  checkAddressStrobe(d, false);
}

void ProcessorRoutine(Dialogue& d) {
  const bool telvo = VariableIs(d, InitVar::Processor, "Telvo_K90xx");
  const bool intel = VariableIs(d, InitVar::Processor, "Intel_8x86");
  const bool motorola = VariableIs(d, InitVar::Processor, "Motorola_680x0");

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
    SetVariableNamed(d, InitVar::IntAckPin, "SITACK",
                     "Use the /SITACK pin for a status interrupt acknowledge signal");
  } else if (intel) {
    SetVariableNamed(d, InitVar::IntAckPin, "PITACK", "Use /PITACK pin...");
    SetNamed(d, "IntAckMode", "DoublePulse", "...for a double-pulsed interrupt acknowledge signal");
  } else {
    d.stepAskVariable(InitVar::IntAckPin, "Status or Pulsed Interrupt acknowledge signal?");
    d.runVariableRoutine(InitVar::IntAckPin);
  }
  d.stepNote("Note: tie any unused interrupt acknowledge pin to a high level");
}

void IntAckPinRoutine(Dialogue& d) {
  if (VariableIs(d, InitVar::IntAckPin, "PITACK")) Ask(d, "IntAckMode", "Single or double pulse?");
}

void ModemControlRoutine(Dialogue& d) {
  Ask(d, "DCD_PinControl", "Select a function for the /DCD pin");
  Ask(d, "CTS_PinControl", "Select a function for the /CTS pin");
  d.stepNote(
      "Other pins can be used as general purpose pins to implement other modem control signals "
      "(software controlled; see IOCR register)");
}

}  // namespace rvx
