// Transmit and receive methods: how the host learns about data in the FIFOs
// (polling, interrupts at a FIFO level, DMA requests at a FIFO level), the
// status interrupts of each direction, the interrupt vector, and the character
// counters and end-of-frame handling.
//
// Both directions run the same set-ups; a Direction names the fields, notes and
// the few steps in which the receiver differs from the transmitter.
//
// A FIFO level field is only reachable once the level-select command has been
// applied (its apply action switches what the upper byte of RICR / TICR shows),
// so the select command and the level go into separate command sets.
#include <optional>
#include <span>
#include <string_view>

#include "wizard/routines/named_steps.hpp"
#include "wizard/routines/routines.hpp"

namespace rvx {
namespace {

constexpr std::string_view kSetIE = "Set the Interrupt Enable bit...";

bool sixteenBitBus(Dialogue& d) {
  return FieldIs(d, "BusWidth", "16BitBus");
}
bool hdlc(Dialogue& d) {
  return VariableIs(d, InitVar::Protocol, "HDLC");
}

void enableInterrupts(Dialogue& d, std::string_view enableBit, std::string_view note) {
  SetNamed(d, "IE_Command", "SetIE", kSetIE);
  SetNamed(d, enableBit, "Yes", note);
}

struct Question {
  std::string_view field;
  std::string_view note;
};

// A status interrupt question, asked only where its condition exists.
struct StatusQuestion {
  enum class When { Always, Hdlc, RxParity };
  std::string_view field;
  std::string_view note;
  When when;
};

bool applies(Dialogue& d, StatusQuestion::When when) {
  switch (when) {
    case StatusQuestion::When::Hdlc:
      return hdlc(d);
    case StatusQuestion::When::RxParity:
      return FieldIs(d, "RxParity", "Enabled");
    case StatusQuestion::When::Always:
      break;
  }
  return true;
}

using When = StatusQuestion::When;

constexpr StatusQuestion kTxStatusQuestions[] = {
    {"TxPreambleSentIE", "Interrupt when the last bit of the preamble has cleared the TxD pin?",
     When::Hdlc},
    {"TxIdleSentIE", "Interrupt when the last bit of the idle pattern has cleared the TxD pin?",
     When::Hdlc},
    {"TxAbortSentIE", "Interrupt when the last bit of the Abort has cleared the TxD pin?",
     When::Hdlc},
    {"TxEOF_EOT_SentIE", "Interrupt when the last bit of the closing flag has cleared the TxD pin?",
     When::Hdlc},
    {"TxCRC_SentIE", "Interrupt when the last bit of the CRC has cleared the TxD pin?", When::Hdlc},
    {"TxUnderrunIE", "Interrupt when the transmit FIFO underruns?", When::Hdlc},
};

// The idle and end-of-frame conditions exist in HDLC only, parity errors only
// with parity checking on.
constexpr StatusQuestion kRxStatusQuestions[] = {
    {"ExitHuntIE", "Interrupt when the receiver exits the hunt mode?", When::Always},
    {"RxIdleIE", "Interrupt when the receiver detects an idle line condition?", When::Hdlc},
    {"RxBreakAbortIE", "Interrupt when the receiver detects a break or an abort?", When::Always},
    {"RxCV_EOF_EOT_IE",
     "Interrupt when a character marked with the EOF status is read from the receive FIFO?",
     When::Hdlc},
    {"ParityErrorIE", "Interrupt when a character with parity error is read from the receive FIFO?",
     When::RxParity},
    {"RxOverrunIE",
     "Interrupt when a character marked with the overrun error is read from the receive FIFO?",
     When::Always},
};

constexpr Question kTxIoQuestions[] = {
    {"TxC_Interrupts", "Interrupt on edges of the /TxC signal?"},
    {"TxREQ_Interrupts", "Interrupts on edges of the /TxREQ signal?"},
    {"CTS_Interrupts", "Interrupts on edges of the /CTS signal?"}};
constexpr Question kRxIoQuestions[] = {
    {"RxC_Interrupts", "Interrupt on edges of the /RxC signal?"},
    {"RxREQ_Interrupts", "Interrupts on edges of the /RxREQ signal?"},
    {"DCD_Interrupts", "Interrupts on edges of the /DCD signal?"}};

struct Direction {
  InitVar method;  // TxMethod or RxMethod
  std::string_view prerequisite;
  // The FIFO level access: the command field and the notes selecting each level.
  std::string_view command;
  std::string_view intLevelNote;
  std::string_view dmaLevelNote;
  std::string_view intLevel;
  std::string_view dmaLevel;
  // The interrupt level's wording on an 8-bit bus.
  std::string_view intLevelQuestion8;
  // The receiver closes an extra command set after each level question.
  bool applyAfterLevel;
  std::string_view pollingNote;  // empty: none
  std::string_view dataIE;
  std::string_view dataIENote;
  std::string_view requestPin;
  std::string_view ackPin;
  std::string_view ackInput;
  std::string_view dmaTrigger;
  // Status interrupts.
  std::string_view statusNote;
  std::span<const StatusQuestion> statusQuestions;
  std::string_view statusIE;
  std::string_view statusIENote;
  std::string_view ioNote;
  std::span<const Question> ioQuestions;
  std::optional<Question> deviceQuestion;  // asked before the generators
  void (*finish)(Dialogue&);
};

// Asked once between two Configurations: the flag is set before the first
// question, so leaving with Esc does not bring the questions back. Esc ends
// this dialogue only; the caller goes on.
void askInterruptVectors(Dialogue& d) {
  FunctionState& state = d.state();
  if (state.interruptsAsked) return;
  state.interruptsAsked = true;
  try {
    Ask(d, "IntVectControl", "Do you want interrupt vectors?");
    if (FieldIs(d, "IntVectControl", "Enabled")) {
      Ask(d, "IntVectCtrlField", "Program the interrupt vector");
      Ask(d, "VectIncludeStat",
          "Do you want interrupt status information included in the interrupt vector?");
      Ask(d, "VIS_Level", "Select the level of information you want incoded in the vector");
      d.stepNote(
          "Note: the upper byte of the IVR register always contains the interrupt status code "
          "(highest priority interrupt pending)");
      if (sixteenBitBus(d)) {
        d.stepNote(
            "Note: during the interrupt acknowledge cycle on the 16-bit bus, the upper byte "
            "always contains the interrupt vector with interrupt status");
      }
    }
    d.stepNote(
        "If you implement interrupt acknowledge cycles, the interrupt daisy chain settles the "
        "interrupt priority");
    Ask(d, "LowerChainIntCtl", "You have the software option to disable the lower chain");
  } catch (const Abandoned&) {
  }
}

// The StatusIntEnable question (with the interrupt vectors when the answer is
// Yes); whether status interrupts follow.
bool askStatusIntEnable(Dialogue& d) {
  if (!VariableIs(d, InitVar::StatusIntEnable, "Yes")) {
    d.stepAskVariable(InitVar::StatusIntEnable, "Do you want to enable any status interrupt?");
    if (VariableIs(d, InitVar::StatusIntEnable, "Yes")) askInterruptVectors(d);
  } else {
    d.stepNote("Enable or disable the following status interrupts");
  }
  return VariableIs(d, InitVar::StatusIntEnable, "Yes");
}

// The zero-count interrupts of both generators, each asked only while it is
// still No (an interrupt enabled for the other direction is not asked again);
// whether a generator asked here is now Yes.
bool askGeneratorInterrupts(Dialogue& d) {
  bool enabledHere = false;
  for (const Question& q :
       {Question{"BRG0_ZC_IE", "Interrupt when the BRG0 reaches a zero count?"},
        Question{"BRG1_ZC_IE", "Interrupt when the BRG1 reaches a zero count?"}}) {
    if (!FieldIs(d, q.field, "No")) continue;
    Ask(d, q.field, q.note);
    if (FieldIs(d, q.field, "Yes")) enabledHere = true;
  }
  return enabledHere;
}

void askStatusInterrupts(Dialogue& d, const Direction& dir) {
  if (!askStatusIntEnable(d)) return;

  // The direction's own status interrupts, where any of them exists; counted
  // whether asked now or left Yes from before.
  bool anyApplies = false;
  for (const StatusQuestion& q : dir.statusQuestions) anyApplies = anyApplies || applies(d, q.when);
  if (anyApplies) {
    d.stepNote(dir.statusNote);
    for (const StatusQuestion& q : dir.statusQuestions)
      if (applies(d, q.when)) Ask(d, q.field, q.note);
    bool anyYes = false;
    for (const StatusQuestion& q : dir.statusQuestions)
      anyYes = anyYes || FieldIs(d, q.field, "Yes");
    if (anyYes) enableInterrupts(d, dir.statusIE, dir.statusIENote);
  }

  // I/O Status interrupts on edges of the direction's pins.
  d.stepNote(dir.ioNote);
  for (const Question& q : dir.ioQuestions) Ask(d, q.field, q.note);
  for (const Question& q : dir.ioQuestions) {
    if (!FieldIs(d, q.field, "Disabled")) {
      enableInterrupts(d, "IO_StatusIE", "...for I/O Status interrupts");
      break;
    }
  }

  d.stepNote("Finally, program the desired Device Status interrupts");
  bool device = false;
  if (dir.deviceQuestion) {
    Ask(d, dir.deviceQuestion->field, dir.deviceQuestion->note);
    device = FieldIs(d, dir.deviceQuestion->field, "Yes");
  }
  if (askGeneratorInterrupts(d) || device)
    enableInterrupts(d, "DeviceStatusIE", "...for Device Status interrupts");

  d.stepNote(
      "Use the MISR register to read and reset various I/O and Device Status interrupt "
      "conditions");
}

void setUpPolling(Dialogue& d, const Direction& dir) {
  if (!dir.pollingNote.empty()) d.stepNote(dir.pollingNote);
  askStatusInterrupts(d, dir);
  d.applyCommands();
}

// A FIFO level: the level-select command in a set of its own, then the level,
// asked for an even number on the 16-bit bus.
struct Level {
  std::string_view select;
  std::string_view selectNote;
  std::string_view field;
  std::string_view question16;
  std::string_view question8;
};

void askLevel(Dialogue& d, const Direction& dir, const Level& level) {
  SetNamed(d, dir.command, level.select, level.selectNote);
  d.applyCommands();
  Ask(d, level.field, sixteenBitBus(d) ? level.question16 : level.question8);
  if (dir.applyAfterLevel) d.applyCommands();
}

void setUpInterrupt(Dialogue& d, const Direction& dir) {
  askLevel(d, dir,
           {"SelectIntLevel", dir.intLevelNote, dir.intLevel,
            "Select an even interrupt level (program an odd number)", dir.intLevelQuestion8});
  enableInterrupts(d, dir.dataIE, dir.dataIENote);
  askInterruptVectors(d);
  askStatusInterrupts(d, dir);
  d.applyCommands();
}

void setUpDma(Dialogue& d, const Direction& dir) {
  askLevel(d, dir,
           {"SelectReqLevel", dir.dmaLevelNote, dir.dmaLevel,
            "Select an even request level (program an odd number)",
            "Select a request level (0 for 1-byte location free in FIFO)"});
  SetNamed(d, dir.requestPin, "Output1",
           "At this point, program the request pin to an inactive state");
  SetNamed(d, dir.ackPin, dir.ackInput, "Program the DMA Acknowlege pin");
  if (hdlc(d)) {
    Ask(d, dir.dmaTrigger, "Do you want to inhibit the requests between frames?");
    if (FieldIs(d, dir.dmaTrigger, "Inhibit")) {
      d.stepNote(
          "After each frame, re-enable the requests with a TriggerDMA or PurgeFIFO command in "
          "CCAR");
    }
  }
  askStatusInterrupts(d, dir);
  d.applyCommands();
}

void finishTransmitter(Dialogue& d) {
  if (hdlc(d)) {
    Ask(d, "TxActionAtEOT",
        "If you wish the transmitter to pause at the end of each frame, you will need a "
        "SendFramMessag command in TCSR to restart");
    if (VariableIs(d, InitVar::TxMethod, "DMA")) {
      d.stepNote(
          "Note: although the transmitter is held off, the transmit DMA requests are still "
          "active...");
      d.stepNote("...to inhibit the requests, use the TxDmaTrigger field in CCR");
    }
  }
  d.stepNote(
      "The KPX devices feature a Transmit Character Counter accessible through the TCLR and TCCR "
      "registers");
  Ask(d, "TxStatBlockXfer",
      "The initial count can also be part of the Status Block; select the desired status block "
      "option");
  SetNamed(d, "TxD_PinControl", "TxDataOutput", "Select the Data Out function of the TxD pin");
}

void finishReceiver(Dialogue& d) {
  d.stepNote(
      "The KPX devices feature a Receive Character Counter accessible through the RCLR and RCCR "
      "registers");
  Ask(d, "RxStatBlockXfer",
      "The final count can also be part of the Status Block; select the desired status block "
      "option");
  SetNamed(d, "RxCountLimit", "AllOnes",
           "With this value in RCLR, the length of the latest received frame is the one's "
           "complement of the final RCCR value");
  d.stepNote(
      "In addition, the KPX devices feature a 4-deep Receive Character Count FIFO, storing the "
      "counts of the latest four frames");
  SetNamed(d, "RCC_FIFO_Clear", "Reset", "Reset this FIFO");
}

const Direction kTransmitter{
    .method = InitVar::TxMethod,
    .prerequisite = "Set Protocol and BaudRate before programming TxMethod",
    .command = "TxCommand",
    .intLevelNote = "Select access to the interrupt level in the upper byte of TICR",
    .dmaLevelNote = "Select access to the DMA request level in the upper byte of TICR",
    .intLevel = "TxFIFO_IntLevel",
    .dmaLevel = "TxFIFO_DMA_Level",
    .intLevelQuestion8 = "Select an interrupt level (0 for 1-byte location free in FIFO)",
    .applyAfterLevel = false,
    .pollingNote = "",
    .dataIE = "TxDataIE",
    .dataIENote = "...for Transmit Data interrupts",
    .requestPin = "TxREQ_PinControl",
    .ackPin = "TxACK_PinControl",
    .ackInput = "TxAckInput",
    .dmaTrigger = "TxDmaTrigger",
    .statusNote = "First, program the desired Transmit Status interrupts",
    .statusQuestions = kTxStatusQuestions,
    .statusIE = "TxStatusIE",
    .statusIENote = "...for Transmit Status interrupts",
    .ioNote = "Now, program the transmitter-related I/O Status interrupts",
    .ioQuestions = kTxIoQuestions,
    .deviceQuestion = std::nullopt,
    .finish = finishTransmitter,
};

const Direction kReceiver{
    .method = InitVar::RxMethod,
    .prerequisite = "Set Protocol and BaudRate before programming RxMethod",
    .command = "RxCommand",
    .intLevelNote = "Select access to the interrupt level in the upper byte of RICR",
    .dmaLevelNote = "Select access to the DMA request level in the upper byte of RICR",
    .intLevel = "RxFIFO_IntLevel",
    .dmaLevel = "RxFIFO_DMA_Level",
    .intLevelQuestion8 = "Select an interrupt level (0 for 1 byte in the FIFO)",
    .applyAfterLevel = true,
    .pollingNote = "Read in RICR the number of characters currently in the receive FIFO",
    .dataIE = "RxDataIE",
    .dataIENote = "...for Receive Data interrupts",
    .requestPin = "RxREQ_PinControl",
    .ackPin = "RxACK_PinControl",
    .ackInput = "RxAckInput",
    .dmaTrigger = "RxDmaTrigger",
    .statusNote = "First, program the desired Receive Status interrupts",
    .statusQuestions = kRxStatusQuestions,
    .statusIE = "RxStatusIE",
    .statusIENote = "...for Receive Status interrupts",
    .ioNote = "Now, program the receiver-related I/O Status interrupts",
    .ioQuestions = kRxIoQuestions,
    .deviceQuestion =
        Question{"RCC_OverflowIE",
                 "Interrupt when the Receive Character Counter 4-deep FIFO overflows?"},
    .finish = finishReceiver,
};

void methodRoutine(Dialogue& d, const Direction& dir) {
  if (VariableUndefined(d, InitVar::Protocol) || VariableUndefined(d, InitVar::BaudRate))
    d.abandon(dir.prerequisite);
  if (VariableIs(d, dir.method, "Disabled")) return;
  if (VariableIs(d, dir.method, "Polling")) {
    setUpPolling(d, dir);
  } else if (VariableIs(d, dir.method, "Interrupt")) {
    setUpInterrupt(d, dir);
  } else if (VariableIs(d, dir.method, "DMA")) {
    setUpDma(d, dir);
  } else {
    d.abandon("Select a valid entry");
  }
  dir.finish(d);
}

}  // namespace

void TxMethodRoutine(Dialogue& d) {
  methodRoutine(d, kTransmitter);
}
void RxMethodRoutine(Dialogue& d) {
  methodRoutine(d, kReceiver);
}

}  // namespace rvx
