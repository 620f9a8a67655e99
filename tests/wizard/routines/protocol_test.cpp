/*
 * Runs the Protocol routine through a scripted dialogue and checks what it asks, what it records
 * and what remains after Esc. A test stores a protocol in the variables first, because the
 * questions depend on it, then calls implement with the answers in the order they will be needed.
 * The scripted view logs each question and uses up one answer for it, while accepted field answers
 * go straight into the live registers. The tests then compare the question log, the live
 * registers, the notes and the command sets in the code sequence.
 */
#include <gtest/gtest.h>

#include "wizard/dialogue.hpp"
#include "wizard/scripted_view.hpp"

namespace rvx {
namespace {

using testing::AskField;
using testing::AskFieldNumber;
using testing::AskVariable;
using testing::CommandSetList;
using testing::CommandSets;
using testing::DialogueFixture;
using testing::EscAtField;

// Codes are looked up by choice name, so the tests do not depend on how the choices are numbered.
const std::uint32_t kAsynchronous = ChoiceNamed(InitVar::Protocol, "Asynchronous");
const std::uint32_t kHdlc = ChoiceNamed(InitVar::Protocol, "HDLC");
const std::uint32_t kNo = ChoiceNamed(InitVar::ModemControl, "No");

// GoogleTest builds a new fixture for each TEST_F, so a test starts with registers at their reset
// values and an empty sequence. Only a test that runs several cases has to restore that state
// itself.
struct ProtocolRoutine : DialogueFixture {
  // Strips the kind of question from the view's log: "field RxParity" becomes "RxParity" and
  // "variable ModemControl" becomes "ModemControl". The kind need not be compared here, since the
  // view already fails when the next scripted answer is of another kind.
  std::vector<std::string> fieldsAsked() const {
    std::vector<std::string> names;
    // The cut is at the first space. An entry without one would be kept whole, because npos + 1
    // wraps to 0.
    for (const std::string& a : view.asked) names.push_back(a.substr(a.find(' ') + 1));
    return names;
  }
};

// Which questions follow from the answers, on both protocols.
TEST_F(ProtocolRoutine, AnswersDecideTheQuestionsThatFollow) {
  using Script = std::vector<testing::Answer>;
  using Names = std::vector<std::string>;
  // The script and the expected names run in parallel: an answer added to one needs its name at
  // the same place in the other.
  struct Case {
    const char* what;
    // Set before the run and expected unchanged after it.
    std::uint32_t protocol;
    Script script;
    Names asked;
  };
  // Neighbouring cases differ in the answers that open further questions. OneShaved and TwoShaved
  // bring in TxShavedBitLengt, and a parity set to Enabled brings in its sense. For the address
  // search, 1ByteNoCntl asks RxAddress8, 1BytePlusCntl adds Rx16BitControl, and ExtendPlusCntl
  // adds RxLogContEnable as well. ModemControl comes last in each case.
  const Case cases[] = {
      {"one stop bit, receive parity disabled",
       kAsynchronous,
       {AskField("TxStopBitsAsync", "One"), AskField("RxParity", "Disabled"),
        AskField("TxParity", "Enabled"), AskField("TxParitySense", "Odd"),
        AskField("RxCharLength", "7Bits"), AskField("TxCharLength", "7Bits"),
        AskVariable(InitVar::ModemControl, kNo)},
       {"TxStopBitsAsync", "RxParity", "TxParity", "TxParitySense", "RxCharLength", "TxCharLength",
        "ModemControl"}},
      {"shaved stop bits, both parities enabled",
       kAsynchronous,
       {AskField("TxStopBitsAsync", "OneShaved"), AskFieldNumber("TxShavedBitLengt", 9),
        AskField("RxParity", "Enabled"), AskField("RxParitySense", "Even"),
        AskField("TxParity", "Disabled"), AskField("RxCharLength", "8Bits"),
        AskField("TxCharLength", "8Bits"), AskVariable(InitVar::ModemControl, kNo)},
       {"TxStopBitsAsync", "TxShavedBitLengt", "RxParity", "RxParitySense", "TxParity",
        "RxCharLength", "TxCharLength", "ModemControl"}},
      {"two shaved stop bits ask the length too",
       kAsynchronous,
       {AskField("TxStopBitsAsync", "TwoShaved"), AskFieldNumber("TxShavedBitLengt", 3),
        AskField("RxParity", "Disabled"), AskField("TxParity", "Disabled"),
        AskField("RxCharLength", "8Bits"), AskField("TxCharLength", "8Bits"),
        AskVariable(InitVar::ModemControl, kNo)},
       {"TxStopBitsAsync", "TxShavedBitLengt", "RxParity", "TxParity", "RxCharLength",
        "TxCharLength", "ModemControl"}},
      {"no preamble, no address search, idle line all ones",
       kHdlc,
       {AskField("TxPreambleEnHDLC", "No"), AskField("RxAddSearchMode", "Disabled"),
        AskField("RxDataDecode", "NRZ"), AskField("TxDataEncoding", "NRZ"),
        AskField("RxCharLength", "8Bits"), AskField("TxCharLength", "8Bits"),
        AskField("RxCRC_Polynomial", "CRC_16"), AskField("TxCRC_Polynomial", "CRC_16"),
        AskField("TxUnderCondHDLC", "Abort"), AskField("TxIdleLineCond", "AllOnes"),
        AskVariable(InitVar::ModemControl, kNo)},
       {"TxPreambleEnHDLC", "RxAddSearchMode", "RxDataDecode", "TxDataEncoding", "RxCharLength",
        "TxCharLength", "RxCRC_Polynomial", "TxCRC_Polynomial", "TxUnderCondHDLC", "TxIdleLineCond",
        "ModemControl"}},
      {"preamble, one-byte address without control field, flag idle",
       kHdlc,
       {AskField("TxPreambleEnHDLC", "Yes"), AskField("TxPreamblPattern", "AllOnes"),
        AskField("TxPreambleLength", "16Bits"), AskField("RxAddSearchMode", "1ByteNoCntl"),
        AskFieldNumber("RxAddress8", 0x5A), AskField("RxDataDecode", "NRZI_Space"),
        AskField("TxDataEncoding", "NRZI_Space"), AskField("RxCharLength", "8Bits"),
        AskField("TxCharLength", "8Bits"), AskField("RxCRC_Polynomial", "CRC_CCITT"),
        AskField("TxCRC_Polynomial", "CRC_CCITT"), AskField("TxUnderCondHDLC", "Flag"),
        AskField("TxIdleLineCond", "SYNC_FlagNorml"), AskField("SharZeroFlagHDLC", "Yes"),
        AskVariable(InitVar::ModemControl, kNo)},
       {"TxPreambleEnHDLC", "TxPreamblPattern", "TxPreambleLength", "RxAddSearchMode", "RxAddress8",
        "RxDataDecode", "TxDataEncoding", "RxCharLength", "TxCharLength", "RxCRC_Polynomial",
        "TxCRC_Polynomial", "TxUnderCondHDLC", "TxIdleLineCond", "SharZeroFlagHDLC",
        "ModemControl"}},
      {"one-byte address with control field",
       kHdlc,
       {AskField("TxPreambleEnHDLC", "No"), AskField("RxAddSearchMode", "1BytePlusCntl"),
        AskFieldNumber("RxAddress8", 7), AskField("Rx16BitControl", "Yes"),
        AskField("RxDataDecode", "NRZ"), AskField("TxDataEncoding", "NRZ"),
        AskField("RxCharLength", "8Bits"), AskField("TxCharLength", "8Bits"),
        AskField("RxCRC_Polynomial", "CRC_16"), AskField("TxCRC_Polynomial", "CRC_16"),
        AskField("TxUnderCondHDLC", "Abort"), AskField("TxIdleLineCond", "MarkIdle"),
        AskVariable(InitVar::ModemControl, kNo)},
       {"TxPreambleEnHDLC", "RxAddSearchMode", "RxAddress8", "Rx16BitControl", "RxDataDecode",
        "TxDataEncoding", "RxCharLength", "TxCharLength", "RxCRC_Polynomial", "TxCRC_Polynomial",
        "TxUnderCondHDLC", "TxIdleLineCond", "ModemControl"}},
      {"extended address with control field asks all three",
       kHdlc,
       {AskField("TxPreambleEnHDLC", "No"), AskField("RxAddSearchMode", "ExtendPlusCntl"),
        AskFieldNumber("RxAddress8", 7), AskField("Rx16BitControl", "No"),
        AskField("RxLogContEnable", "Yes"), AskField("RxDataDecode", "NRZ"),
        AskField("TxDataEncoding", "NRZ"), AskField("RxCharLength", "8Bits"),
        AskField("TxCharLength", "8Bits"), AskField("RxCRC_Polynomial", "CRC_16"),
        AskField("TxCRC_Polynomial", "CRC_16"), AskField("TxUnderCondHDLC", "Abort"),
        AskField("TxIdleLineCond", "AllZeros"), AskVariable(InitVar::ModemControl, kNo)},
       {"TxPreambleEnHDLC", "RxAddSearchMode", "RxAddress8", "Rx16BitControl", "RxLogContEnable",
        "RxDataDecode", "TxDataEncoding", "RxCharLength", "TxCharLength", "RxCRC_Polynomial",
        "TxCRC_Polynomial", "TxUnderCondHDLC", "TxIdleLineCond", "ModemControl"}},
      {"Undefined asks only about modem control",
       kUndefined,
       {AskVariable(InitVar::ModemControl, kNo)},
       {"ModemControl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture. implement starts from the values at the end of the sequence, so
    // commands left by the previous case would become the starting point of this one.
    sequence.ClearCodeSequence();
    // The live registers must go back together with the sequence, as implement compares the two
    // when it finishes.
    LoadRegisterValues(device, ResetValues());
    view.asked.clear();
    variables[InitVar::Protocol].value = c.protocol;
    // implement itself fails on unused answers, an open note or an open command set, so those
    // checks are not repeated below.
    implement(InitVar::Protocol, c.script);
    EXPECT_EQ(fieldsAsked(), c.asked);
    // A routine abandoned midway would leave kUndefined here, as the Esc test for the asynchronous
    // protocol shows.
    EXPECT_EQ(variables[InitVar::Protocol].value, c.protocol);
    if (c.protocol == kHdlc) {
      // Whatever the answers: both CRC units on and preset to ones, CRC sent at
      // the end of a frame.
      EXPECT_EQ(field("TxMode"), 0b0110);
      EXPECT_EQ(field("RxMode"), 0b0110);
      // None of these fields is in the scripts, so the routine has to set them without asking.
      for (const char* name : {"RxCRC_Enable", "RxCRC_PresetVal", "TxCRC_Enable", "TxCRC_PresetVal",
                               "TxCRC_On_EOF_EOM"})
        EXPECT_EQ(field(name), 1) << name;
    }
    if (c.protocol == kUndefined) {
      // The same count as after an abandoned run: choosing Undefined records no commands.
      EXPECT_EQ(sequence.CountEntries(), 1u);
    }
  }
}

// The transmit polynomial is answered CRC_CCITT, its reset value, so only RxCRC_Polynomial appears
// in the set. RxAddress8 is given as 0x5A and listed in decimal as 90.
TEST_F(ProtocolRoutine, HdlcAppendsOneSetOfWhatChanged) {
  variables[InitVar::Protocol].value = kHdlc;
  implement(InitVar::Protocol,
            {AskField("TxPreambleEnHDLC", "No"), AskField("RxAddSearchMode", "1ByteNoCntl"),
             AskFieldNumber("RxAddress8", 0x5A), AskField("RxDataDecode", "NRZ"),
             AskField("TxDataEncoding", "NRZ"), AskField("RxCharLength", "8Bits"),
             AskField("TxCharLength", "8Bits"), AskField("RxCRC_Polynomial", "CRC_16"),
             AskField("TxCRC_Polynomial", "CRC_CCITT"), AskField("TxUnderCondHDLC", "Abort"),
             AskField("TxIdleLineCond", "AllOnes"), AskVariable(InitVar::ModemControl, kNo)});
  // The outer list holds a single set, so the commands must not be split by an apply entry. A set
  // without a closing apply would end in "(open)" and fail the comparison.
  EXPECT_EQ(CommandSets(sequence),
            // CMR's fields, then RMR's, RSR's, TMR's and TCSR's, in list order;
            // answers equal to the reset values give no command.
            (CommandSetList{{"TxMode=HDLC", "RxMode=HDLC", "RxAddSearchMode=1ByteNoCntl",
                             "RxCRC_Polynomial=CRC_16", "RxCRC_PresetVal=Ones", "RxCRC_Enable=Yes",
                             "RxAddress8=90", "TxCRC_PresetVal=Ones", "TxCRC_Enable=Yes",
                             "TxCRC_On_EOF_EOM=Yes", "TxIdleLineCond=AllOnes"}}));
  // implement clears the notes before it runs, so front and back are the first and last notes of
  // this run alone.
  EXPECT_EQ(view.notes.front(), "Set mode for the Transmitter");
  EXPECT_EQ(view.notes.back(),
            "Apply commands to the device; command fields are reset to \"NullCommand\" values");
  // Replaying the recorded commands must give the same words as the live registers, including the
  // fields set without a question.
  EXPECT_EQ(valuesAtEnd(), device.words);
}

TEST_F(ProtocolRoutine, EscAtAQuestionAbandonsEverything) {
  variables[InitVar::Protocol].value = kAsynchronous;
  // RxParity has to be Enabled for the RxParitySense question to come up. By then two answers have
  // been accepted and written to the live registers, so the checks below cover undoing them.
  implement(InitVar::Protocol, {AskField("TxStopBitsAsync", "Two"), AskField("RxParity", "Enabled"),
                                EscAtField("RxParitySense")});
  EXPECT_EQ(sequence.CountEntries(), 1u);
  EXPECT_EQ(device.words, ResetValues());
  // Esc does not keep the protocol being implemented: the variable falls back to kUndefined.
  EXPECT_EQ(variables[InitVar::Protocol].value, kUndefined);
}

// With Undefined, modem control is the first and only question, so this covers Esc before any
// answer has been accepted.
TEST_F(ProtocolRoutine, EscAtModemControlAbandons) {
  variables[InitVar::Protocol].value = kUndefined;
  implement(InitVar::Protocol, {testing::EscAtVariable(InitVar::ModemControl)});
  EXPECT_EQ(sequence.CountEntries(), 1u);
}

}  // namespace
}  // namespace rvx
