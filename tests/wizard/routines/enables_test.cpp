/*
 * Checks the closing step of a set-up, which purges the FIFOs and switches on the generators,
 * receiver, transmitter and interrupts that earlier routines prepared. Its result depends on three
 * inputs that must be in place before implement(): the method and modem variables, the state
 * flags, and the fields already held by the device. The commands go into one set, with a second
 * one for the master interrupt enable when interrupts are in use. Further tests cover missing
 * prerequisites, leaving with Esc, and the time slot variable, which produces a note and no
 * commands.
 */
#include <gtest/gtest.h>

#include "wizard/scripted_view.hpp"

namespace rvx {
namespace {

using testing::AskField;
using testing::CommandSetList;
using testing::DialogueRig;
using testing::EscAtField;
using testing::FieldValue;

// Each case varies one reason for including or leaving out a command, and compares the complete
// sets so that an unwanted command fails as surely as a missing one.
TEST(EnablesRoutine, SwitchesOnWhatTheSetUpPrepared) {
  struct Case {
    const char* name;
    const char* txMethod;
    const char* rxMethod;
    const char* modemControl;
    // Interrupts are switched on only if this flag is true and at least one enable bit is set; two
    // of the cases supply one condition without the other and expect no IP_Command and no
    // MasterIntEnable.
    bool interruptsAsked;
    // Each flag adds the enable command of its own generator, so brg0 true and brg1 false gives
    // BRG0_Enable=Yes alone.
    bool brg0, brg1;
    // Field values that earlier routines would have left in the device, such as interrupt enable
    // bits or the direction of the modem pins.
    std::vector<FieldValue> preset;
    std::vector<testing::Answer> script;
    CommandSetList sets;
  };
  const std::vector<std::string> kPurge = {"ChannelCommand=RxTxFIFO_Purge"};
  // With TxDataIE and DeviceStatusIE preset and interrupts asked, the first set holds ResetIP_IUS
  // with TxDataIP and DeviceStatusIP, and MasterIntEnable=Yes follows in a second set. Stale
  // pending bits are thus cleared before an interrupt can be raised. With modem control, a pin
  // used as an input leads to a question about its enable, while a pin used as an output leaves
  // that enable alone but still gets the fill level command.
  const Case cases[] = {
      {"both Polling, no interrupts, no modem control: one set",
       "Polling",
       "Polling",
       "No",
       false,
       true,
       false,
       {},
       {},
       {{"ChannelCommand=RxTxFIFO_Purge", "BRG0_Enable=Yes", "RxEnable=Enable",
         "RxCommand=SelectFilLevel", "TxEnable=Enable", "TxCommand=SelectFilLevel"}}},
      {"interrupts asked but no enable bit: no IP reset, no master enable",
       "Interrupt",
       "Interrupt",
       "No",
       true,
       false,
       true,
       {},
       {},
       {{"ChannelCommand=RxTxFIFO_Purge", "BRG1_Enable=Yes", "RxEnable=Enable",
         "RxCommand=SelectFilLevel", "TxEnable=Enable", "TxCommand=SelectFilLevel"}}},
      {"enable bits left from an earlier run but interrupts not asked since",
       "Interrupt",
       "Polling",
       "No",
       false,
       false,
       false,
       {{"TxDataIE", "Yes"}},
       {},
       {{"ChannelCommand=RxTxFIFO_Purge", "RxEnable=Enable", "RxCommand=SelectFilLevel",
         "TxEnable=Enable", "TxCommand=SelectFilLevel"}}},
      {"enabled sources get their pending bits cleared, then the master enable",
       "Interrupt",
       "Polling",
       "No",
       true,
       false,
       false,
       {{"TxDataIE", "Yes"}, {"DeviceStatusIE", "Yes"}},
       {},
       {{"ChannelCommand=RxTxFIFO_Purge", "IP_Command=ResetIP_IUS", "TxDataIP=Yes",
         "DeviceStatusIP=Yes", "RxEnable=Enable", "RxCommand=SelectFilLevel", "TxEnable=Enable",
         "TxCommand=SelectFilLevel"},
        {"MasterIntEnable=Yes"}}},
      {"modem control with /DCD and /CTS inputs asks both enables",
       "Polling",
       "Polling",
       "Yes",
       false,
       false,
       false,
       {{"DCD_PinControl", "DCD_Input"}, {"CTS_PinControl", "CTS_Input_"}},
       {AskField("RxEnable", "EnableWithDCD"), AskField("TxEnable", "EnableWithCTS")},
       {{"ChannelCommand=RxTxFIFO_Purge", "RxEnable=EnableWithDCD", "RxCommand=SelectFilLevel",
         "TxEnable=EnableWithCTS", "TxCommand=SelectFilLevel"}}},
      {"modem control with /DCD and /CTS outputs leaves both enables",
       "Polling",
       "Polling",
       "Yes",
       false,
       false,
       false,
       {{"DCD_PinControl", "Output1"}, {"CTS_PinControl", "Output0"}},
       {},
       {{"ChannelCommand=RxTxFIFO_Purge", "RxCommand=SelectFilLevel", "TxCommand=SelectFilLevel"}}},
      {"receiver disabled: no fill level, enable or request pin for it",
       "DMA",
       "Disabled",
       "No",
       false,
       false,
       false,
       {},
       {},
       {{"ChannelCommand=RxTxFIFO_Purge", "TxREQ_PinControl=TxRequstOutput", "TxEnable=Enable",
         "TxCommand=SelectFilLevel"}}},
      {"both DMA: both request pins",
       "DMA",
       "DMA",
       "No",
       false,
       false,
       false,
       {},
       {},
       {{"ChannelCommand=RxTxFIFO_Purge", "TxREQ_PinControl=TxRequstOutput",
         "RxREQ_PinControl=RxRequstOutput", "RxEnable=Enable", "RxCommand=SelectFilLevel",
         "TxEnable=Enable", "TxCommand=SelectFilLevel"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueRig rig;
    rig.set(InitVar::Protocol, "HDLC");
    rig.setValue(InitVar::BaudRate, 9600);
    rig.set(InitVar::TxMethod, c.txMethod);
    rig.set(InitVar::RxMethod, c.rxMethod);
    rig.set(InitVar::ModemControl, c.modemControl);
    rig.state.interruptsAsked = c.interruptsAsked;
    rig.state.brg0Programmed = c.brg0;
    rig.state.brg1Programmed = c.brg1;
    if (!c.preset.empty()) rig.preset(c.preset);
    // Taken after the preset, so that the check for a disabled receiver compares against the state
    // the routine really started from.
    const RegisterValues before = rig.device.words;
    rig.implement(InitVar::Enables, c.script);
    EXPECT_EQ(rig.newSets(), c.sets);
    // The answers and the questions must match in number. For the cases without modem inputs the
    // script is empty, which means that no question at all may be asked.
    EXPECT_EQ(rig.view.asked.size(), c.script.size());
    // Command fields are back at NullCommand once the sets are applied.
    EXPECT_EQ(rig.valueOf("ChannelCommand"), "NullCommand");
    EXPECT_EQ(rig.valueOf("IP_Command"), "NullCommand");
    // The receive and transmit levels now show the FIFO fill levels.
    EXPECT_EQ(rig.device.levels, LevelSelections{});
    // Wrapping one side in a string_view compares the characters; two const char pointers would be
    // compared by address.
    if (std::string_view(c.rxMethod) == "Disabled") {
      // A disabled receiver must keep whatever enable value it had, so the field is extracted from
      // the earlier register word instead of being compared with a fixed value.
      const Field& rxEnable = RoutineField("RxEnable");
      EXPECT_EQ(rig.device.FieldValue(rxEnable),
                ExtractField(rxEnable, before[rxEnable.registerIndex]));
    }
  }
}

TEST(EnablesRoutine, ReceiverAndTransmitterLevelSelectionsFollowTheFillCommands) {
  // From interrupt levels selected by the methods back to the fill levels.
  DialogueRig rig;
  rig.set(InitVar::Protocol, "Asynchronous");
  rig.setValue(InitVar::BaudRate, 9600);
  rig.set(InitVar::TxMethod, "Interrupt");
  // With the receiver disabled, the transmitter's fill level command is the one under test.
  rig.set(InitVar::RxMethod, "Disabled");
  rig.set(InitVar::ModemControl, "No");
  rig.preset({{"TxCommand", "SelectIntLevel"}});
  // Confirms the starting point before the routine runs: SelectIntLevel puts the selection at 2.
  // If it were already 1, the final check would pass without proving a change.
  ASSERT_EQ(rig.device.levels.tx, 2);
  rig.implement(InitVar::Enables, {});
  EXPECT_EQ(rig.device.levels.tx, 1);
}

// Leaves out one of the four main variables at a time. Each omission must give the same single
// note and add nothing to the sequence.
TEST(EnablesRoutine, NeedsTheMainVariables) {
  for (InitVar missing :
       {InitVar::Protocol, InitVar::BaudRate, InitVar::TxMethod, InitVar::RxMethod}) {
    DialogueRig rig;
    rig.set(InitVar::Protocol, "HDLC");
    rig.setValue(InitVar::BaudRate, 9600);
    rig.set(InitVar::TxMethod, "Polling");
    rig.set(InitVar::RxMethod, "Polling");
    // Everything is set first and one variable is then taken away, so the loop needs no separate
    // set-up for each case.
    rig.setValue(missing, kUndefined);
    // Gives the routine something it could switch on, so the unchanged sequence shows that the
    // prerequisites are checked before any command is kept.
    rig.state.brg0Programmed = true;
    rig.implement(InitVar::Enables, {});
    EXPECT_EQ(rig.notes(), std::vector<std::string>{
                               "Set the other main variables (Protocol, BaudRate, TxMethod, "
                               "RxMethod) before setting the \"Enable\" bits!"});
    EXPECT_EQ(rig.sequence.CountEntries(), 1u);
  }
}

TEST(EnablesRoutine, EscAtTheReceiverEnableAbandons) {
  DialogueRig rig;
  rig.set(InitVar::Protocol, "HDLC");
  rig.setValue(InitVar::BaudRate, 9600);
  rig.set(InitVar::TxMethod, "Polling");
  rig.set(InitVar::RxMethod, "Polling");
  // Modem control makes the routine ask about the receiver enable, which provides the question at
  // which Esc is pressed.
  rig.set(InitVar::ModemControl, "Yes");
  rig.state.brg0Programmed = true;
  const RegisterValues before = rig.device.words;
  rig.implement(InitVar::Enables, {EscAtField("RxEnable")});
  EXPECT_EQ(rig.sequence.CountEntries(), 1u);
  EXPECT_EQ(rig.device.words, before);
  // The generator is still programmed after the roll-back, so the flag must stay true for a later
  // run to be able to enable it.
  EXPECT_TRUE(rig.state.brg0Programmed);
}

// The choice is answered with a note alone. The variable keeps its value 2, unlike after an
// abandoned dialogue, where it would be reset to undefined.
TEST(TsaRoutine, OnlySaysTheDeviceHasNoTimeSlotAssigner) {
  DialogueRig rig;
  rig.set(InitVar::TSA, "TxRxTSA");
  const RegisterValues before = rig.device.words;
  rig.implement(InitVar::TSA, {});
  EXPECT_EQ(rig.notes(), std::vector<std::string>{"The Time Slot Assigner is not available in the "
                                                  "KPX device; choose the DKPX or RKPX"});
  EXPECT_EQ(rig.sequence.CountEntries(), 1u);
  EXPECT_EQ(rig.device.words, before);
  EXPECT_EQ(rig.variables[InitVar::TSA].value, 2u);
}

}  // namespace
}  // namespace rvx
