/*
 * Runs the BaudRate routine from its questions to the resulting register commands. The routine
 * needs a protocol, a usable rate, and a clock with its pin; it then asks for the direction, the
 * factor or DPLL, the counter and the generator. From these it divides the clock: rate = clock /
 * (counter x factor x (time constant + 1)), with parts left out when unused. A rate that cannot be
 * met exactly must be confirmed, and declining or pressing Esc undoes the registers but keeps the
 * clock answers. Scripts list the answers in the order of the questions.
 */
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

using testing::AskChoice;

const char* const kSetProtocolFirst = "Set Protocol before setting baud rate";

struct BaudRateRoutine : DialogueFixture {
  // Protocol and the wanted rate as the user left them before implementing.
  void given(std::string_view protocol, std::uint32_t baudRate) {
    set(InitVar::Protocol, protocol);
    // Only the value is written, not its shown text, because the routine works from the value.
    variables[InitVar::BaudRate].value = baudRate;
  }
  // Compares the whole note, so carriage returns and padding in the expected text must match
  // exactly.
  bool noted(std::string_view note) const {
    return std::find(view.notes.begin(), view.notes.end(), note) != view.notes.end();
  }
  // Looks up the name of the field's current code through its binary text, padded to the field's
  // width. The field name must exist, since the result of FindField is dereferenced unchecked; a
  // code without a name gives "?".
  std::string valueName(std::string_view name) const {
    const Field& f = *FindField(name);
    return std::string(ValueName(f, ToBinaryText(device.FieldValue(f), f.width)).value_or("?"));
  }
};

// The questions of an asynchronous run from an unknown clock, up to the
// generator: clock rate, pin, direction, clock-rate factor, counter, generator.
Script asynchronousAnswers(std::uint32_t clock,
                           testing::Answer ctr = AskChoice(InitVar::CTR_X, "Automatic_CTR0"),
                           testing::Answer brg = AskChoice(InitVar::BRG_X, "Automatic_BRG0")) {
  // The order matters: Async_X is asked only for an asynchronous protocol, and HDLC scripts have
  // UseDPLL in its place. The last question, about the other clock pin, is left to each test.
  return {AskVariable(InitVar::ExtClockRate, clock),
          AskChoice(InitVar::ExtClockPin, "RxC_Pin"),
          AskChoice(InitVar::ThisBaudRateFor, "RxAndTx"),
          AskChoice(InitVar::Async_X, "Automatic"),
          ctr,
          brg};
}
// The script is taken by value, so extending it leaves the caller's own script unchanged.
Script with(Script script, std::initializer_list<testing::Answer> more) {
  script.insert(script.end(), more);
  return script;
}
// Does the same where the second part is already a Script rather than a braced list.
Script then(Script script, const Script& more) {
  script.insert(script.end(), more.begin(), more.end());
  return script;
}

TEST_F(BaudRateRoutine, ExactRateFromItsClockProgramsGeneratorAndClocks) {
  given("Asynchronous", 9600);
  implement(InitVar::BaudRate,
            with(asynchronousAnswers(9830400), {AskField("TxC_PinControl", "BRG0_Output")}));
  EXPECT_EQ(
      CommandSets(sequence),
      // CCSR, IOCR, then TC0R; fields set to the values they had (the
      // generator disabled, continuous mode, factor 16) give no command.
      (CommandSetList{{"BRG0_ClkSource=RxC_Pin", "TxClkSource=BRG0_Output",
                       "RxClkSource=BRG0_Output", "TxC_PinControl=BRG0_Output", "TimeConst0=63"}}));
  // 9830400 / (9600 x 16) is exactly 64, and the register holds one less than the divider.
  EXPECT_EQ(field("TimeConst0"), 63);
  EXPECT_EQ(valueName("BRG0_ClkSource"), "RxC_Pin");
  EXPECT_EQ(valueName("TxClockRateAsync"), "DataRate16X");
  EXPECT_EQ(valueName("DPLL_Mode"), "Disabled");
  // Asynchronous runs do not ask about the DPLL; the routine answers No itself and disables it.
  EXPECT_EQ(variables[InitVar::UseDPLL].value, ChoiceNamed(InitVar::UseDPLL, "No"));
  EXPECT_EQ(variables[InitVar::BaudRate].value, 9600u);
  EXPECT_TRUE(state.brg0Programmed);
  EXPECT_FALSE(state.brg1Programmed);
  EXPECT_TRUE(noted("5-bit counters not used to achieve this baud rate"));
  EXPECT_TRUE(
      noted("     BAUD RATE\r     =========\r Requested :\r    9600\r Closest possible :\r"
            "    9600\r Error : +0.00 %"));
  // An exact rate needs no consent, so no yes or no question may appear.
  EXPECT_EQ(std::count_if(view.asked.begin(), view.asked.end(),
                          [](const std::string& a) { return a.starts_with("question"); }),
            0);
  EXPECT_EQ(valuesAtEnd(), device.words);

  // Implemented again, the clock it has is kept: neither rate nor pin is asked.
  view.asked.clear();
  implement(
      InitVar::BaudRate,
      {AskChoice(InitVar::ThisBaudRateFor, "RxAndTx"), AskChoice(InitVar::Async_X, "Automatic"),
       AskChoice(InitVar::CTR_X, "Automatic_CTR0"), AskChoice(InitVar::BRG_X, "Automatic_BRG0"),
       AskField("TxC_PinControl", "BRG0_Output")});
  // The clock rate and pin would have come first, so finding the direction in front shows that
  // both were skipped.
  EXPECT_EQ(view.asked.front(), "variable ThisBaudRateFor");
}

TEST_F(BaudRateRoutine, InexactRateIsAskedAndReplacesTheRateWhenConfirmed) {
  given("Asynchronous", 9600);
  // 10000000 / (9600 x 16) is 65.1. The nearest divider, 65, gives 9615 and a time constant of 64,
  // so the user must accept the difference before anything is implemented.
  implement(InitVar::BaudRate,
            with(asynchronousAnswers(10000000),
                 {Confirm(true, " Implement ? (Y/N): "), AskField("TxC_PinControl", "InputPin")}));
  EXPECT_EQ(variables[InitVar::BaudRate].value, 9615u);
  EXPECT_EQ(variables[InitVar::BaudRate].text, "9615          ");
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
  given("Asynchronous", 9600);
  // Declining counts as abandoning: the requested rate becomes Undefined and no set is added. The
  // script ends here because the pin question is never reached.
  implement(InitVar::BaudRate, with(asynchronousAnswers(10000000), {Confirm(false)}));
  EXPECT_EQ(variables[InitVar::BaudRate].value, kUndefined);
  EXPECT_EQ(sequence.CountEntries(), 1u);
  EXPECT_EQ(device.words, ResetValues());
  EXPECT_FALSE(state.brg0Programmed);
  // What was asked on the way stays.
  EXPECT_EQ(variables[InitVar::ExtClockRate].value, 10000000u);
}

TEST_F(BaudRateRoutine, FastModeStillAsksToConfirmAnInexactRate) {
  given("Asynchronous", 9600);
  // Fast mode answers an ordinary question with No unasked. Here that would silently abandon the
  // rate, so this question has to be put to the user all the same.
  view.setPauseKeys({false});
  implement(InitVar::BaudRate, with(asynchronousAnswers(10000000),
                                    {Confirm(true), AskField("TxC_PinControl", "InputPin")}));
  EXPECT_EQ(view.pauses, 1);
  EXPECT_EQ(variables[InitVar::BaudRate].value, 9615u);
}

TEST_F(BaudRateRoutine, ProtocolMustBeSetFirst) {
  variables[InitVar::BaudRate].value = 9600;
  // The empty script shows that the protocol is checked before any question. The rate typed
  // beforehand is dropped along with the attempt.
  implement(InitVar::BaudRate, {});
  EXPECT_EQ(view.notes, std::vector<std::string>{kSetProtocolFirst});
  EXPECT_EQ(variables[InitVar::BaudRate].value, kUndefined);
  EXPECT_EQ(sequence.CountEntries(), 1u);
}

TEST_F(BaudRateRoutine, EscAtTheLastQuestionForgetsTheGeneratorAndLevels) {
  given("Asynchronous", 9600);
  // By the time of the pin question BRG1 has been set up, so Esc here has the most to undo: the
  // register values and the flag that marks the generator as programmed.
  implement(InitVar::BaudRate,
            with(asynchronousAnswers(9830400, AskChoice(InitVar::CTR_X, "Automatic_CTR0"),
                                     AskChoice(InitVar::BRG_X, "Automatic_BRG1")),
                 {testing::EscAtField("TxC_PinControl")}));
  EXPECT_FALSE(state.brg1Programmed);
  EXPECT_EQ(sequence.CountEntries(), 1u);
  EXPECT_EQ(device.words, ResetValues());
  EXPECT_EQ(variables[InitVar::BaudRate].value, kUndefined);
}

TEST_F(BaudRateRoutine, NothingSlowEnoughBeepsThreeTimesAndAbandons) {
  given("Asynchronous", 1);
  // Without the counter, the divider of 10000000 needed for 1 baud would have to come from the
  // factor and the time constant alone, and they do not reach that far. The run ends before any
  // confirmation.
  implement(InitVar::BaudRate, asynchronousAnswers(10000000, AskChoice(InitVar::CTR_X, "NotUsed")));
  EXPECT_EQ(view.beeps, 3);
  EXPECT_EQ(view.notes.back(), "Please report your current settings to Telvo");
  EXPECT_EQ(variables[InitVar::BaudRate].value, kUndefined);
  EXPECT_EQ(sequence.CountEntries(), 1u);
}

TEST_F(BaudRateRoutine, SlowRateUsesTheCounter) {
  given("Asynchronous", 1);
  implement(InitVar::BaudRate,
            with(asynchronousAnswers(10000000, AskVariable(InitVar::CTR_X, kUndefined)),
                 {AskField("TxC_PinControl", "InputPin")}));
  // CTR_X left Undefined counts as Automatic_CTR0: the counter is programmed.
  EXPECT_EQ(valueName("CTR0_Divisor"), "4X");
  EXPECT_EQ(valueName("CTR0_ClkSource"), "RxC_Pin");
  EXPECT_EQ(valueName("BRG0_ClkSource"), "CTR0_Output");
  // The counter divides by 4 and the factor by 64, so 10000000 / 256 = 39062.5 is left for the
  // generator. A divider of 39062 is stored as 39061 and gives 1.00001 baud, which rounds to the
  // request, and the script needs no confirmation.
  EXPECT_EQ(field("TimeConst0"), 39061);
  EXPECT_EQ(valueName("TxClockRateAsync"), "DataRate64X");
  EXPECT_EQ(valueName("TxClkSource"), "BRG0_Output");
}

TEST_F(BaudRateRoutine, ClockTooSlowBypassesTheGenerator) {
  given("Asynchronous", 1000000);
  // Both clock values are held beforehand, so the script starts with the direction.
  variables[InitVar::ExtClockRate].value = 10000000;
  set(InitVar::ExtClockPin, "TxC_Pin");
  implement(
      InitVar::BaudRate,
      {AskChoice(InitVar::ThisBaudRateFor, "RxAndTx"), AskChoice(InitVar::Async_X, "Automatic"),
       AskChoice(InitVar::CTR_X, "Automatic_CTR0"), AskChoice(InitVar::BRG_X, "Automatic_BRG0"),
       Confirm(true), AskField("RxC_PinControl", "InputPin")});
  EXPECT_TRUE(noted("Smallest possible divider is selected"));
  // The factor of 16 alone already brings 10000000 down to 625000, below the wanted 1000000, so no
  // further division helps. The clock sources then take the pin directly and BRG0 stays
  // unprogrammed, although it was chosen.
  EXPECT_EQ(variables[InitVar::BaudRate].value, 625000u);
  EXPECT_FALSE(state.brg0Programmed);
  EXPECT_EQ(CommandSets(sequence),
            (CommandSetList{{"TxClkSource=TxC_Pin", "RxClkSource=TxC_Pin"}}));
}

TEST_F(BaudRateRoutine, HdlcWithTheDpll) {
  given("HDLC", 64000);
  // The decoding method as an earlier set left it.
  ChangeField(device, testing::FieldNamed("RxDataDecode"),
              testing::Code(testing::FieldNamed("RxDataDecode"), "BiphaseSpace"));
  // Applying now makes the decoding method part of the starting state, so it is not mixed with the
  // commands of the routine.
  dialogue.applyCommands();
  implement(
      InitVar::BaudRate,
      {AskVariable(InitVar::ExtClockRate, 10000000), AskChoice(InitVar::ExtClockPin, "RxC_Pin"),
       AskChoice(InitVar::ThisBaudRateFor, "RxAndTx"), AskChoice(InitVar::UseDPLL, "Yes"),
       AskChoice(InitVar::DPLL_X, "Automatic"), AskChoice(InitVar::CTR_X, "Automatic_CTR0"),
       AskChoice(InitVar::BRG_X, "Automatic_BRG0"), Confirm(true),
       AskField("TxC_PinControl", "InputPin")});
  EXPECT_EQ(variables[InitVar::BaudRate].value, 62500u);
  // The DPLL mode is not asked for; it follows from the BiphaseSpace decoding already in the
  // device.
  EXPECT_EQ(valueName("DPLL_Mode"), "BiphasMarkSpac");
  EXPECT_EQ(valueName("DPLL_AdjSyncEdge"), "BothEdges");
  EXPECT_EQ(valueName("DPLL_Divisor"), "8X");
  EXPECT_EQ(valueName("DPLL_ClkSource"), "BRG0_Output");
  // 10000000 / (64000 x 8) is 19.5. A divider of 20 is stored as 19 and gives 62500, which is why
  // the script confirms the rate.
  EXPECT_EQ(field("TimeConst0"), 19);
  EXPECT_EQ(valueName("TxClkSource"), "DPLL_Output");
  EXPECT_EQ(valueName("RxClkSource"), "DPLL_Output");
  EXPECT_TRUE(
      noted("The DPLL delivers the Tx clock: you must receive clock information at all "
            "times for transmitting!"));
}

TEST_F(BaudRateRoutine, HdlcWithoutDpllDividesByOne) {
  given("HDLC", 64000);
  implement(
      InitVar::BaudRate,
      {AskVariable(InitVar::ExtClockRate, 9830400), AskChoice(InitVar::ExtClockPin, "TxC_Pin"),
       AskChoice(InitVar::ThisBaudRateFor, "RxAndTx"), AskChoice(InitVar::UseDPLL, "No"),
       AskChoice(InitVar::CTR_X, "Automatic_CTR0"), AskChoice(InitVar::BRG_X, "Automatic_BRG1"),
       Confirm(true), AskField("RxC_PinControl", "InputPin")});
  EXPECT_EQ(variables[InitVar::BaudRate].value, 63834u);
  // With no factor, 9830400 / 64000 = 153.6 is rounded to 154 and stored as 153. The rate becomes
  // 9830400 / 154, or 63834.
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
  given("Asynchronous", 1);
  implement(
      InitVar::BaudRate,
      {AskVariable(InitVar::ExtClockRate, 10000000), AskChoice(InitVar::ExtClockPin, "RxC_Pin"),
       AskChoice(InitVar::ThisBaudRateFor, "RxAndTx"), AskVariable(InitVar::Async_X, kUndefined),
       AskVariable(InitVar::CTR_X, kUndefined), AskVariable(InitVar::BRG_X, kUndefined),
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
  given("HDLC", 64000);
  // The clock of 10000000 on RxC_Pin is still held from the first run, since clearing the sequence
  // does not clear the variables. The questions therefore begin with the direction.
  implement(InitVar::BaudRate,
            {AskChoice(InitVar::ThisBaudRateFor, "RxAndTx"), AskChoice(InitVar::UseDPLL, "Yes"),
             AskVariable(InitVar::DPLL_X, kUndefined), AskChoice(InitVar::CTR_X, "Automatic_CTR0"),
             AskChoice(InitVar::BRG_X, "Automatic_BRG1"), Confirm(true),
             AskField("TxC_PinControl", "InputPin")});
  EXPECT_EQ(valueName("DPLL_Divisor"), "8X");
  EXPECT_EQ(valueName("DPLL_ClkSource"), "BRG1_Output");
  EXPECT_EQ(field("TimeConst1"), 19);
  EXPECT_TRUE(state.brg1Programmed);
}

// An unreadable or negative rate ("-5" is stored Undefined) is no rate: it is
// asked for as 0 is, rather than asking for a clock no answer can satisfy.
TEST_F(BaudRateRoutine, UnreadableRateIsAskedForAndEscAbandons) {
  given("Asynchronous", kUndefined);
  implement(InitVar::BaudRate, {AskVariable(InitVar::BaudRate, kUndefined),
                                testing::EscAtVariable(InitVar::BaudRate)});
  // The note comes once for the rate left beforehand and once more for the Undefined answer. Esc
  // at the second question then ends the run before the clock is asked.
  EXPECT_EQ(notes(), (std::vector<std::string>{"Please, choose a correct baud rate",
                                               "Please, choose a correct baud rate"}));
  EXPECT_EQ(sequence.CountEntries(), 1u);
  EXPECT_EQ(variables[InitVar::BaudRate].value, kUndefined);
  EXPECT_EQ(variables[InitVar::ExtClockRate].value, kUndefined);

  // A rate given there goes on to the clock.
  implement(InitVar::BaudRate,
            then({AskVariable(InitVar::BaudRate, 9600)},
                 with(asynchronousAnswers(9830400), {AskField("TxC_PinControl", "InputPin")})));
  EXPECT_EQ(field("TimeConst0"), 63);
}

// A clock as fast as the rate drives it through its pin: the pin is asked and
// made an input, whether the clock rate is answered now or was typed before.
TEST_F(BaudRateRoutine, ClockAtTheRateAsksThePinAndMakesItAnInput) {
  const Script afterThePin = {
      AskChoice(InitVar::ThisBaudRateFor, "RxAndTx"), AskChoice(InitVar::UseDPLL, "No"),
      AskChoice(InitVar::CTR_X, "Automatic_CTR0"), AskChoice(InitVar::BRG_X, "Automatic_BRG0"),
      AskField("RxC_PinControl", "InputPin")};
  // An Undefined clock is asked for, and 4800 is refused because it is slower than the wanted
  // 9600. A pin held from before is asked again once the clock rate has just been answered, while
  // a clock typed before leaves only the pin to ask.
  const struct {
    const char* where;
    std::uint32_t clockBefore;
    std::uint32_t pinBefore;
    Script clockAnswers;
  } cases[] = {
      {"answered", kUndefined, kUndefined, {AskVariable(InitVar::ExtClockRate, 9600)}},
      {"answered, with a pin from before",
       kUndefined,
       ChoiceNamed(InitVar::ExtClockPin, "RxC_Pin"),
       {AskVariable(InitVar::ExtClockRate, 9600)}},
      {"answered after a slower one",
       kUndefined,
       kUndefined,
       {AskVariable(InitVar::ExtClockRate, 4800), AskVariable(InitVar::ExtClockRate, 9600)}},
      {"typed before", 9600, kUndefined, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // A new rig for each case keeps one case's clock and pin from answering the next one's
    // questions.
    testing::DialogueRig rig;
    rig.set(InitVar::Protocol, "HDLC");
    rig.variables[InitVar::BaudRate].value = 9600;
    rig.variables[InitVar::ExtClockRate].value = c.clockBefore;
    rig.variables[InitVar::ExtClockPin].value = c.pinBefore;
    // The pin an output from an earlier set-up, so that making it an input shows.
    rig.preset({{"TxC_PinControl", "TxClkOutput"}});
    Script script = c.clockAnswers;
    script.push_back(AskChoice(InitVar::ExtClockPin, "TxC_Pin"));
    script.insert(script.end(), afterThePin.begin(), afterThePin.end());
    rig.implement(InitVar::BaudRate, script);
    EXPECT_TRUE(rig.noted("Program TxC_Pin as input pin"));
    EXPECT_EQ(rig.valueOf("TxC_PinControl"), "InputPin");
    // Divided by one from the pin itself.
    EXPECT_EQ(rig.valueOf("TxClkSource"), "TxC_Pin");
    EXPECT_EQ(rig.valueOf("RxClkSource"), "TxC_Pin");
    // The check must stop the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(rig.newSets().empty());
    const std::vector<std::string> set = rig.newSets().front();
    EXPECT_NE(std::find(set.begin(), set.end(), "TxC_PinControl=InputPin"), set.end());
  }
}

// A pin answer that names no pin is asked again: the clocks need one.
TEST_F(BaudRateRoutine, PinLeftUndefinedIsAskedAgain) {
  given("Asynchronous", 9600);
  // The usual answers from the pin on, after a first pin answer naming none.
  const Script usual = asynchronousAnswers(9830400);
  implement(InitVar::BaudRate, then({usual.front(), AskVariable(InitVar::ExtClockPin, kUndefined)},
                                    with(Script(usual.begin() + 1, usual.end()),
                                         {AskField("TxC_PinControl", "InputPin")})));
  EXPECT_EQ(valueName("RxC_PinControl"), "InputPin");
  EXPECT_EQ(field("TimeConst0"), 63);
}

// The rate's direction decides which clock sources are set: the transmitter's
// unless it is for the receiver only, the receiver's unless for the
// transmitter only.
TEST_F(BaudRateRoutine, ClockSourcesFollowTheDirectionOfTheRate) {
  const struct {
    const char* direction;
    bool tx;
    bool rx;
  } cases[] = {{"RxOnly", false, true}, {"TxOnly", true, false}, {"RxAndTx", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    testing::DialogueRig rig;
    rig.set(InitVar::Protocol, "Asynchronous");
    rig.variables[InitVar::BaudRate].value = 9600;
    rig.implement(
        InitVar::BaudRate,
        {AskVariable(InitVar::ExtClockRate, 9830400), AskChoice(InitVar::ExtClockPin, "RxC_Pin"),
         AskChoice(InitVar::ThisBaudRateFor, c.direction), AskChoice(InitVar::Async_X, "Automatic"),
         AskChoice(InitVar::CTR_X, "Automatic_CTR0"), AskChoice(InitVar::BRG_X, "Automatic_BRG0"),
         AskField("TxC_PinControl", "InputPin")});
    // at(0) throws if the run added no set, so a run that was abandoned fails here instead of
    // reading past the end.
    const std::vector<std::string> set = rig.newSets().at(0);
    const auto has = [&](const char* command) {
      return std::find(set.begin(), set.end(), command) != set.end();
    };
    EXPECT_EQ(has("TxClkSource=BRG0_Output"), c.tx);
    EXPECT_EQ(has("RxClkSource=BRG0_Output"), c.rx);
    // The command list shows what was sent and the device shows where it ended. The source outside
    // the chosen direction must neither get a command nor read BRG0_Output.
    EXPECT_EQ(rig.valueOf("TxClkSource") == "BRG0_Output", c.tx);
    EXPECT_EQ(rig.valueOf("RxClkSource") == "BRG0_Output", c.rx);
  }
}

TEST_F(BaudRateRoutine, ZeroRateIsAskedAgain) {
  given("Asynchronous", 0);
  variables[InitVar::ExtClockRate].value = 9830400;
  set(InitVar::ExtClockPin, "RxC_Pin");
  // The stored 0 and the answer 0 are both refused, so the rate is asked twice before 9600 is
  // taken. The clock and pin are already held and are not asked.
  implement(InitVar::BaudRate,
            {AskVariable(InitVar::BaudRate, 0), AskVariable(InitVar::BaudRate, 9600),
             AskChoice(InitVar::ThisBaudRateFor, "RxAndTx"), AskChoice(InitVar::Async_X, "32X"),
             AskChoice(InitVar::CTR_X, "Automatic_CTR0"),
             AskChoice(InitVar::BRG_X, "Automatic_BRG0"), AskField("TxC_PinControl", "InputPin")});
  // The factor chosen by hand is used as given: 9830400 / (9600 x 32) = 32, stored as 31. The
  // automatic factor of 16 would have given 63.
  EXPECT_EQ(field("TimeConst0"), 31);
  EXPECT_EQ(valueName("TxClockRateAsync"), "DataRate32X");
}

}  // namespace
}  // namespace rvx
