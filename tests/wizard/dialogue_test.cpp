/*
 * Drives a dialogue against a scripted view and a device model, and checks what remains after a
 * set is applied, an implementation finishes, or one is cut short. Field changes alter the device
 * words first; applying compares those words with a baseline, appends the difference to the
 * sequence as one set and moves the baseline up. implementVariable runs a routine of such steps: a
 * completed routine gets a closing apply, while Esc or an exception takes the sequence, device,
 * levels and state back to the start. After an apply, replaying the sequence must end at the live
 * device words.
 */
#include "wizard/dialogue.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "sequence/code_sequence.hpp"
#include "sequence/replay.hpp"
#include "support/catalogue_support.hpp"
#include "wizard/scripted_view.hpp"

namespace rvx {
namespace {

using testing::AskField;
using testing::Code;
using testing::CommandSetList;
using testing::CommandSets;
using testing::FieldNamed;

using testing::DialogueFixture;

using ApplyCommands = DialogueFixture;

TEST_F(ApplyCommands, NothingChangedShowsNothingAndAppendsNothing) {
  dialogue.applyCommands();
  // The device is changed directly rather than through a dialogue step, so a note or pause counted
  // below could only come from applyCommands. What counts is the value compared with the baseline,
  // not that a write took place.
  ChangeField(device, FieldNamed("TxMode"), Code(FieldNamed("TxMode"), "HDLC"));
  ChangeField(device, FieldNamed("TxMode"), FieldNamed("TxMode").resetValue);  // and back
  dialogue.applyCommands();
  EXPECT_TRUE(view.notes.empty());
  EXPECT_EQ(view.pauses, 0);
  // An empty sequence already counts one entry, so 1 means that no set was added.
  EXPECT_EQ(sequence.CountEntries(), 1u);
}

TEST_F(ApplyCommands, ClosesTheSetRunsApplyActionsAndShowsNullCommand) {
  const Field& txMode = FieldNamed("TxMode");
  const Field& rxCommand = FieldNamed("RxCommand");
  dialogue.stepSetField(txMode, Code(txMode, "HDLC"), "");
  dialogue.stepSetField(rxCommand, Code(rxCommand, "SelectIntLevel"), "");
  // Forgets what the two steps drew, so the bit tested below can only come from the redraw done by
  // the apply.
  view.shown = {};
  dialogue.applyCommands();
  EXPECT_EQ(CommandSets(sequence), (CommandSetList{{"TxMode=HDLC", "RxCommand=SelectIntLevel"}}));
  EXPECT_EQ(view.notes, std::vector<std::string>{kApplyNote});
  EXPECT_EQ(view.pauses, 3);  // two set fields and the apply note
  EXPECT_EQ(view.openNotes, 0);
  // The command field is back at NullCommand, on the device and on the screen.
  EXPECT_EQ(device.FieldValue(rxCommand), 0);
  EXPECT_EQ(device.state(rxCommand).text, "0000");
  EXPECT_TRUE(view.shown.fields.test(rxCommand.id));
  // The effect outlives the command: the field returns to zero, but the level chosen by
  // SelectIntLevel stays.
  EXPECT_EQ(device.levels.rx, 2);
  // The baseline must hold the cleared command field. If it still held SelectIntLevel, the next
  // apply would see a change where the user made none.
  EXPECT_EQ(dialogue.applyBaseline(), device.words);
  // The next set is measured from the applied state: a second apply does nothing.
  dialogue.applyCommands();
  // One entry for the empty sequence, two commands and one for the added set make 4.
  EXPECT_EQ(sequence.CountEntries(), 4u);
  // Replaying the sequence gives the same live values.
  EXPECT_EQ(valuesAtEnd(), device.words);
}

using Implement = DialogueFixture;

// Sets a field, applies, sets another, then is abandoned at a question.
void applyThenAbandon(Dialogue& d) {
  d.stepSetField(RoutineField("TxMode"), NamedCode(RoutineField("TxMode"), "HDLC"), "one");
  d.stepSetField(RoutineField("RxCommand"), NamedCode(RoutineField("RxCommand"), "SelectReqLevel"),
                 "two");
  // This apply lies inside the routine, so when the question comes one set is already in the
  // sequence and an rx level has been chosen. Undoing only the unapplied changes would leave both
  // behind.
  d.applyCommands();
  d.stepSetField(RoutineField("RxMode"), NamedCode(RoutineField("RxMode"), "HDLC"), "three");
  // These flags are not register values, so putting the device words back does not restore them.
  d.state().brg0Programmed = true;
  d.state().brg1Programmed = true;
  d.stepAskField(RoutineField("TxCharLength"), "ask");
}

TEST_F(Implement, AbandonedAfterApplyingRestoresEverything) {
  // A sequence with one set already, and a Protocol value that the abandoned
  // implementation of Protocol turns back to Undefined.
  const Field& txCommand = FieldNamed("TxCommand");
  ChangeField(device, txCommand, Code(txCommand, "SelectIntLevel"));
  dialogue.applyCommands();
  // The snapshots are taken after the first set is applied, so the abandoned run must return to
  // this point and not to the reset values.
  const CommandSetList before = CommandSets(sequence);
  const RegisterValues start = valuesAtEnd();
  const LevelSelections levels = device.levels;
  variables[InitVar::Protocol].value = 1;
  // A flag that is true beforehand tells restoring from clearing: it must stay true, while the
  // generator flags raised by the routine fall back to false.
  state.interruptsAsked = true;

  view.setScript({testing::EscAtField("TxCharLength")});
  EXPECT_FALSE(implementVariable(dialogue, InitVar::Protocol, start, applyThenAbandon));

  EXPECT_TRUE(view.scriptDone());
  EXPECT_EQ(CommandSets(sequence), before);
  EXPECT_EQ(&sequence.current(), &sequence.tail());
  EXPECT_EQ(device.words, start);
  EXPECT_EQ(device.levels, levels);
  EXPECT_EQ(device.levels.rx, 1);  // not the level the abandoned apply chose
  EXPECT_FALSE(state.brg0Programmed);
  EXPECT_FALSE(state.brg1Programmed);
  EXPECT_TRUE(state.interruptsAsked);
  EXPECT_EQ(variables[InitVar::Protocol].value, kUndefined);
  EXPECT_EQ(variables[InitVar::Protocol].text, "Undefined     ");
  // The fields shown are those of the restored state.
  for (const Field& field : AllFields()) {
    ASSERT_EQ(device.state(field).accessState == AccessState::Accessible,
              device.IsAccessible(field))
        << field.name;
  }
  EXPECT_EQ(view.openNotes, 0);
}

TEST_F(Implement, DoneCommitsTheLastSet) {
  view.setScript({AskField("TxCharLength", "7Bits")});
  variables[InitVar::Protocol].value = 1;
  // With the question answered the routine returns normally, and implementVariable applies what
  // followed the routine's own apply. RxMode and the answered TxCharLength therefore form a second
  // set.
  EXPECT_TRUE(implementVariable(dialogue, InitVar::Protocol, valuesAtEnd(), applyThenAbandon));
  EXPECT_EQ(CommandSets(sequence), (CommandSetList{{"TxMode=HDLC", "RxCommand=SelectReqLevel"},
                                                   {"RxMode=HDLC", "TxCharLength=7Bits"}}));
  EXPECT_EQ(device.levels.rx, 3);
  EXPECT_TRUE(state.brg0Programmed);
  EXPECT_EQ(variables[InitVar::Protocol].value, 1u);
  EXPECT_EQ(valuesAtEnd(), device.words);
}

TEST(ImplementUnwinding, LeavesNothingOfTheImplementation) {
  // applyThenAbandon pauses after "one" (1), "two" (2), the apply note (3),
  // "three" (4), then asks TxCharLength, and the done path's apply pauses (5).
  struct Case {
    const char* where;
    std::optional<int> pause;  // the pause that throws; none: the field question
  } const cases[] = {
      {"first pause", 1},
      {"after an apply", 4},
      {"at the question", std::nullopt},
      {"at the closing apply", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    testing::DialogueRig rig;
    const Field& txCommand = FieldNamed("TxCommand");
    ChangeField(rig.device, txCommand, Code(txCommand, "SelectIntLevel"));
    rig.dialogue.applyCommands();
    const CommandSetList before = CommandSets(rig.sequence);
    const RegisterValues start = rig.valuesAtEnd();
    const LevelSelections levels = rig.device.levels;
    rig.variables[InitVar::Protocol].value = 1;
    // The apply above paused for its note. Counting restarts here so that the pause numbers in the
    // table refer to the implementation alone.
    rig.view.pauses = 0;
    if (c.pause) {
      rig.view.unwindAtPause = *c.pause;
      // Only the case of pause 5 gets far enough to use this answer; pauses 1 and 4 throw before
      // the question.
      rig.view.setScript({AskField("TxCharLength", "7Bits")});
    } else {
      rig.view.setScript({testing::UnwindAtField("TxCharLength")});
    }

    // The exception must still reach the caller once everything is put back; it is not turned into
    // the false that Esc gives.
    EXPECT_THROW(implementVariable(rig.dialogue, InitVar::Protocol, start, applyThenAbandon),
                 testing::ScriptUnwind);

    // Four pauses have gone by when the question is reached, and asking for a field adds none.
    EXPECT_EQ(rig.view.pauses, c.pause.value_or(4));
    EXPECT_EQ(CommandSets(rig.sequence), before);
    EXPECT_EQ(&rig.sequence.current(), &rig.sequence.tail());
    EXPECT_EQ(rig.device.words, start);
    EXPECT_EQ(rig.device.levels, levels);
    EXPECT_FALSE(rig.state.brg0Programmed);
    EXPECT_FALSE(rig.state.brg1Programmed);
    EXPECT_EQ(rig.variables[InitVar::Protocol].value, kUndefined);
    EXPECT_EQ(rig.variables[InitVar::Protocol].text, "Undefined     ");
    EXPECT_EQ(rig.view.openNotes, 0);
  }
}

TEST_F(Implement, VariableWithoutRoutineChangesNothing) {
  variables[InitVar::UseDPLL].value = 1;
  ChangeField(device, FieldNamed("TxMode"), Code(FieldNamed("TxMode"), "HDLC"));
  const RegisterValues words = device.words;
  // No routine is passed, and UseDPLL has none in the variable table. The start values differ from
  // the device here, so restoring them would lose TxMode=HDLC and show up in the words compared
  // below.
  implementVariable(dialogue, InitVar::UseDPLL, ResetValues());
  EXPECT_EQ(sequence.CountEntries(), 1u);
  EXPECT_EQ(device.words, words);
  EXPECT_EQ(variables[InitVar::UseDPLL].value, 1u);
  EXPECT_TRUE(view.notes.empty());
}

void pausesAndQuestions(Dialogue& d) {
  d.stepNote("first");
  d.stepNote("second");
  d.stepSetVariable(InitVar::UseDPLL, 1, "third");
  d.stepQuestion("fourth", " Really ? (Y/N) ");
}

TEST_F(Implement, EscAtTheFirstPauseIsFastModeForTheRestOnly) {
  // A false key is Esc. The later notes are still shown, but nothing waits for the user.
  view.setPauseKeys({false});
  implementVariable(dialogue, InitVar::TSA, valuesAtEnd(), pausesAndQuestions);
  EXPECT_EQ(view.pauses, 1);
  EXPECT_TRUE(view.asked.empty());  // the question was answered No unasked
  EXPECT_EQ(view.notes, (std::vector<std::string>{"first", "second", "third", "fourth"}));
  EXPECT_EQ(variables[InitVar::UseDPLL].value, 1u);

  view.setScript({testing::Confirm(false, " Really ? (Y/N) ")});
  implementVariable(dialogue, InitVar::TSA, valuesAtEnd(), pausesAndQuestions);
  // Fast mode ended with the previous call, so the three steps before the question pause again;
  // the question itself adds no pause.
  EXPECT_EQ(view.pauses, 1 + 3);
  EXPECT_EQ(view.asked, std::vector<std::string>{"question ???  Really ? (Y/N) "});
  EXPECT_TRUE(view.scriptDone());
}

}  // namespace
}  // namespace rvx
