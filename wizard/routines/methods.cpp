// Transmit and receive methods: how the host learns about data in the FIFOs
// (polling, interrupts at a FIFO level, DMA requests at a FIFO level), the
// status interrupts of each direction, the interrupt vector, and the character
// counters and end-of-frame handling.
//
// A FIFO level field is only reachable once the level-select command has been
// applied (its apply action switches what the upper byte of RICR / TICR shows),
// so the select command and the level go into separate command sets.
#include <initializer_list>
#include <string_view>
#include <utility>

#include "wizard/routines/named_steps.hpp"
#include "wizard/routines/routines.hpp"

namespace rvx {
namespace {

constexpr std::string_view kSetIE = "Set the Interrupt Enable bit...";

bool sixteenBitBus(Dialogue& d) {
  return FieldIs(d, "BusWidth", "16BitBus");
}
bool hdlc(Dialogue& d) {
  return VariableIs(d, var::Protocol, "HDLC");
}

bool anyYes(Dialogue& d, std::initializer_list<std::string_view> fields) {
  for (std::string_view f : fields)
    if (FieldIs(d, f, "Yes")) return true;
  return false;
}

// Asks each field in turn with its question; true when the user left with Esc.
bool askEach(Dialogue& d,
             std::initializer_list<std::pair<std::string_view, std::string_view>> questions) {
  for (const auto& [field, note] : questions)
    if (AskAborted(d, field, note)) return true;
  return false;
}

void enableInterrupts(Dialogue& d, std::string_view enableBit, std::string_view note) {
  SetNamed(d, "IE_Command", "SetIE", kSetIE);
  SetNamed(d, enableBit, "Yes", note);
}

// Asks the I/O Status interrupts of a direction's pins in turn, then enables
// I/O Status interrupts when any pin's edges interrupt (as now asked or left
// from before). True when the user left with Esc.
bool askIoStatusInterrupts(
    Dialogue& d, std::initializer_list<std::pair<std::string_view, std::string_view>> questions) {
  if (askEach(d, questions)) return true;
  for (const auto& [field, note] : questions) {
    if (!FieldIs(d, field, "Disabled")) {
      enableInterrupts(d, "IO_StatusIE", "...for I/O Status interrupts");
      break;
    }
  }
  return false;
}

// Asked once between two Configurations: the flag is set before the first
// question, so leaving with Esc does not bring the questions back. The callers
// go on whatever this returns.
int askInterruptVectors(Dialogue& d) {
  FunctionState& state = d.state();
  if (state.interruptsAsked) return kDone;
  state.interruptsAsked = true;

  if (AskAborted(d, "IntVectControl", "Do you want interrupt vectors?")) return kAbandoned;
  if (FieldIs(d, "IntVectControl", "Enabled")) {
    if (askEach(
            d, {{"IntVectCtrlField", "Program the interrupt vector"},
                {"VectIncludeStat",
                 "Do you want interrupt status information included in the interrupt "
                 "vector?"},
                {"VIS_Level", "Select the level of information you want incoded in the vector"}})) {
      return kAbandoned;
    }
    d.stepNote(
        "Note: the upper byte of the IVR register always contains the interrupt status code "
        "(highest priority interrupt pending)");
    if (sixteenBitBus(d)) {
      d.stepNote(
          "Note: during the interrupt acknowledge cycle on the 16-bit bus, the upper byte always "
          "contains the interrupt vector with interrupt status");
    }
  }
  d.stepNote(
      "If you implement interrupt acknowledge cycles, the interrupt daisy chain settles the "
      "interrupt priority");
  return AskAborted(d, "LowerChainIntCtl",
                    "You have the software option to disable the lower chain")
             ? kAbandoned
             : kDone;
}

// The StatusIntEnable question (with the interrupt vectors when the answer is
// Yes). Returns 1 to abandon; `enabled` tells whether status interrupts follow.
int askStatusIntEnable(Dialogue& d, bool& enabled) {
  if (!VariableIs(d, var::StatusIntEnable, "Yes")) {
    if (AskVariableAborted(d, var::StatusIntEnable,
                           "Do you want to enable any status interrupt?")) {
      return kAbandoned;
    }
    if (VariableIs(d, var::StatusIntEnable, "Yes")) askInterruptVectors(d);
  } else {
    d.stepNote("Enable or disable the following status interrupts");
  }
  enabled = VariableIs(d, var::StatusIntEnable, "Yes");
  return kDone;
}

// The zero-count interrupts of both generators, each asked only while it is
// still No (an interrupt enabled for the other direction is not asked again).
// `enabledHere`: a generator asked here is now Yes.
int askGeneratorInterrupts(Dialogue& d, bool& enabledHere) {
  enabledHere = false;
  for (const auto& [field, note] :
       {std::pair<std::string_view, std::string_view>{
            "BRG0_ZC_IE", "Interrupt when the BRG0 reaches a zero count?"},
        {"BRG1_ZC_IE", "Interrupt when the BRG1 reaches a zero count?"}}) {
    if (!FieldIs(d, field, "No")) continue;
    if (AskAborted(d, field, note)) return kAbandoned;
    if (FieldIs(d, field, "Yes")) enabledHere = true;
  }
  return kDone;
}

constexpr std::string_view kMisrNote =
    "Use the MISR register to read and reset various I/O and Device Status interrupt conditions";

int askTxStatusInterrupts(Dialogue& d) {
  bool enabled = false;
  if (askStatusIntEnable(d, enabled) == kAbandoned) return kAbandoned;
  if (!enabled) return kDone;

  if (hdlc(d)) {
    d.stepNote("First, program the desired Transmit Status interrupts");
    if (askEach(
            d,
            {{"TxPreambleSentIE",
              "Interrupt when the last bit of the preamble has cleared the TxD pin?"},
             {"TxIdleSentIE",
              "Interrupt when the last bit of the idle pattern has cleared the TxD pin?"},
             {"TxAbortSentIE", "Interrupt when the last bit of the Abort has cleared the TxD pin?"},
             {"TxEOF_EOT_SentIE",
              "Interrupt when the last bit of the closing flag has cleared the TxD pin?"},
             {"TxCRC_SentIE", "Interrupt when the last bit of the CRC has cleared the TxD pin?"},
             {"TxUnderrunIE", "Interrupt when the transmit FIFO underruns?"}})) {
      return kAbandoned;
    }
    if (anyYes(d, {"TxPreambleSentIE", "TxIdleSentIE", "TxAbortSentIE", "TxEOF_EOT_SentIE",
                   "TxCRC_SentIE", "TxUnderrunIE"})) {
      enableInterrupts(d, "TxStatusIE", "...for Transmit Status interrupts");
    }
  }

  d.stepNote("Now, program the transmitter-related I/O Status interrupts");
  if (askIoStatusInterrupts(d, {{"TxC_Interrupts", "Interrupt on edges of the /TxC signal?"},
                                {"TxREQ_Interrupts", "Interrupts on edges of the /TxREQ signal?"},
                                {"CTS_Interrupts", "Interrupts on edges of the /CTS signal?"}})) {
    return kAbandoned;
  }

  d.stepNote("Finally, program the desired Device Status interrupts");
  bool generator = false;
  if (askGeneratorInterrupts(d, generator) == kAbandoned) return kAbandoned;
  if (generator) enableInterrupts(d, "DeviceStatusIE", "...for Device Status interrupts");

  d.stepNote(kMisrNote);
  return kDone;
}

int askRxStatusInterrupts(Dialogue& d) {
  bool enabled = false;
  if (askStatusIntEnable(d, enabled) == kAbandoned) return kAbandoned;
  if (!enabled) return kDone;

  // The idle and end-of-frame conditions exist in HDLC only, parity errors only
  // with parity checking on.
  d.stepNote("First, program the desired Receive Status interrupts");
  if (AskAborted(d, "ExitHuntIE", "Interrupt when the receiver exits the hunt mode?")) {
    return kAbandoned;
  }
  if (hdlc(d) &&
      AskAborted(d, "RxIdleIE", "Interrupt when the receiver detects an idle line condition?")) {
    return kAbandoned;
  }
  if (AskAborted(d, "RxBreakAbortIE", "Interrupt when the receiver detects a break or an abort?")) {
    return kAbandoned;
  }
  if (hdlc(d) &&
      AskAborted(d, "RxCV_EOF_EOT_IE",
                 "Interrupt when a character marked with the EOF status is read from the "
                 "receive FIFO?")) {
    return kAbandoned;
  }
  if (FieldIs(d, "RxParity", "Enabled") &&
      AskAborted(d, "ParityErrorIE",
                 "Interrupt when a character with parity error is read from the receive FIFO?")) {
    return kAbandoned;
  }
  if (AskAborted(
          d, "RxOverrunIE",
          "Interrupt when a character marked with the overrun error is read from the receive "
          "FIFO?")) {
    return kAbandoned;
  }
  // Counted whether asked now or left Yes from before.
  if (anyYes(d, {"ExitHuntIE", "RxIdleIE", "RxBreakAbortIE", "RxCV_EOF_EOT_IE", "ParityErrorIE",
                 "RxOverrunIE"})) {
    enableInterrupts(d, "RxStatusIE", "...for Receive Status interrupts");
  }

  d.stepNote("Now, program the receiver-related I/O Status interrupts");
  if (askIoStatusInterrupts(d, {{"RxC_Interrupts", "Interrupt on edges of the /RxC signal?"},
                                {"RxREQ_Interrupts", "Interrupts on edges of the /RxREQ signal?"},
                                {"DCD_Interrupts", "Interrupts on edges of the /DCD signal?"}})) {
    return kAbandoned;
  }

  d.stepNote("Finally, program the desired Device Status interrupts");
  if (AskAborted(d, "RCC_OverflowIE",
                 "Interrupt when the Receive Character Counter 4-deep FIFO overflows?")) {
    return kAbandoned;
  }
  bool generator = false;
  if (askGeneratorInterrupts(d, generator) == kAbandoned) return kAbandoned;
  if (FieldIs(d, "RCC_OverflowIE", "Yes") || generator) {
    enableInterrupts(d, "DeviceStatusIE", "...for Device Status interrupts");
  }

  d.stepNote(kMisrNote);
  return kDone;
}

// ---- transmitter --------------------------------------------------------------

int setUpTxPolling(Dialogue& d) {
  if (askTxStatusInterrupts(d) == kAbandoned) return kAbandoned;
  d.applyCommands();
  return kDone;
}

int setUpTxInterrupt(Dialogue& d) {
  SetNamed(d, "TxCommand", "SelectIntLevel",
           "Select access to the interrupt level in the upper byte of TICR");
  d.applyCommands();
  if (AskAborted(d, "TxFIFO_IntLevel",
                 sixteenBitBus(d)
                     ? "Select an even interrupt level (program an odd number)"
                     : "Select an interrupt level (0 for 1-byte location free in FIFO)")) {
    return kAbandoned;
  }
  SetNamed(d, "IE_Command", "SetIE", kSetIE);
  SetNamed(d, "TxDataIE", "Yes", "...for Transmit Data interrupts");
  askInterruptVectors(d);
  if (askTxStatusInterrupts(d) == kAbandoned) return kAbandoned;
  d.applyCommands();
  return kDone;
}

constexpr std::string_view kInhibitQuestion = "Do you want to inhibit the requests between frames?";
constexpr std::string_view kReenableNote =
    "After each frame, re-enable the requests with a TriggerDMA or PurgeFIFO command in CCAR";

int setUpTxDma(Dialogue& d) {
  SetNamed(d, "TxCommand", "SelectReqLevel",
           "Select access to the DMA request level in the upper byte of TICR");
  d.applyCommands();
  if (AskAborted(d, "TxFIFO_DMA_Level",
                 sixteenBitBus(d)
                     ? "Select an even request level (program an odd number)"
                     : "Select a request level (0 for 1-byte location free in FIFO)")) {
    return kAbandoned;
  }
  SetNamed(d, "TxREQ_PinControl", "Output1",
           "At this point, program the request pin to an inactive state");
  SetNamed(d, "TxACK_PinControl", "TxAckInput", "Program the DMA Acknowlege pin");
  if (hdlc(d)) {
    if (AskAborted(d, "TxDmaTrigger", kInhibitQuestion)) return kAbandoned;
    if (FieldIs(d, "TxDmaTrigger", "Inhibit")) d.stepNote(kReenableNote);
  }
  if (askTxStatusInterrupts(d) == kAbandoned) return kAbandoned;
  d.applyCommands();
  return kDone;
}

int finishTransmitter(Dialogue& d) {
  if (hdlc(d)) {
    if (AskAborted(d, "TxActionAtEOT",
                   "If you wish the transmitter to pause at the end of each frame, you will need a "
                   "SendFramMessag command in TCSR to restart")) {
      return kAbandoned;
    }
    if (VariableIs(d, var::TxMethod, "DMA")) {
      d.stepNote(
          "Note: although the transmitter is held off, the transmit DMA requests are still "
          "active...");
      d.stepNote("...to inhibit the requests, use the TxDmaTrigger field in CCR");
    }
  }
  d.stepNote(
      "The KPX devices feature a Transmit Character Counter accessible through the TCLR and TCCR "
      "registers");
  if (AskAborted(d, "TxStatBlockXfer",
                 "The initial count can also be part of the Status Block; select the desired "
                 "status block option")) {
    return kAbandoned;
  }
  SetNamed(d, "TxD_PinControl", "TxDataOutput", "Select the Data Out function of the TxD pin");
  return kDone;
}

// ---- receiver -----------------------------------------------------------------

int setUpRxPolling(Dialogue& d) {
  d.stepNote("Read in RICR the number of characters currently in the receive FIFO");
  if (askRxStatusInterrupts(d) == kAbandoned) return kAbandoned;
  d.applyCommands();
  return kDone;
}

int setUpRxInterrupt(Dialogue& d) {
  SetNamed(d, "RxCommand", "SelectIntLevel",
           "Select access to the interrupt level in the upper byte of RICR");
  d.applyCommands();
  if (AskAborted(d, "RxFIFO_IntLevel",
                 sixteenBitBus(d) ? "Select an even interrupt level (program an odd number)"
                                  : "Select an interrupt level (0 for 1 byte in the FIFO)")) {
    return kAbandoned;
  }
  d.applyCommands();
  SetNamed(d, "IE_Command", "SetIE", kSetIE);
  SetNamed(d, "RxDataIE", "Yes", "...for Receive Data interrupts");
  askInterruptVectors(d);
  if (askRxStatusInterrupts(d) == kAbandoned) return kAbandoned;
  d.applyCommands();
  return kDone;
}

int setUpRxDma(Dialogue& d) {
  SetNamed(d, "RxCommand", "SelectReqLevel",
           "Select access to the DMA request level in the upper byte of RICR");
  d.applyCommands();
  if (AskAborted(d, "RxFIFO_DMA_Level",
                 sixteenBitBus(d)
                     ? "Select an even request level (program an odd number)"
                     : "Select a request level (0 for 1-byte location free in FIFO)")) {
    return kAbandoned;
  }
  d.applyCommands();
  SetNamed(d, "RxREQ_PinControl", "Output1",
           "At this point, program the request pin to an inactive state");
  SetNamed(d, "RxACK_PinControl", "RxAckInput", "Program the DMA Acknowlege pin");
  if (hdlc(d)) {
    if (AskAborted(d, "RxDmaTrigger", kInhibitQuestion)) return kAbandoned;
    if (FieldIs(d, "RxDmaTrigger", "Inhibit")) d.stepNote(kReenableNote);
  }
  if (askRxStatusInterrupts(d) == kAbandoned) return kAbandoned;
  d.applyCommands();
  return kDone;
}

int finishReceiver(Dialogue& d) {
  d.stepNote(
      "The KPX devices feature a Receive Character Counter accessible through the RCLR and RCCR "
      "registers");
  if (AskAborted(d, "RxStatBlockXfer",
                 "The final count can also be part of the Status Block; select the desired status "
                 "block option")) {
    return kAbandoned;
  }
  SetNamed(d, "RxCountLimit", "AllOnes",
           "With this value in RCLR, the length of the latest received frame is the one's "
           "complement of the final RCCR value");
  d.stepNote(
      "In addition, the KPX devices feature a 4-deep Receive Character Count FIFO, storing the "
      "counts of the latest four frames");
  SetNamed(d, "RCC_FIFO_Clear", "Reset", "Reset this FIFO");
  return kDone;
}

using SubDialogue = int (*)(Dialogue&);

struct Direction {
  int method;  // the variable TxMethod or RxMethod
  std::string_view prerequisite;
  SubDialogue polling, interrupt, dma, finish;
};

constexpr Direction kTransmitter{
    var::TxMethod,  "Set Protocol and BaudRate before programming TxMethod",
    setUpTxPolling, setUpTxInterrupt,
    setUpTxDma,     finishTransmitter};
constexpr Direction kReceiver{
    var::RxMethod,  "Set Protocol and BaudRate before programming RxMethod",
    setUpRxPolling, setUpRxInterrupt,
    setUpRxDma,     finishReceiver};

int methodRoutine(Dialogue& d, const Direction& direction) {
  if (VariableUndefined(d, var::Protocol) || VariableUndefined(d, var::BaudRate)) {
    d.stepNote(direction.prerequisite);
    return kAbandoned;
  }
  SubDialogue setUp = nullptr;
  if (VariableIs(d, direction.method, "Disabled")) return kDone;
  if (VariableIs(d, direction.method, "Polling")) setUp = direction.polling;
  if (VariableIs(d, direction.method, "Interrupt")) setUp = direction.interrupt;
  if (VariableIs(d, direction.method, "DMA")) setUp = direction.dma;
  if (setUp == nullptr) {
    d.stepNote("Select a valid entry");
    return kAbandoned;
  }
  if (setUp(d) == kAbandoned) return kAbandoned;
  return direction.finish(d);
}

}  // namespace

int TxMethodRoutine(Dialogue& d) {
  return methodRoutine(d, kTransmitter);
}
int RxMethodRoutine(Dialogue& d) {
  return methodRoutine(d, kReceiver);
}

}  // namespace rvx
