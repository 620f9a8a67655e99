/*
 * Exercises the routines that set up how transmit and receive data are moved: by polling, by
 * interrupts or by DMA. A run selects the FIFO level, asks for the interrupt vectors if they are
 * still due, goes through the status interrupts and closes with the finishing step of its
 * direction. The tests compare questions, command sets and notes along that path for HDLC and
 * asynchronous protocols. Protocol and BaudRate must be set beforehand, and the interruptsAsked
 * flag, shared by both directions, carries over from one run to the next.
 */
#include <gtest/gtest.h>

#include "wizard/scripted_view.hpp"

namespace rvx {
namespace {

using testing::AskChoice;
using testing::AskField;
using testing::AskFieldNumber;
using testing::CommandSetList;
using testing::DialogueRig;
using testing::EscAtField;

// A rig with the prerequisites of both methods set.
DialogueRig& Prepared(DialogueRig& rig, const char* protocol) {
  rig.set(InitVar::Protocol, protocol);
  rig.setValue(InitVar::BaudRate, 9600);
  // Returns the caller's own rig so that the method under test can be chosen in the same
  // statement.
  return rig;
}

// The set that closes a receiver set-up when no status block is chosen. It is appended as element
// [0] wherever a longer list of receiver sets is expected.
const CommandSetList kFinishReceiverSet = {{"RCC_FIFO_Clear=Reset", "RxCountLimit=65535"}};

// The routine must refuse to start if the protocol, the baud rate or the method itself is
// undefined. Each refusal gives exactly one note, asks nothing and leaves the sequence as it was.
TEST(MethodRoutines, PrerequisitesAndInvalidMethod) {
  struct Case {
    InitVar variable;
    const char* protocol;  // null: Undefined
    bool baudRate;
    const char* method;  // null: Undefined
    const char* note;
  };
  const Case cases[] = {
      {InitVar::TxMethod, nullptr, true, "Polling",
       "Set Protocol and BaudRate before programming TxMethod"},
      {InitVar::TxMethod, "HDLC", false, "Polling",
       "Set Protocol and BaudRate before programming TxMethod"},
      {InitVar::RxMethod, nullptr, true, "DMA",
       "Set Protocol and BaudRate before programming RxMethod"},
      {InitVar::TxMethod, "HDLC", true, nullptr, "Select a valid entry"},
      {InitVar::RxMethod, "Asynchronous", true, nullptr, "Select a valid entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    DialogueRig rig;
    if (c.protocol) rig.set(InitVar::Protocol, c.protocol);
    if (c.baudRate) rig.setValue(InitVar::BaudRate, 9600);
    if (c.method) rig.set(c.variable, c.method);
    rig.implement(c.variable, {});
    EXPECT_EQ(rig.notes(), std::vector<std::string>{c.note});
    EXPECT_EQ(rig.sequence.CountEntries(), 1u);
    // A refused method is not kept: even where "Polling" or "DMA" had been chosen, the variable
    // reads undefined afterwards, so it cannot pass for a finished set-up.
    EXPECT_EQ(rig.variables[c.variable].value, kUndefined);
  }
}

// Disabled is a valid choice with the value 0, so the variable must keep it and not turn
// undefined. The routine returns without reaching the finishing step that the other methods go
// through.
TEST(MethodRoutines, DisabledChangesNothingAndDoesNotFinishTheDirection) {
  for (InitVar variable : {InitVar::TxMethod, InitVar::RxMethod}) {
    DialogueRig rig;
    Prepared(rig, "HDLC").set(variable, "Disabled");
    // The finishing step of the transmitter would change this pin to TxDataOutput. Starting from
    // Output1 makes it visible if that step runs by mistake.
    rig.preset({{"TxD_PinControl", "Output1"}});
    const RegisterValues before = rig.device.words;
    rig.implement(variable, {});
    EXPECT_TRUE(rig.view.notes.empty());
    EXPECT_TRUE(rig.newSets().empty());
    EXPECT_EQ(rig.device.words, before);
    EXPECT_EQ(rig.valueOf("TxD_PinControl"), "Output1");
    EXPECT_EQ(rig.variables[variable].value, 0u);
  }
}

TEST(MethodRoutines, TxPollingWithoutStatusInterruptsGoesStraightToTheFinish) {
  DialogueRig rig;
  Prepared(rig, "HDLC").set(InitVar::TxMethod, "Polling");
  // Starts the pin away from its data function, so the finishing step has to issue
  // TxD_PinControl=TxDataOutput; a pin that already had that value would leave no command to
  // check.
  rig.preset({{"TxD_PinControl", "Output1"}});
  rig.implement(InitVar::TxMethod, {AskChoice(InitVar::StatusIntEnable, "No"),
                                    AskField("TxActionAtEOT", "WaitForSendCmd"),
                                    AskField("TxStatBlockXfer", "1WordStatBlock")});
  // TxActionAtEOT is asked before TxStatBlockXfer, yet it comes last in the expected set. The
  // order of questions and the order of commands are therefore checked separately.
  EXPECT_EQ(rig.view.asked,
            (std::vector<std::string>{"variable StatusIntEnable", "field TxActionAtEOT",
                                      "field TxStatBlockXfer"}));
  // Nothing from the polling step: the finish forms the one set.
  EXPECT_EQ(rig.newSets(),
            (CommandSetList{{"TxStatBlockXfer=1WordStatBlock", "TxD_PinControl=TxDataOutput",
                             "TxActionAtEOT=WaitForSendCmd"}}));
  // Comparing the complete list also fixes the order of the notes and rules out extra ones, such
  // as hints about interrupts that were declined.
  EXPECT_EQ(rig.notes(),
            (std::vector<std::string>{
                "Do you want to enable any status interrupt?",
                "If you wish the transmitter to pause at the end of each frame, you will need a "
                "SendFramMessag command in TCSR to restart",
                "The KPX devices feature a Transmit Character Counter accessible through the TCLR "
                "and TCCR registers",
                "The initial count can also be part of the Status Block; select the desired status "
                "block option",
                "Select the Data Out function of the TxD pin"}));
  // Polling with status interrupts declined needs no vectors, so they remain to be asked by a
  // later method.
  EXPECT_FALSE(rig.state.interruptsAsked);
}

// Answering Yes to StatusIntEnable opens the vector dialogue before the individual status
// questions. Disabling the vector there skips its number and goes straight on to LowerChainIntCtl.
TEST(MethodRoutines, HdlcTransmitStatusInterruptsWithVectorsAskedOnYes) {
  DialogueRig rig;
  Prepared(rig, "HDLC").set(InitVar::TxMethod, "Polling");
  rig.implement(
      InitVar::TxMethod,
      {AskChoice(InitVar::StatusIntEnable, "Yes"), AskField("IntVectControl", "Disabled"),
       AskField("LowerChainIntCtl", "Enabled"), AskField("TxPreambleSentIE", "No"),
       AskField("TxIdleSentIE", "No"), AskField("TxAbortSentIE", "No"),
       AskField("TxEOF_EOT_SentIE", "No"), AskField("TxCRC_SentIE", "No"),
       AskField("TxUnderrunIE", "Yes"), AskField("TxC_Interrupts", "Disabled"),
       AskField("TxREQ_Interrupts", "Disabled"), AskField("CTS_Interrupts", "Disabled"),
       AskField("BRG0_ZC_IE", "Yes"), AskField("BRG1_ZC_IE", "No"),
       AskField("TxActionAtEOT", "GoForIt"), AskField("TxStatBlockXfer", "2WordStatBlock")});
  // A group enable is derived from the answers in its group: TxUnderrunIE=Yes brings in
  // TxStatusIE, and BRG0_ZC_IE=Yes brings in DeviceStatusIE. The three pins were all answered
  // Disabled, so IO_StatusIE is not included.
  EXPECT_TRUE(rig.state.interruptsAsked);
  // No I/O status edge chosen: IO_StatusIE stays off.
  EXPECT_EQ(rig.newSets(),
            (CommandSetList{{"IntVectControl=Disabled", "IE_Command=SetIE", "TxStatusIE=Yes",
                             "DeviceStatusIE=Yes", "BRG0_ZC_IE=Yes", "TxUnderrunIE=Yes"},
                            {"TxStatBlockXfer=2WordStatBlock"}}));
  EXPECT_EQ(rig.valueOf("IO_StatusIE"), "No");
  // IE_Command=SetIE acts once and must not remain in the field, so the value reads NullCommand
  // after the set has been applied.
  EXPECT_EQ(rig.valueOf("IE_Command"), "NullCommand");
  // No vector is used here, so advice on programming one would mislead the user.
  EXPECT_FALSE(rig.noted("Program the interrupt vector"));
  EXPECT_TRUE(rig.noted("...for Transmit Status interrupts"));
  EXPECT_TRUE(rig.noted("...for Device Status interrupts"));
  EXPECT_FALSE(rig.noted("...for I/O Status interrupts"));
}

// Runs the same receiver dialogue with and without parity checking. The parity question may appear
// only when RxParity is enabled, and the finishing set must follow in both cases.
TEST(MethodRoutines, AsynchronousSkipsHdlcQuestionsAndOffersParityOnlyWithParityChecking) {
  struct Case {
    bool parity;
    std::vector<std::string> asked;
    CommandSetList sets;
  };
  const std::vector<std::string> askedWithoutParity = {
      "field ExitHuntIE",     "field RxBreakAbortIE",   "field RxOverrunIE",
      "field RxC_Interrupts", "field RxREQ_Interrupts", "field DCD_Interrupts",
      "field RCC_OverflowIE", "field BRG0_ZC_IE",       "field BRG1_ZC_IE",
      "field RxStatBlockXfer"};
  std::vector<std::string> askedWithParity = askedWithoutParity;
  // Position 2 lies between RxBreakAbortIE and RxOverrunIE. The script gets its extra answer at
  // the same position further down, so the two insertions must be changed together.
  askedWithParity.insert(askedWithParity.begin() + 2, "field ParityErrorIE");
  // DCD_Interrupts=BothEdges is enough to bring in IO_StatusIE, and RxBreakAbortIE brings in
  // RxStatusIE. Both generator questions are answered No, so DeviceStatusIE is absent from the
  // sets.
  const Case cases[] = {
      {false,
       askedWithoutParity,
       {{"IE_Command=SetIE", "RxStatusIE=Yes", "IO_StatusIE=Yes", "DCD_Interrupts=BothEdges",
         "RxBreakAbortIE=Yes"},
        kFinishReceiverSet[0]}},
      {true,
       askedWithParity,
       {{"IE_Command=SetIE", "RxStatusIE=Yes", "IO_StatusIE=Yes", "DCD_Interrupts=BothEdges",
         "RxBreakAbortIE=Yes", "ParityErrorIE=Yes"},
        kFinishReceiverSet[0]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parity ? "parity checked" : "no parity");
    DialogueRig rig;
    Prepared(rig, "Asynchronous").set(InitVar::RxMethod, "Polling");
    // With this variable already set, the routine goes directly to the status questions and does
    // not ask whether they are wanted.
    rig.set(InitVar::StatusIntEnable, "Yes");
    if (c.parity) rig.preset({{"RxParity", "Enabled"}});
    std::vector<testing::Answer> script = {AskField("ExitHuntIE", "No"),
                                           AskField("RxBreakAbortIE", "Yes"),
                                           AskField("RxOverrunIE", "No"),
                                           AskField("RxC_Interrupts", "Disabled"),
                                           AskField("RxREQ_Interrupts", "Disabled"),
                                           AskField("DCD_Interrupts", "BothEdges"),
                                           AskField("RCC_OverflowIE", "No"),
                                           AskField("BRG0_ZC_IE", "No"),
                                           AskField("BRG1_ZC_IE", "No"),
                                           AskField("RxStatBlockXfer", "NoStatusBlock")};
    if (c.parity) script.insert(script.begin() + 2, AskField("ParityErrorIE", "Yes"));
    rig.implement(InitVar::RxMethod, script);
    EXPECT_EQ(rig.view.asked, c.asked);
    EXPECT_EQ(rig.newSets(), c.sets);
    // StatusIntEnable already Yes: the interrupt vectors are not asked here.
    EXPECT_FALSE(rig.state.interruptsAsked);
    // The polling advice has to be the very first note, ahead of anything about status interrupts.
    EXPECT_EQ(rig.notes().front(),
              "Read in RICR the number of characters currently in the receive FIFO");
    EXPECT_TRUE(rig.noted("Enable or disable the following status interrupts"));
    EXPECT_FALSE(rig.noted("...for Device Status interrupts"));
  }
}

// For an asynchronous transmitter the first status question is about the TxC pin, and
// TxActionAtEOT is left out because there are no frames to end.
TEST(MethodRoutines, AsynchronousTransmitterHasNoTransmitStatusQuestionsAndNoEndOfFrame) {
  DialogueRig rig;
  Prepared(rig, "Asynchronous").set(InitVar::TxMethod, "Polling");
  rig.set(InitVar::StatusIntEnable, "Yes");
  rig.implement(
      InitVar::TxMethod,
      {AskField("TxC_Interrupts", "RisingEdgeOnly"), AskField("TxREQ_Interrupts", "Disabled"),
       AskField("CTS_Interrupts", "Disabled"), AskField("BRG0_ZC_IE", "No"),
       AskField("BRG1_ZC_IE", "No"), AskField("TxStatBlockXfer", "NoStatusBlock")});
  // One edge selected on TxC turns on IO_StatusIE. The finishing step has nothing to change, so it
  // leaves no second set behind.
  EXPECT_EQ(
      rig.newSets(),
      (CommandSetList{{"IE_Command=SetIE", "IO_StatusIE=Yes", "TxC_Interrupts=RisingEdgeOnly"}}));
  EXPECT_FALSE(rig.noted("First, program the desired Transmit Status interrupts"));
}

// Covers both directions, both level-driven methods and both bus widths. The width changes the
// wording of the level question but not the commands, so each list of sets is used for two cases.
TEST(MethodRoutines, LevelQuestionsWordedForTheBusWidth) {
  struct Case {
    InitVar variable;
    const char* method;
    bool sixteenBit;
    const char* levelField;
    const char* wording;
    CommandSetList sets;
  };
  // A level of 0 stands for one byte, so the programmed number is one less than the level. A
  // 16-bit bus moves two bytes at a time and needs an even level, hence the request for an odd
  // number: 7 programs a level of 8.
  const char* const kEven8Tx = "Select an interrupt level (0 for 1-byte location free in FIFO)";
  const char* const kEven8Rx = "Select an interrupt level (0 for 1 byte in the FIFO)";
  const char* const kEvenInt = "Select an even interrupt level (program an odd number)";
  const char* const kReq8 = "Select a request level (0 for 1-byte location free in FIFO)";
  const char* const kEvenReq = "Select an even request level (program an odd number)";
  // The select command decides which level the upper byte of the FIFO's control register shows. It
  // forms a set of its own in front, so that it has taken effect before the level is written.
  const CommandSetList txInterrupt = {{"TxCommand=SelectIntLevel"},
                                      {"IE_Command=SetIE", "TxDataIE=Yes", "TxFIFO_IntLevel=7"}};
  // The receiver closes a set of its own after the level.
  const CommandSetList rxInterrupt = {{"RxCommand=SelectIntLevel"},
                                      {"RxFIFO_IntLevel=7"},
                                      {"IE_Command=SetIE", "RxDataIE=Yes"},
                                      kFinishReceiverSet[0]};
  // The request pin is held at Output1 for now. The Enables routine later switches it to its
  // request function, so no DMA request goes out while the channel is still being set up.
  const CommandSetList txDma = {
      {"TxCommand=SelectReqLevel"},
      {"TxACK_PinControl=TxAckInput", "TxREQ_PinControl=Output1", "TxFIFO_DMA_Level=7"}};
  // The receiver's level again has a set to itself, while the acknowledge and request pins follow
  // together in the next one.
  const CommandSetList rxDma = {{"RxCommand=SelectReqLevel"},
                                {"RxFIFO_DMA_Level=7"},
                                {"RxACK_PinControl=RxAckInput", "RxREQ_PinControl=Output1"},
                                kFinishReceiverSet[0]};
  const Case cases[] = {
      {InitVar::TxMethod, "Interrupt", false, "TxFIFO_IntLevel", kEven8Tx, txInterrupt},
      {InitVar::TxMethod, "Interrupt", true, "TxFIFO_IntLevel", kEvenInt, txInterrupt},
      {InitVar::RxMethod, "Interrupt", false, "RxFIFO_IntLevel", kEven8Rx, rxInterrupt},
      {InitVar::RxMethod, "Interrupt", true, "RxFIFO_IntLevel", kEvenInt, rxInterrupt},
      {InitVar::TxMethod, "DMA", false, "TxFIFO_DMA_Level", kReq8, txDma},
      {InitVar::TxMethod, "DMA", true, "TxFIFO_DMA_Level", kEvenReq, txDma},
      {InitVar::RxMethod, "DMA", false, "RxFIFO_DMA_Level", kReq8, rxDma},
      {InitVar::RxMethod, "DMA", true, "RxFIFO_DMA_Level", kEvenReq, rxDma},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.levelField) + (c.sixteenBit ? " 16-bit" : " 8-bit"));
    DialogueRig rig;
    Prepared(rig, "Asynchronous").set(c.variable, c.method);
    if (c.sixteenBit) rig.preset({{"BusWidth", "16BitBus"}});
    // Marks the vectors as already asked, which keeps their questions out of the scripts of the
    // interrupt cases and lets one script serve both methods.
    rig.state.interruptsAsked = true;
    const bool tx = c.variable == InitVar::TxMethod;
    rig.implement(c.variable,
                  {AskFieldNumber(c.levelField, 7), AskChoice(InitVar::StatusIntEnable, "No"),
                   AskField(tx ? "TxStatBlockXfer" : "RxStatBlockXfer", "NoStatusBlock")});
    EXPECT_EQ(rig.newSets(), c.sets);
    // Goes through all the wordings and expects each to be present exactly when it is the one
    // named in the case, so a wrong additional prompt fails too.
    for (const char* wording : {kEven8Tx, kEven8Rx, kEvenInt, kReq8, kEvenReq})
      EXPECT_EQ(rig.noted(wording), std::string_view(wording) == c.wording) << wording;
    // Reads back the field itself, because the sets show only that a command was issued. The level
    // selection checked after it must be 2 for interrupts and 3 for DMA.
    EXPECT_EQ(rig.valueOf(c.levelField), "7");
    // The upper byte of the FIFO's control register shows the chosen level.
    EXPECT_EQ(tx ? rig.device.levels.tx : rig.device.levels.rx,
              std::string_view(c.method) == "DMA" ? 3 : 2);
  }
}

// Sets up the transmitter and then the receiver on one rig. The first run asks for the vectors and
// sets interruptsAsked; the second must find the flag and leave those questions out.
TEST(MethodRoutines, InterruptVectorsAreAskedOnlyOnceBetweenConfigurations) {
  DialogueRig rig;
  Prepared(rig, "Asynchronous").set(InitVar::TxMethod, "Interrupt");
  rig.set(InitVar::RxMethod, "Interrupt");
  rig.implement(
      InitVar::TxMethod,
      {AskFieldNumber("TxFIFO_IntLevel", 3), AskField("IntVectControl", "Enabled"),
       AskFieldNumber("IntVectCtrlField", 0x20), AskField("VectIncludeStat", "Yes"),
       AskField("VIS_Level", "TxData_Above"), AskField("LowerChainIntCtl", "Disabled"),
       AskChoice(InitVar::StatusIntEnable, "No"), AskField("TxStatBlockXfer", "NoStatusBlock")});
  // The vector answers and the transmit interrupt enable share one set. The number given as 0x20
  // appears in decimal as 32, and IntVectControl is missing because Enabled was already its value.
  EXPECT_EQ(rig.newSets(),
            (CommandSetList{{"TxCommand=SelectIntLevel"},
                            {"IntVectCtrlField=32", "LowerChainIntCtl=Disabled",
                             "VectIncludeStat=Yes", "VIS_Level=TxData_Above", "IE_Command=SetIE",
                             "TxDataIE=Yes", "TxFIFO_IntLevel=3"}}));
  // The note about the vector depends on the bus width. BusWidth is not preset to 16 bits here, so
  // the text for the 16-bit bus must not appear.
  EXPECT_TRUE(rig.noted(
      "Note: the upper byte of the IVR register always contains the interrupt status code "
      "(highest priority interrupt pending)"));
  EXPECT_FALSE(rig.noted(
      "Note: during the interrupt acknowledge cycle on the 16-bit bus, the upper byte always "
      "contains the interrupt vector with interrupt status"));
  EXPECT_TRUE(rig.state.interruptsAsked);

  // The second run reuses the rig with all its state. Its questions and new sets are compared
  // alone, without those of the transmitter run.
  rig.implement(InitVar::RxMethod,
                {AskFieldNumber("RxFIFO_IntLevel", 3), AskChoice(InitVar::StatusIntEnable, "No"),
                 AskField("RxStatBlockXfer", "NoStatusBlock")});
  EXPECT_EQ(rig.view.asked,
            (std::vector<std::string>{"field RxFIFO_IntLevel", "variable StatusIntEnable",
                                      "field RxStatBlockXfer"}));
  EXPECT_EQ(rig.newSets(), (CommandSetList{{"RxCommand=SelectIntLevel"},
                                           {"RxFIFO_IntLevel=3"},
                                           {"IE_Command=SetIE", "RxDataIE=Yes"},
                                           kFinishReceiverSet[0]}));
  // Setting the receive enable must not disturb the transmit enable made by the first run, so both
  // have to read Yes at the end.
  EXPECT_EQ(rig.valueOf("TxDataIE"), "Yes");
  EXPECT_EQ(rig.valueOf("RxDataIE"), "Yes");
}

// The vector questions form an inner dialogue. Esc there drops that part and returns to the method
// routine, which goes on to the status question and completes normally.
TEST(MethodRoutines, EscInsideTheInterruptVectorsEndsOnlyThatDialogue) {
  DialogueRig rig;
  Prepared(rig, "Asynchronous").set(InitVar::TxMethod, "Interrupt");
  rig.implement(
      InitVar::TxMethod,
      {AskFieldNumber("TxFIFO_IntLevel", 1), EscAtField("IntVectControl"),
       AskChoice(InitVar::StatusIntEnable, "No"), AskField("TxStatBlockXfer", "NoStatusBlock")});
  // The value 2 is the Interrupt choice. It is kept because the method itself was not abandoned,
  // and the set that follows contains no vector fields.
  EXPECT_EQ(rig.variables[InitVar::TxMethod].value, 2u);
  EXPECT_EQ(rig.newSets(),
            (CommandSetList{{"TxCommand=SelectIntLevel"},
                            {"IE_Command=SetIE", "TxDataIE=Yes", "TxFIFO_IntLevel=1"}}));
  // Asked once, even though left with Esc.
  EXPECT_TRUE(rig.state.interruptsAsked);
}

// Here the vectors are answered in full and Esc comes later, in the finishing step, so the whole
// method is undone, including the vector fields.
TEST(MethodRoutines, AbandonedAfterTheInterruptVectorsStillCountsThemAsAsked) {
  DialogueRig rig;
  Prepared(rig, "Asynchronous").set(InitVar::TxMethod, "Interrupt");
  rig.implement(InitVar::TxMethod,
                {AskFieldNumber("TxFIFO_IntLevel", 1), AskField("IntVectControl", "Disabled"),
                 AskField("LowerChainIntCtl", "Enabled"), AskChoice(InitVar::StatusIntEnable, "No"),
                 EscAtField("TxStatBlockXfer")});
  EXPECT_EQ(rig.sequence.CountEntries(), 1u);
  // The answer Disabled had been given before the Esc. Reading Enabled again shows that the fields
  // of the inner dialogue are rolled back along with the rest.
  EXPECT_EQ(rig.valueOf("IntVectControl"), "Enabled");
  EXPECT_EQ(rig.variables[InitVar::TxMethod].value, kUndefined);
  // The flag is not part of the roll-back: once the vector dialogue has been entered, it counts as
  // asked whatever happens to the method.
  EXPECT_TRUE(rig.state.interruptsAsked);
}

// SelectReqLevel is issued before the level question, so at the Esc there is already a set to
// remove and a changed level selection to put back.
TEST(MethodRoutines, EscAfterAHalfWaySetRemovesItAndRestoresTheLevel) {
  DialogueRig rig;
  Prepared(rig, "HDLC").set(InitVar::RxMethod, "DMA");
  const RegisterValues before = rig.device.words;
  rig.implement(InitVar::RxMethod, {EscAtField("RxFIFO_DMA_Level")});
  EXPECT_EQ(rig.sequence.CountEntries(), 1u);
  EXPECT_EQ(rig.device.words, before);
  // A selection of 1 is the fill level. It is checked apart from the register words because the
  // device keeps the selection separately.
  EXPECT_EQ(rig.device.levels.rx, 1);
  EXPECT_EQ(rig.variables[InitVar::RxMethod].value, kUndefined);
}

TEST(MethodRoutines, GeneratorInterruptAlreadyEnabledIsNotAskedAgain) {
  DialogueRig rig;
  Prepared(rig, "Asynchronous").set(InitVar::TxMethod, "Polling");
  rig.set(InitVar::StatusIntEnable, "Yes");
  // The transmitter and the receiver both offer the generator interrupts. With this one already
  // on, the script has no answer for BRG0_ZC_IE and the dialogue must pass over it.
  rig.preset({{"BRG0_ZC_IE", "Yes"}});
  rig.implement(InitVar::TxMethod,
                {AskField("TxC_Interrupts", "Disabled"), AskField("TxREQ_Interrupts", "Disabled"),
                 AskField("CTS_Interrupts", "Disabled"), AskField("BRG1_ZC_IE", "No"),
                 AskField("TxStatBlockXfer", "NoStatusBlock")});
  EXPECT_EQ(rig.view.asked,
            (std::vector<std::string>{"field TxC_Interrupts", "field TxREQ_Interrupts",
                                      "field CTS_Interrupts", "field BRG1_ZC_IE",
                                      "field TxStatBlockXfer"}));
  // Not enabled on the account of a generator this routine did not ask.
  EXPECT_TRUE(rig.newSets().empty());
  // BRG1_ZC_IE was answered No and BRG0_ZC_IE was not asked, so nothing in this run calls for the
  // group enable.
  EXPECT_EQ(rig.valueOf("DeviceStatusIE"), "No");
}

// HDLC adds the question about inhibiting requests between frames, which the asynchronous DMA
// cases do not have. Its answer joins the acknowledge pin, request pin and level in a single set.
TEST(MethodRoutines, HdlcDmaInhibitsRequestsBetweenFrames) {
  DialogueRig rig;
  Prepared(rig, "HDLC").set(InitVar::TxMethod, "DMA");
  rig.implement(
      InitVar::TxMethod,
      {AskFieldNumber("TxFIFO_DMA_Level", 15), AskField("TxDmaTrigger", "Inhibit"),
       AskChoice(InitVar::StatusIntEnable, "No"), AskField("TxActionAtEOT", "WaitForSendCmd"),
       AskField("TxStatBlockXfer", "NoStatusBlock")});
  // Three stages can be told apart: the level selection, the DMA settings, and the finishing step,
  // which adds only TxActionAtEOT because no status block was chosen.
  EXPECT_EQ(rig.newSets(), (CommandSetList{{"TxCommand=SelectReqLevel"},
                                           {"TxDmaTrigger=Inhibit", "TxACK_PinControl=TxAckInput",
                                            "TxREQ_PinControl=Output1", "TxFIFO_DMA_Level=15"},
                                           {"TxActionAtEOT=WaitForSendCmd"}}));
  const std::vector<std::string> notes = rig.notes();
  const auto at = [&](std::string_view note) {
    return std::find(notes.begin(), notes.end(), note) - notes.begin();
  };
  // The positions are signed iterator differences, so the size is converted to the same signed
  // type before the two are compared.
  const auto end = static_cast<std::ptrdiff_t>(notes.size());
  EXPECT_LT(at("Do you want to inhibit the requests between frames?"),
            at("After each frame, re-enable the requests with a TriggerDMA or PurgeFIFO command "
               "in CCAR"));
  EXPECT_LT(at("Note: although the transmitter is held off, the transmit DMA requests are still "
               "active..."),
            at("...to inhibit the requests, use the TxDmaTrigger field in CCR"));
  // A note that was not found has the position end. This check therefore proves that the last note
  // is really there, which the preceding comparison alone would not show.
  EXPECT_LT(at("...to inhibit the requests, use the TxDmaTrigger field in CCR"), end);
}

}  // namespace
}  // namespace rvx
