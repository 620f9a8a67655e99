/*
 * Drives the dialogues that set up the bus interface, the interrupt acknowledge pin and the modem
 * pins, using scripted answers in place of a user. A test chooses a value with rig.set(), calls
 * rig.implement() with the answers, then compares the questions asked, the command sets added, the
 * notes shown and the resulting field values. Presets and state flags must be in place before
 * implement(), because they steer the dialogue and are what a roll-back returns to. Leaving with
 * Esc is checked as carefully as finishing: the sequence and the device words must go back, while
 * some flags follow rules of their own.
 */
#include <gtest/gtest.h>

#include "wizard/scripted_view.hpp"

namespace rvx {
namespace {

using testing::AskChoice;
using testing::AskField;
using testing::Confirm;
using testing::DialogueRig;
using testing::EscAtField;

// Expected for the Separate and NotMultiplexed choices. It must be absent for SeparateLatch and
// Multiplexed, where /AS carries a signal and tying it off would contradict the other advice.
constexpr std::string_view kTieToVdd = "The /AS pin of the KPX must be tied to VDD";
constexpr std::string_view kSeparateNote =
    "Tie /AS to VDD; the address will be latched at the falling edge of /CS or /RD(/WR)";
constexpr std::string_view kLatchNote = "The address will be latched at the rising edge of /AS";
// Goes with the two separate-address choices, Separate and SeparateLatch. The 8-bit Multiplexed
// and NotMultiplexed cases check that it stays away.
constexpr std::string_view kAd14Note =
    "When writing the BCR, make sure that AD14 is low and AD15 is high: tie them or use the right "
    "address";
constexpr std::string_view kMultiplexedNote =
    "The KPX must see activity on its /AS pin for a multiplexed bus";
// A yes/no question is recorded in the asked list by its full text, whereas fields and variables
// get a "field " or "variable " prefix. A const char* converts implicitly to the std::string
// elements of that list, which a string_view would not.
constexpr const char* kSwapQuestion = "question ??? Change to Swapped Mode ? (Y/N) ";

// One complete run of the Configuration dialogue: what is answered, and what must come out of it.
// The asked list and the sets are compared whole, so an extra, missing or reordered entry fails
// the case; the notes are checked one by one for presence or absence.
struct ConfigurationCase {
  const char* name;
  std::vector<testing::Answer> script;
  std::vector<bool> pauseKeys;  // empty: every pause goes on step by step
  std::vector<std::string> asked;
  // Each inner list is one command set. Answers that match what the device already holds add no
  // command, which is why "BusWidth=8BitBus" is answered in several cases but listed in none.
  testing::CommandSetList sets;
  std::vector<std::string_view> notesShown;
  std::vector<std::string_view> notesAbsent;
  // Only the beginning of the variable's text is compared with this, so the text may carry more
  // after the pin name.
  const char* intAckPin;
};

// Follows the dialogue from the bus width to the data format for six combinations of bus,
// interface and processor. The expected sets have a fixed shape: bus commands if there are any,
// the two halves of the reset pulse, then data format commands if there are any.
TEST(ConfigurationRoutine, BusInterfaceProcessorResetPulseAndDataFormat) {
  // The pulse needs two sets because the same field takes two values in turn: Yes has to be
  // applied before No follows.
  const std::vector<std::string> kResetOn = {"ChannelReset=Yes"};
  const std::vector<std::string> kResetOff = {"ChannelReset=No"};
  // The processor decides how much is asked. Intel_8x86 yields IntAckMode=DoublePulse and the
  // PITACK pin with no question, while Other asks for the pin, and for the pulse mode only when
  // the answer is PITACK. In the last case the single false in pauseKeys selects fast mode, so the
  // swapped-mode question and its note disappear but StatusOn is still asked.
  const ConfigurationCase cases[] = {
      {"8-bit Separate, Telvo",
       {AskField("BusWidth", "8BitBus"), AskChoice(InitVar::Interface8, "Separate"),
        AskChoice(InitVar::Processor, "Telvo_K90xx")},
       {},
       {"field BusWidth", "variable Interface8", "variable Processor"},
       {{"SepAdd8BitBus=Yes"}, kResetOn, kResetOff},
       {kSeparateNote, kAd14Note, kTieToVdd,
        "Write the BCR to channel A to select a WAIT function for the WAIT//READY pin",
        "Use the /SITACK pin for a status interrupt acknowledge signal",
        "For 8-bit transfers, select the \"Status on Bytes\" option"},
       {kLatchNote, kMultiplexedNote},
       "SITACK"},
      // The address latched with /AS: no advice to tie /AS to VDD.
      {"8-bit SeparateLatch, Motorola",
       {AskField("BusWidth", "8BitBus"), AskChoice(InitVar::Interface8, "SeparateLatch"),
        AskChoice(InitVar::Processor, "Motorola_680x0")},
       {},
       {"field BusWidth", "variable Interface8", "variable Processor"},
       {{"SepAdd8BitBus=Yes"}, kResetOn, kResetOff},
       {kLatchNote, kAd14Note,
        "Write the BCR to channel B to select a READY function for the WAIT//READY pin"},
       {kTieToVdd, kSeparateNote},
       "SITACK"},
      {"8-bit Multiplexed asks the shift mode",
       {AskField("BusWidth", "8BitBus"), AskChoice(InitVar::Interface8, "Multiplexed"),
        AskField("ShiftedAddr", "ShiftRightMode"), AskChoice(InitVar::Processor, "Telvo_K90xx")},
       {},
       {"field BusWidth", "variable Interface8", "field ShiftedAddr", "variable Processor"},
       {{"ShiftedAddr=ShiftRightMode"}, kResetOn, kResetOff},
       {kMultiplexedNote},
       {kTieToVdd, kAd14Note},
       "SITACK"},
      {"8-bit NotMultiplexed, Intel needs no question",
       {AskField("BusWidth", "8BitBus"), AskChoice(InitVar::Interface8, "NotMultiplexed"),
        AskChoice(InitVar::Processor, "Intel_8x86")},
       {},
       {"field BusWidth", "variable Interface8", "variable Processor"},
       {{"IntAckMode=DoublePulse"}, kResetOn, kResetOff},
       {kTieToVdd, "Use /PITACK pin...", "...for a double-pulsed interrupt acknowledge signal"},
       {kAd14Note},
       "PITACK"},
      {"16-bit, Other asks IntAckPin and its pulse mode, swapped mode and status mode",
       {AskField("BusWidth", "16BitBus"), AskChoice(InitVar::Interface16, "NotMultiplexed"),
        AskChoice(InitVar::Processor, "Other"), AskChoice(InitVar::IntAckPin, "PITACK"),
        AskField("IntAckMode", "DoublePulse"), Confirm(true), AskField("StatusOn", "Words")},
       {},
       {"field BusWidth", "variable Interface16", "variable Processor", "variable IntAckPin",
        "field IntAckMode", kSwapQuestion, "field StatusOn"},
       {{"BusWidth=16BitBus", "IntAckMode=DoublePulse"},
        kResetOn,
        kResetOff,
        {"ChannelCommand=SwappedMemDat", "StatusOn=Words"}},
       {"This field must be set to 0 for a 16-bit bus", kTieToVdd,
        "Write the BCR to channel A or B to select a WAIT or READY function for the WAIT//READY "
        "pin",
        "Status or Pulsed Interrupt acknowledge signal?", "Single or double pulse?",
        "A command in CCAR selects the Swapped mode"},
       {},
       "PITACK"},
      {"16-bit Multiplexed in fast mode: no swapped-mode question",
       {AskField("BusWidth", "16BitBus"), AskChoice(InitVar::Interface16, "Multiplexed"),
        AskField("ShiftedAddr", "ShiftRightMode"), AskChoice(InitVar::Processor, "Other"),
        AskChoice(InitVar::IntAckPin, "SITACK"), AskField("StatusOn", "Bytes")},
       {false},
       {"field BusWidth", "variable Interface16", "field ShiftedAddr", "variable Processor",
        "variable IntAckPin", "field StatusOn"},
       {{"BusWidth=16BitBus", "ShiftedAddr=ShiftRightMode"}, kResetOn, kResetOff},
       {kMultiplexedNote},
       {kTieToVdd, "A command in CCAR selects the Swapped mode", "Single or double pulse?"},
       "SITACK"},
  };
  for (const ConfigurationCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueRig rig;
    rig.set(InitVar::Configuration, "Defined");
    // All three flags start true so that the checks at the end of the loop prove that the routine
    // cleared them, rather than finding them false from the start.
    rig.state.interruptsAsked = rig.state.brg0Programmed = rig.state.brg1Programmed = true;
    rig.implement(InitVar::Configuration, c.script, c.pauseKeys);
    EXPECT_EQ(rig.view.asked, c.asked);
    EXPECT_EQ(rig.newSets(), c.sets);
    for (std::string_view note : c.notesShown) EXPECT_TRUE(rig.noted(note)) << note;
    for (std::string_view note : c.notesAbsent) EXPECT_FALSE(rig.noted(note)) << note;
    EXPECT_TRUE(rig.variables[InitVar::IntAckPin].text.starts_with(c.intAckPin));
    // A new set-up starts with no interrupt vectors asked and no generator programmed.
    EXPECT_FALSE(rig.state.interruptsAsked);
    EXPECT_FALSE(rig.state.brg0Programmed);
    EXPECT_FALSE(rig.state.brg1Programmed);
    // The pulse must end with the reset released. The command field likewise has to read
    // NullCommand afterwards, even in the case that sent SwappedMemDat.
    EXPECT_EQ(rig.valueOf("ChannelReset"), "No");
    EXPECT_EQ(rig.valueOf("ChannelCommand"), "NullCommand");
    // The choice "Defined" has the value 1 and survives a completed run; an abandoned run would
    // leave kUndefined here instead.
    EXPECT_EQ(rig.variables[InitVar::Configuration].value, 1u);
  }
}

TEST(ConfigurationRoutine, ResetPulseSetsComeBetweenBusAndDataFormatSets) {
  // The pulse forms two sets of its own even when nothing comes before or after it.
  DialogueRig rig;
  rig.set(InitVar::Configuration, "Defined");
  // These three answers add no command of their own: an 8-bit bus, no multiplexing and a Telvo
  // processor with its status acknowledge pin. What remains in the sequence is the reset pulse
  // alone.
  rig.implement(InitVar::Configuration,
                {AskField("BusWidth", "8BitBus"), AskChoice(InitVar::Interface8, "NotMultiplexed"),
                 AskChoice(InitVar::Processor, "Telvo_K90xx")});
  EXPECT_EQ(rig.newSets(), (testing::CommandSetList{{"ChannelReset=Yes"}, {"ChannelReset=No"}}));
  const std::vector<std::string> notes = rig.notes();
  // Gives the position of the first matching note, or notes.size() if there is none, so a missing
  // note on the left of EXPECT_LT fails the comparison.
  const auto at = [&](std::string_view note) {
    return std::find(notes.begin(), notes.end(), note) - notes.begin();
  };
  EXPECT_LT(at("Note: tie any unused interrupt acknowledge pin to a high level"),
            at("Set the \"reset\" status bit..."));
  EXPECT_LT(at("Set the \"reset\" status bit..."), at("...and don't forget to reset it!"));
  EXPECT_LT(at("...and don't forget to reset it!"),
            at("For 8-bit transfers, select the \"Status on Bytes\" option"));
}

// Starts from a device whose SepAdd8BitBus bit is already set and moves it to a 16-bit bus. The
// bit must end up cleared although no command in the new sets mentions it.
TEST(ConfigurationRoutine, SixteenBitBusClearsTheSeparateAddressBit) {
  DialogueRig rig;
  rig.preset({{"SepAdd8BitBus", "Yes"}});
  rig.set(InitVar::Configuration, "Defined");
  // The live word and the sequence differ on purpose in this test: the bit is cleared in the live
  // word without a command that would reproduce the change.
  rig.liveMatchesSequence = false;
  rig.implement(InitVar::Configuration, {AskField("BusWidth", "16BitBus"),
                                         AskChoice(InitVar::Interface16, "NotMultiplexed"),
                                         AskChoice(InitVar::Processor, "Telvo_K90xx"),
                                         Confirm(false), AskField("StatusOn", "Bytes")});
  // The bit does not apply on a 16-bit bus, so no command names it (and the
  // generated BCR write leaves it out); the live word holds it cleared.
  EXPECT_EQ(rig.newSets(), (testing::CommandSetList{
                               {"BusWidth=16BitBus"}, {"ChannelReset=Yes"}, {"ChannelReset=No"}}));
  EXPECT_EQ(rig.valueOf("SepAdd8BitBus"), "No");
  const std::vector<std::string> notes = rig.notes();
  // The reminder about the field has to come before the interface question is introduced, so the
  // order of the two notes is checked and not just their presence.
  EXPECT_LT(std::find(notes.begin(), notes.end(), "This field must be set to 0 for a 16-bit bus"),
            std::find(notes.begin(), notes.end(), "Select a type of interface"));
}

// Configuration is left undefined here, so implement() has nothing to carry out. It must return
// without a note or a question, and before the step that clears the state flags.
TEST(ConfigurationRoutine, UndefinedIsAbandonedSilently) {
  DialogueRig rig;
  rig.state.interruptsAsked = true;
  rig.implement(InitVar::Configuration, {});
  EXPECT_TRUE(rig.view.notes.empty());
  EXPECT_TRUE(rig.newSets().empty());
  // A count of 1 is what the sequence holds when a run has added nothing; other tests use the same
  // number to show that a roll-back was complete.
  EXPECT_EQ(rig.sequence.CountEntries(), 1u);
  EXPECT_TRUE(rig.state.interruptsAsked);
}

// Esc comes at the last question, when the bus set and both reset sets already exist, so the
// roll-back has to remove several sets and not just the one being built.
TEST(ConfigurationRoutine, EscAfterTheResetPulseRemovesEverySetButKeepsTheFlagsCleared) {
  DialogueRig rig;
  rig.preset({{"BRG0_Enable", "Yes"}});
  rig.set(InitVar::Configuration, "Defined");
  rig.state.interruptsAsked = true;
  rig.state.brg0Programmed = true;  // by an earlier baud-rate set-up still in the sequence
  // Both snapshots are taken after the preset, because the roll-back must return to the state just
  // before implement() and keep the earlier BRG0_Enable entry.
  const RegisterValues before = rig.device.words;
  const std::size_t entries = rig.sequence.CountEntries();
  rig.implement(
      InitVar::Configuration,
      {AskField("BusWidth", "16BitBus"), AskChoice(InitVar::Interface16, "NotMultiplexed"),
       AskChoice(InitVar::Processor, "Telvo_K90xx"), Confirm(false), EscAtField("StatusOn")});
  EXPECT_EQ(rig.sequence.CountEntries(), entries);
  EXPECT_EQ(rig.device.words, before);
  EXPECT_EQ(rig.variables[InitVar::Configuration].value, kUndefined);
  // This flag is not restored, unlike brg0Programmed. As it stays false, the next method set-up
  // will ask for the interrupt vectors again.
  EXPECT_FALSE(rig.state.interruptsAsked);
  // The generator set-up was not undone, so the flag that says so comes back.
  EXPECT_TRUE(rig.state.brg0Programmed);
}

// Runs the smaller routines without a surrounding Configuration, so no reset pulse and no data
// format questions may appear in the results.
TEST(BusRoutines, ImplementedOnTheirOwn) {
  struct Case {
    const char* name;
    InitVar variable;
    const char* choice;
    std::vector<testing::Answer> script;
    std::vector<std::string> asked;
    testing::CommandSetList sets;
  };
  // The order of commands inside a set need not follow the order of the questions: ModemControl
  // asks for DCD_PinControl first, yet CTS_PinControl comes first in the set.
  const Case cases[] = {
      {"IntAckPin SITACK asks nothing and changes nothing",
       InitVar::IntAckPin,
       "SITACK",
       {},
       {},
       {}},
      {"IntAckPin PITACK asks the pulse mode",
       InitVar::IntAckPin,
       "PITACK",
       {AskField("IntAckMode", "DoublePulse")},
       {"field IntAckMode"},
       {{"IntAckMode=DoublePulse"}}},
      {"Interface16 Multiplexed on a 16-bit bus",
       InitVar::Interface16,
       "Multiplexed",
       {AskField("ShiftedAddr", "ShiftRightMode")},
       {"field ShiftedAddr"},
       {{"ShiftedAddr=ShiftRightMode"}}},
      {"ModemControl asks both pins, whatever its value",
       InitVar::ModemControl,
       "No",
       {AskField("DCD_PinControl", "DCD_SYNC_Input"), AskField("CTS_PinControl", "Output1")},
       {"field DCD_PinControl", "field CTS_PinControl"},
       {{"CTS_PinControl=Output1", "DCD_PinControl=DCD_SYNC_Input"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueRig rig;
    // Gives each case a 16-bit bus, which the Interface16 case calls for. The preset is not part
    // of newSets(), so BusWidth does not show up in the expected sets.
    rig.preset({{"BusWidth", "16BitBus"}});
    rig.set(c.variable, c.choice);
    rig.implement(c.variable, c.script);
    EXPECT_EQ(rig.view.asked, c.asked);
    EXPECT_EQ(rig.newSets(), c.sets);
  }
}

// The first pin has been answered when Esc comes at the second. That answer must be dropped too,
// so DCD_PinControl reads DCD_Input again and the variable becomes undefined.
TEST(BusRoutines, EscAtAModemPinAbandons) {
  DialogueRig rig;
  rig.set(InitVar::ModemControl, "Yes");
  rig.implement(InitVar::ModemControl,
                {AskField("DCD_PinControl", "Output1"), EscAtField("CTS_PinControl")});
  EXPECT_EQ(rig.sequence.CountEntries(), 1u);
  EXPECT_EQ(rig.valueOf("DCD_PinControl"), "DCD_Input");
  EXPECT_EQ(rig.variables[InitVar::ModemControl].value, kUndefined);
}

}  // namespace
}  // namespace rvx
