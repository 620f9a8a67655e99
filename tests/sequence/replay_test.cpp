/*
 * Tests how a code sequence is turned back into register values, stepping from its head to its
 * tail. A sequence starts with an entry that sets the reset values, commands then write single
 * fields, and an apply entry closes a set, clears its command fields and runs the level selections
 * its commands asked for. Replay keeps the cursor and writes into values and levels owned by the
 * caller, so one object must be stepped in order. ValuesAround builds on the same rules and gives
 * the values at both ends of the set that holds the current entry.
 */
#include "sequence/replay.hpp"

#include <gtest/gtest.h>

#include "sequence_test_support.hpp"

namespace rvx {
namespace {

using testing::Code;
using testing::FieldNamed;
using testing::RegisterNamed;
using testing::With;

// Replays the whole sequence and returns the final values.
RegisterValues ReplayAll(const CodeSequence& sequence, LevelSelections& levels) {
  // The zeros do not survive: the first ReplayEntry overwrites them with the reset values.
  RegisterValues values{};
  Replay replay(sequence, levels);
  // ReplayEntry returns the entry it has just replayed and null once it is past the tail, which
  // ends the loop.
  while (replay.ReplayEntry(values)) {
  }
  return values;
}

TEST(Replay, CommandsWriteBitsAndApplyResetsCommandFields) {
  CodeSequence sequence;
  const Field& txMode = FieldNamed("TxMode");
  const Field& rxCommand = FieldNamed("RxCommand");
  sequence.AppendCommand(txMode, Code(txMode, "HDLC"));
  sequence.AppendCommand(rxCommand, Code(rxCommand, "PresetCRC"));

  LevelSelections levels;
  RegisterValues values{};
  Replay replay(sequence, levels);
  replay.ReplayEntry(values);
  EXPECT_EQ(values, ResetValues());
  // Two more steps replay the two commands. RxCommand still reads back its code here because no
  // apply has followed yet.
  replay.ReplayEntry(values);
  replay.ReplayEntry(values);
  RegisterValues expected = With(With(ResetValues(), txMode, Code(txMode, "HDLC")), rxCommand,
                                 Code(rxCommand, "PresetCRC"));
  EXPECT_EQ(values, expected);
  EXPECT_EQ(replay.ReplayEntry(values), nullptr);

  // The finished replay is left alone; ReplayAll builds a new one that starts at the head and now
  // meets the apply, which clears RxCommand but keeps TxMode.
  sequence.AppendApply();
  values = ReplayAll(sequence, levels);
  EXPECT_EQ(values, With(ResetValues(), txMode, Code(txMode, "HDLC")));
}

TEST(Replay, ApplyRunsTheSetsApplyActionsInOrder) {
  CodeSequence sequence;
  const Field& rxCommand = FieldNamed("RxCommand");
  const Field& txCommand = FieldNamed("TxCommand");
  sequence.AppendCommand(rxCommand, Code(rxCommand, "SelectReqLevel"));
  sequence.AppendCommand(rxCommand, Code(rxCommand, "SelectIntLevel"));
  sequence.AppendCommand(txCommand, Code(txCommand, "SelectReqLevel"));
  // A code that selects no level leaves the one selected before it.
  sequence.AppendCommand(rxCommand, Code(rxCommand, "PresetCRC"));
  LevelSelections levels;
  ReplayAll(sequence, levels);
  EXPECT_EQ(levels, LevelSelections{}) << "no apply entry yet: no action may run";
  sequence.AppendApply();
  ReplayAll(sequence, levels);
  // RxCommand chose Req and then Int, so the later one wins and gives 2; TxCommand's Req gives 3.
  // PresetCRC was the last code in RxCommand, so the result cannot come from the field's final
  // value alone.
  EXPECT_EQ(levels, (LevelSelections{2, 3}));

  // A later set runs only its own actions.
  sequence.AppendCommand(txCommand, Code(txCommand, "SelectFilLevel"));
  sequence.AppendApply();
  sequence.AppendCommand(rxCommand, Code(rxCommand, "PresetCRC"));
  sequence.AppendApply();
  ReplayAll(sequence, levels);
  // The first set gives {2, 3} again, the second changes only the transmit side to 1, and the
  // third, holding just PresetCRC, changes neither.
  EXPECT_EQ(levels, (LevelSelections{2, 1}));
}

TEST(Replay, IsRepeatableAndResetsTheLevelSelectionsFirst) {
  CodeSequence sequence;
  const Field& rxCommand = FieldNamed("RxCommand");
  const Field& intLevel = FieldNamed("RxFIFO_IntLevel");
  sequence.AppendCommand(rxCommand, Code(rxCommand, "SelectIntLevel"));
  sequence.AppendApply();
  sequence.AppendCommand(intLevel, 15);
  sequence.AppendApply();

  // Neither member may equal the expected result, or a missing reset would go unnoticed: only the
  // receive side is selected below, so the 1 in {2, 1} can come from the reset alone.
  LevelSelections levels{3, 3};  // left over from an earlier replay
  const RegisterValues first = ReplayAll(sequence, levels);
  const LevelSelections afterFirst = levels;
  EXPECT_EQ(afterFirst, (LevelSelections{2, 1}));
  const RegisterValues second = ReplayAll(sequence, levels);
  EXPECT_EQ(first, second);
  EXPECT_EQ(levels, afterFirst);
  // The commanded level of 15 sits in the high byte of RICR.
  EXPECT_EQ(first[RegisterNamed("RICR")] >> 8, 15);

  // A sequence without commands leaves the reset selection.
  CodeSequence empty;
  ReplayAll(empty, levels);
  EXPECT_EQ(levels, LevelSelections{});
}

TEST(Replay, ReplaySetStopsBeforeEachApplyEntry) {
  CodeSequence sequence;
  const Field& txMode = FieldNamed("TxMode");
  const Field& rxCommand = FieldNamed("RxCommand");
  // The references are compared by address further down, so entries must stay where they are while
  // later ones are appended.
  const SequenceEntry& c1 = sequence.AppendCommand(rxCommand, Code(rxCommand, "PresetCRC"));
  const SequenceEntry& a1 = sequence.AppendApply();
  const SequenceEntry& a2 = sequence.AppendApply();  // an empty set
  sequence.AppendCommand(txMode, 6);

  LevelSelections levels;
  RegisterValues values{};
  Replay replay(sequence, levels);
  // Returns the last entry replayed before the stop, while the cursor rests on the apply that
  // comes next and has not run.
  EXPECT_EQ(replay.ReplaySet(values), &c1);
  EXPECT_EQ(replay.cursor(), &a1);
  // The set end still holds the commanded value.
  EXPECT_EQ(ExtractField(rxCommand, values[rxCommand.registerIndex]), Code(rxCommand, "PresetCRC"));
  // This call runs a1 first, which clears RxCommand, and stops at once at a2 because the set
  // between them is empty.
  EXPECT_EQ(replay.ReplaySet(values), &a1);
  EXPECT_EQ(replay.cursor(), &a2);
  EXPECT_EQ(ExtractField(rxCommand, values[rxCommand.registerIndex]), 0);
  // Null means that the tail was reached, even though this call still replayed a2 and the TxMode
  // command.
  EXPECT_EQ(replay.ReplaySet(values), nullptr);
  EXPECT_EQ(values, With(ResetValues(), txMode, 6));
  EXPECT_EQ(replay.ReplaySet(values), nullptr);
}

TEST(ValuesAround, AtTheHeadGivesTheResetValuesTwice) {
  CodeSequence sequence;
  sequence.AppendCommand(FieldNamed("TxMode"), 6);
  sequence.AppendApply();
  sequence.setCurrent(sequence.head());
  LevelSelections levels;
  RegisterValues before{}, after{};
  // Filled with ones so that a value left unwritten would show up in the comparison with the reset
  // values.
  before.fill(1);
  EXPECT_EQ(ValuesAround(sequence, levels, before, after), SequenceOutcome::Done);
  EXPECT_EQ(before, ResetValues());
  EXPECT_EQ(after, ResetValues());
}

TEST(ValuesAround, AtAnApplyAndAtACommand) {
  CodeSequence sequence;
  const Field& txMode = FieldNamed("TxMode");
  const Field& rxMode = FieldNamed("RxMode");
  const Field& rxCommand = FieldNamed("RxCommand");
  sequence.AppendCommand(txMode, 6);
  const SequenceEntry& apply = sequence.AppendApply();
  sequence.AppendCommand(rxMode, 6);
  const SequenceEntry& commandAtMiddle = sequence.AppendCommand(rxCommand, 2);
  sequence.AppendCommand(txMode, 2);
  sequence.AppendApply();
  sequence.AppendCommand(rxMode, 1);
  sequence.AppendApply();

  const RegisterValues afterFirst = With(ResetValues(), txMode, 6);
  const RegisterValues endOfSecond =
      With(With(With(afterFirst, rxMode, 6), rxCommand, 2), txMode, 2);
  LevelSelections levels;
  RegisterValues before{}, after{};

  sequence.setCurrent(apply);
  EXPECT_EQ(ValuesAround(sequence, levels, before, after), SequenceOutcome::Done);
  // The first set has no command field for the apply to clear, so the values on both sides of it
  // are equal.
  EXPECT_EQ(before, afterFirst);
  EXPECT_EQ(after, afterFirst);

  sequence.setCurrent(commandAtMiddle);
  EXPECT_EQ(ValuesAround(sequence, levels, before, after), SequenceOutcome::Done);
  // Before is the state at the start of the set, not just ahead of the current entry: RxMode's 6
  // is missing although its command comes earlier. After likewise includes the later TxMode
  // command.
  EXPECT_EQ(before, afterFirst);
  EXPECT_EQ(after, endOfSecond) << "the command field keeps its commanded value";

  // A set without closing marker ends at the tail.
  sequence.setCurrent(sequence.tail());
  // Removes the last apply, so the set with RxMode 1 stays open. The second apply still runs and
  // clears RxCommand, hence the 0 expected below.
  sequence.DeleteCurrentEntry();
  EXPECT_EQ(ValuesAround(sequence, levels, before, after), SequenceOutcome::Done);
  EXPECT_EQ(after, With(With(endOfSecond, rxCommand, 0), rxMode, 1));
}

}  // namespace
}  // namespace rvx
