#include <gtest/gtest.h>

#include "support/catalogue_support.hpp"
#include "wizard/dialogue.hpp"
#include "wizard/scripted_view.hpp"

namespace rvx {
namespace {

using testing::AskField;
using testing::AskVariable;
using testing::CommandSetList;
using testing::CommandSets;
using testing::Confirm;
using testing::DialogueFixture;
using Script = std::vector<testing::Answer>;

constexpr std::uint32_t kAsynchronous = 0;
constexpr std::uint32_t kHdlc = 1;
constexpr std::uint32_t kRxCPin = 0;
constexpr std::uint32_t kTxCPin = 1;
constexpr std::uint32_t kRxAndTx = 2;
constexpr std::uint32_t kNo = 0;
constexpr std::uint32_t kYes = 1;
constexpr std::uint32_t kAutomatic = 0;
constexpr std::uint32_t kNotUsed = 1;
constexpr std::uint32_t kBrg0 = 0;
constexpr std::uint32_t kBrg1 = 1;

const char* const kSetProtocolFirst = "Set Protocol before setting baud rate";

struct BaudRateRoutine : DialogueFixture {
  // Protocol and the wanted rate as the user left them before implementing.
  void given(std::uint32_t protocol, std::uint32_t baudRate) {
    variables[var::Protocol].value = protocol;
    variables[var::BaudRate].value = baudRate;
  }
  bool noted(std::string_view note) const {
    return std::find(view.notes.begin(), view.notes.end(), note) != view.notes.end();
  }
  std::string valueName(std::string_view name) const {
    const Field& f = *FindField(name);
    return std::string(ValueName(f, ToBinaryText(device.FieldValue(f), f.width)).value_or("?"));
  }
};

// The questions of an asynchronous run from an unknown clock, up to the
// generator: clock rate, pin, direction, clock-rate factor, counter, generator.
Script asynchronousAnswers(std::uint32_t clock, std::uint32_t ctr = kAutomatic,
                           std::uint32_t brg = kBrg0) {
  return {AskVariable(var::ExtClockRate, clock),
          AskVariable(var::ExtClockPin, kRxCPin),
          AskVariable(var::ThisBaudRateFor, kRxAndTx),
          AskVariable(var::Async_X, kAutomatic),
          AskVariable(var::CTR_X, ctr),
          AskVariable(var::BRG_X, brg)};
}
Script with(Script script, std::initializer_list<testing::Answer> more) {
  script.insert(script.end(), more);
  return script;
}

TEST_F(BaudRateRoutine, ExactRateFromItsClockProgramsGeneratorAndClocks) {
  given(kAsynchronous, 9600);
  implement(var::BaudRate,
            with(asynchronousAnswers(9830400), {AskField("TxC_PinControl", "BRG0_Output")}));
  EXPECT_EQ(
      CommandSets(sequence),
      // CCSR, IOCR, then TC0R; fields set to the values they had (the
      // generator disabled, continuous mode, factor 16) give no command.
      (CommandSetList{{"BRG0_ClkSource=RxC_Pin", "TxClkSource=BRG0_Output",
                       "RxClkSource=BRG0_Output", "TxC_PinControl=BRG0_Output", "TimeConst0=63"}}));
  EXPECT_EQ(field("TimeConst0"), 63);
  EXPECT_EQ(valueName("BRG0_ClkSource"), "RxC_Pin");
  EXPECT_EQ(valueName("TxClockRateAsync"), "DataRate16X");
  EXPECT_EQ(valueName("DPLL_Mode"), "Disabled");
  EXPECT_EQ(variables[var::UseDPLL].value, kNo);
  EXPECT_EQ(variables[var::BaudRate].value, 9600u);
  EXPECT_TRUE(state.brg0Programmed);
  EXPECT_FALSE(state.brg1Programmed);
  EXPECT_TRUE(noted("5-bit counters not used to achieve this baud rate"));
  EXPECT_TRUE(
      noted("     BAUD RATE\r     =========\r Requested :\r    9600\r Closest possible :\r"
            "    9600\r Error : +0.00 %"));
  EXPECT_EQ(std::count_if(view.asked.begin(), view.asked.end(),
                          [](const std::string& a) { return a.starts_with("question"); }),
            0);
  EXPECT_EQ(valuesAtEnd(), device.words);

  // Implemented again, the clock it has is kept: neither rate nor pin is asked.
  view.asked.clear();
  implement(var::BaudRate,
            {AskVariable(var::ThisBaudRateFor, kRxAndTx), AskVariable(var::Async_X, kAutomatic),
             AskVariable(var::CTR_X, kAutomatic), AskVariable(var::BRG_X, kBrg0),
             AskField("TxC_PinControl", "BRG0_Output")});
  EXPECT_EQ(view.asked.front(), "variable ThisBaudRateFor");
}

TEST_F(BaudRateRoutine, InexactRateIsAskedAndReplacesTheRateWhenConfirmed) {
  given(kAsynchronous, 9600);
  implement(var::BaudRate,
            with(asynchronousAnswers(10000000),
                 {Confirm(true, " Implement ? (Y/N): "), AskField("TxC_PinControl", "InputPin")}));
  EXPECT_EQ(variables[var::BaudRate].value, 9615u);
  EXPECT_EQ(variables[var::BaudRate].text, "9615          ");
  EXPECT_EQ(field("TimeConst0"), 64);
  EXPECT_TRUE(
      noted("     BAUD RATE\r     =========\r Requested :\r    9600\r Closest possible :\r"
            "    9615\r Error : +0.16 %"));
  EXPECT_NE(std::find(view.asked.begin(), view.asked.end(), "question !!! Implement ? (Y/N): "),
            view.asked.end());
  EXPECT_EQ(view.questionsOverNotes, 1) << "the rates stay on screen while the user decides";
  // The generator's clock and time constant and the two clock sources.
  EXPECT_EQ(sequence.CountEntries(), 1u + 4 + 1);
}

TEST_F(BaudRateRoutine, InexactRateDeclinedAbandons) {
  given(kAsynchronous, 9600);
  implement(var::BaudRate, with(asynchronousAnswers(10000000), {Confirm(false)}));
  EXPECT_EQ(variables[var::BaudRate].value, kUndefined);
  EXPECT_EQ(sequence.CountEntries(), 1u);
  EXPECT_EQ(device.words, ResetValues());
  EXPECT_FALSE(state.brg0Programmed);
  // What was asked on the way stays.
  EXPECT_EQ(variables[var::ExtClockRate].value, 10000000u);
}

TEST_F(BaudRateRoutine, FastModeStillAsksToConfirmAnInexactRate) {
  given(kAsynchronous, 9600);
  view.setPauseKeys({false});
  implement(var::BaudRate, with(asynchronousAnswers(10000000),
                                {Confirm(true), AskField("TxC_PinControl", "InputPin")}));
  EXPECT_EQ(view.pauses, 1);
  EXPECT_EQ(variables[var::BaudRate].value, 9615u);
}

TEST_F(BaudRateRoutine, ProtocolMustBeSetFirst) {
  given(kUndefined, 9600);
  implement(var::BaudRate, {});
  EXPECT_EQ(view.notes, std::vector<std::string>{kSetProtocolFirst});
  EXPECT_EQ(variables[var::BaudRate].value, kUndefined);
  EXPECT_EQ(sequence.CountEntries(), 1u);
}

TEST_F(BaudRateRoutine, EscAtTheLastQuestionForgetsTheGeneratorAndLevels) {
  given(kAsynchronous, 9600);
  implement(var::BaudRate, with(asynchronousAnswers(9830400, kAutomatic, kBrg1),
                                {testing::EscAtField("TxC_PinControl")}));
  EXPECT_FALSE(state.brg1Programmed);
  EXPECT_EQ(sequence.CountEntries(), 1u);
  EXPECT_EQ(device.words, ResetValues());
  EXPECT_EQ(variables[var::BaudRate].value, kUndefined);
}

TEST_F(BaudRateRoutine, NothingSlowEnoughBeepsThreeTimesAndAbandons) {
  given(kAsynchronous, 1);
  implement(var::BaudRate, asynchronousAnswers(10000000, kNotUsed));
  EXPECT_EQ(view.beeps, 3);
  EXPECT_EQ(view.notes.back(), "Please report your current settings to Telvo");
  EXPECT_EQ(variables[var::BaudRate].value, kUndefined);
  EXPECT_EQ(sequence.CountEntries(), 1u);
}

TEST_F(BaudRateRoutine, SlowRateUsesTheCounter) {
  given(kAsynchronous, 1);
  implement(var::BaudRate, with(asynchronousAnswers(10000000, kUndefined),
                                {AskField("TxC_PinControl", "InputPin")}));
  // CTR_X left Undefined counts as Automatic_CTR0: the counter is programmed.
  EXPECT_EQ(valueName("CTR0_Divisor"), "4X");
  EXPECT_EQ(valueName("CTR0_ClkSource"), "RxC_Pin");
  EXPECT_EQ(valueName("BRG0_ClkSource"), "CTR0_Output");
  EXPECT_EQ(field("TimeConst0"), 39061);
  EXPECT_EQ(valueName("TxClockRateAsync"), "DataRate64X");
  EXPECT_EQ(valueName("TxClkSource"), "BRG0_Output");
}

TEST_F(BaudRateRoutine, ClockTooSlowBypassesTheGenerator) {
  given(kAsynchronous, 1000000);
  variables[var::ExtClockRate].value = 10000000;
  variables[var::ExtClockPin].value = kTxCPin;
  implement(var::BaudRate,
            {AskVariable(var::ThisBaudRateFor, kRxAndTx), AskVariable(var::Async_X, kAutomatic),
             AskVariable(var::CTR_X, kAutomatic), AskVariable(var::BRG_X, kBrg0), Confirm(true),
             AskField("RxC_PinControl", "InputPin")});
  EXPECT_TRUE(noted("Smallest possible divider is selected"));
  EXPECT_EQ(variables[var::BaudRate].value, 625000u);
  EXPECT_FALSE(state.brg0Programmed);
  EXPECT_EQ(CommandSets(sequence),
            (CommandSetList{{"TxClkSource=TxC_Pin", "RxClkSource=TxC_Pin"}}));
}

TEST_F(BaudRateRoutine, HdlcWithTheDpll) {
  given(kHdlc, 64000);
  // The decoding method as an earlier set left it.
  ChangeField(device, testing::FieldNamed("RxDataDecode"),
              testing::Code(testing::FieldNamed("RxDataDecode"), "BiphaseSpace"));
  dialogue.applyCommands();
  implement(
      var::BaudRate,
      {AskVariable(var::ExtClockRate, 10000000), AskVariable(var::ExtClockPin, kRxCPin),
       AskVariable(var::ThisBaudRateFor, kRxAndTx), AskVariable(var::UseDPLL, kYes),
       AskVariable(var::DPLL_X, kAutomatic), AskVariable(var::CTR_X, kAutomatic),
       AskVariable(var::BRG_X, kBrg0), Confirm(true), AskField("TxC_PinControl", "InputPin")});
  EXPECT_EQ(variables[var::BaudRate].value, 62500u);
  EXPECT_EQ(valueName("DPLL_Mode"), "BiphasMarkSpac");
  EXPECT_EQ(valueName("DPLL_AdjSyncEdge"), "BothEdges");
  EXPECT_EQ(valueName("DPLL_Divisor"), "8X");
  EXPECT_EQ(valueName("DPLL_ClkSource"), "BRG0_Output");
  EXPECT_EQ(field("TimeConst0"), 19);
  EXPECT_EQ(valueName("TxClkSource"), "DPLL_Output");
  EXPECT_EQ(valueName("RxClkSource"), "DPLL_Output");
  EXPECT_TRUE(
      noted("The DPLL delivers the Tx clock: you must receive clock information at all "
            "times for transmitting!"));
}

TEST_F(BaudRateRoutine, HdlcWithoutDpllDividesByOne) {
  given(kHdlc, 64000);
  implement(var::BaudRate,
            {AskVariable(var::ExtClockRate, 9830400), AskVariable(var::ExtClockPin, kTxCPin),
             AskVariable(var::ThisBaudRateFor, kRxAndTx), AskVariable(var::UseDPLL, kNo),
             AskVariable(var::CTR_X, kAutomatic), AskVariable(var::BRG_X, kBrg1), Confirm(true),
             AskField("RxC_PinControl", "InputPin")});
  EXPECT_EQ(variables[var::BaudRate].value, 63834u);
  EXPECT_EQ(field("TimeConst1"), 153);
  EXPECT_EQ(valueName("BRG1_ClkSource"), "TxC_Pin");
  EXPECT_EQ(valueName("TxClkSource"), "BRG1_Output");
  EXPECT_TRUE(state.brg1Programmed);
  EXPECT_TRUE(noted("Disable DPLL"));
}

// Sub-variables left Undefined after their questions count as their first
// choice: the automatic factor, the counter allowed, and BRG0, which is then
// what drives the clocks.
TEST_F(BaudRateRoutine, UndefinedChoicesCountAsTheFirst) {
  given(kAsynchronous, 1);
  implement(var::BaudRate,
            {AskVariable(var::ExtClockRate, 10000000), AskVariable(var::ExtClockPin, kRxCPin),
             AskVariable(var::ThisBaudRateFor, kRxAndTx), AskVariable(var::Async_X, kUndefined),
             AskVariable(var::CTR_X, kUndefined), AskVariable(var::BRG_X, kUndefined),
             AskField("TxC_PinControl", "InputPin")});
  EXPECT_EQ(valueName("TxClockRateAsync"), "DataRate64X");  // automatic: F 256 = 4 x 64
  EXPECT_EQ(valueName("CTR0_Divisor"), "4X");
  EXPECT_EQ(field("TimeConst0"), 39061);
  EXPECT_EQ(valueName("BRG0_ClkSource"), "CTR0_Output");
  EXPECT_EQ(valueName("TxClkSource"), "BRG0_Output");
  EXPECT_EQ(valueName("RxClkSource"), "BRG0_Output");
  EXPECT_TRUE(state.brg0Programmed);
  EXPECT_FALSE(state.brg1Programmed);

  // The DPLL's factor left Undefined is automatic too.
  sequence.ClearCodeSequence();
  given(kHdlc, 64000);
  implement(var::BaudRate, {AskVariable(var::ThisBaudRateFor, kRxAndTx),
                            AskVariable(var::UseDPLL, kYes), AskVariable(var::DPLL_X, kUndefined),
                            AskVariable(var::CTR_X, kAutomatic), AskVariable(var::BRG_X, kBrg1),
                            Confirm(true), AskField("TxC_PinControl", "InputPin")});
  EXPECT_EQ(valueName("DPLL_Divisor"), "8X");
  EXPECT_EQ(valueName("DPLL_ClkSource"), "BRG1_Output");
  EXPECT_EQ(field("TimeConst1"), 19);
  EXPECT_TRUE(state.brg1Programmed);
}

// No clock is at least all ones, and all ones is not above it either: the
// clock is asked again and again, without the pin, until Esc.
TEST_F(BaudRateRoutine, UndefinedRateAsksTheClockUntilEsc) {
  given(kAsynchronous, kUndefined);
  implement(
      var::BaudRate,
      {AskVariable(var::ExtClockRate, 10000000), AskVariable(var::ExtClockRate, kUndefined),
       AskVariable(var::ExtClockRate, 0xFFFFFFFE), testing::EscAtVariable(var::ExtClockRate)});
  EXPECT_EQ(sequence.CountEntries(), 1u);
}

TEST_F(BaudRateRoutine, ZeroRateIsAskedAgain) {
  given(kAsynchronous, 0);
  variables[var::ExtClockRate].value = 9830400;
  variables[var::ExtClockPin].value = kRxCPin;
  implement(var::BaudRate,
            {AskVariable(var::BaudRate, 0), AskVariable(var::BaudRate, 9600),
             AskVariable(var::ThisBaudRateFor, kRxAndTx), AskVariable(var::Async_X, 2),
             AskVariable(var::CTR_X, kAutomatic), AskVariable(var::BRG_X, kBrg0),
             AskField("TxC_PinControl", "InputPin")});
  EXPECT_EQ(field("TimeConst0"), 31);
  EXPECT_EQ(valueName("TxClockRateAsync"), "DataRate32X");
}

}  // namespace
}  // namespace rvx
