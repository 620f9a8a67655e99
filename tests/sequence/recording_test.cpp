#include "sequence/recording.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "sequence/listing.hpp"
#include "sequence/replay.hpp"
#include "sequence_test_support.hpp"

namespace rvx {
namespace {

using testing::Code;
using testing::Commands;
using testing::FieldNamed;
using testing::RegisterNamed;
using testing::Shape;
using testing::With;

TEST(RecordDifferences, RecordsOnlyWritableAccessibleChangedFieldsInOrder) {
  const Field& txMode = FieldNamed("TxMode");
  const Field& txClockRate = FieldNamed("TxClockRateAsync");  // asynchronous mode only
  const Field& rxMode = FieldNamed("RxMode");
  const Field& fillLevel = FieldNamed("RxFIFO_FillLevel");  // RO, shares bits with IntLevel
  const Field& ioControl = FieldNamed("TxC_PinControl");
  RegisterValues before = ResetValues();
  RegisterValues after = With(before, ioControl, Code(ioControl, "BRG0_Output"));
  after = With(after, txClockRate, 1);
  after = With(after, txMode, Code(txMode, "HDLC"));
  after = With(after, rxMode, Code(rxMode, "HDLC"));
  after = With(after, fillLevel, 7);

  CodeSequence sequence;
  LevelSelections levels;
  EXPECT_TRUE(RecordDifferences(sequence, before, after, levels));
  EXPECT_EQ(Commands(sequence),
            (std::vector<std::string>{
                "TxMode=" + std::to_string(Code(txMode, "HDLC")),
                "RxMode=" + std::to_string(Code(rxMode, "HDLC")),
                // The bit written through TxClockRateAsync means SharZeroFlagHDLC in HDLC.
                "SharZeroFlagHDLC=1",
                "TxC_PinControl=" + std::to_string(Code(ioControl, "BRG0_Output")),
            }));
  EXPECT_EQ(sequence.setStart(), &sequence.head());

  // With the interrupt level selected the same bits are a writable field.
  CodeSequence other;
  EXPECT_TRUE(RecordDifferences(other, before, With(before, fillLevel, 7), LevelSelections{2, 1}));
  EXPECT_EQ(Commands(other), (std::vector<std::string>{"RxFIFO_IntLevel=7"}));

  CodeSequence none;
  EXPECT_FALSE(RecordDifferences(none, before, before, levels));
  EXPECT_EQ(none.CountEntries(), 1u);
}

TEST(RecordDifferences, NeverRecordsReadOnlyInaccessibleOrRepeatedFields) {
  // Every register differs from its reset value in every bit.
  RegisterValues before = ResetValues();
  RegisterValues after;
  for (int r = 0; r < kRegisterCount; ++r) after[r] = static_cast<std::uint16_t>(~before[r]);
  for (const LevelSelections levels : {LevelSelections{1, 1}, LevelSelections{2, 3}}) {
    CodeSequence sequence;
    ASSERT_TRUE(RecordDifferences(sequence, before, after, levels));
    std::set<const Field*> seen;
    int lastRegister = -1;
    for (const SequenceEntry& e : sequence) {
      if (!e.isCommand()) continue;
      EXPECT_NE(e.field->access, Access::RO) << e.field->name;
      EXPECT_TRUE(IsAccessible(*e.field, after, levels)) << e.field->name;
      EXPECT_TRUE(seen.insert(e.field).second) << e.field->name;
      EXPECT_GE(e.field->registerIndex, lastRegister);
      lastRegister = e.field->registerIndex;
    }
  }
}

// What a set records, worked out field by field: every writable field whose
// value differs and that is accessible in `after`, then, while some kept
// field is not accessible in the state the kept fields produce from
// `before`, without those.
struct Recorded {
  std::vector<std::pair<const Field*, std::uint16_t>> commands;
  RegisterValues produced;
};
Recorded RecordFieldByField(const RegisterValues& before, const RegisterValues& after,
                            const LevelSelections& levels) {
  std::vector<const Field*> kept;
  for (const Field& field : AllFields()) {
    if (field.access != Access::RO &&
        ExtractField(field, before[field.registerIndex]) !=
            ExtractField(field, after[field.registerIndex]) &&
        IsAccessible(field, after, levels))
      kept.push_back(&field);
  }
  RegisterValues state;
  for (;;) {
    state = before;
    for (const Field* field : kept)
      state = With(state, *field, ExtractField(*field, after[field->registerIndex]));
    std::vector<const Field*> stay;
    for (const Field* field : kept)
      if (IsAccessible(*field, state, levels)) stay.push_back(field);
    if (stay.size() == kept.size()) break;
    kept = stay;
  }
  Recorded recorded{{}, state};
  for (const Field* field : kept)
    recorded.commands.emplace_back(field, ExtractField(*field, after[field->registerIndex]));
  return recorded;
}

// On chains of states as a file's sets give them (one to four words changed
// from the state the last set produced, sometimes all of them) the commands,
// their order, the state produced and the level actions are those worked out
// field by field.
TEST(DifferenceCommands, AreTheFieldsWorkedOutOneByOne) {
  std::mt19937 random(4812);
  RegisterValues before = ResetValues();
  LevelSelections levels;
  std::array<SetCommand, kFieldCount> commands;
  int dropped = 0;
  for (int set = 0; set < 20000; ++set) {
    RegisterValues after = before;
    const bool all = random() % 50 == 0;
    for (int n = all ? kRegisterCount : 1 + static_cast<int>(random() % 4); n > 0; --n)
      after[all ? n - 1 : random() % kRegisterCount] = static_cast<std::uint16_t>(random());
    if (random() % 20 == 0) levels = {static_cast<std::uint16_t>(random() % 41), 3};
    const Recorded expected = RecordFieldByField(before, after, levels);
    RegisterValues produced;
    PendingLevels actions;
    const std::size_t count =
        DifferenceCommands(before, after, levels, commands.data(), &produced, &actions);
    ASSERT_EQ(count, expected.commands.size()) << "set " << set;
    PendingLevels expectedActions;
    for (std::size_t i = 0; i < count; ++i) {
      ASSERT_EQ(commands[i].field, expected.commands[i].first) << "set " << set << " command " << i;
      ASSERT_EQ(commands[i].value, expected.commands[i].second);
      if (commands[i].field->applyAction != ApplyAction::None)
        expectedActions.note(*commands[i].field, commands[i].value);
    }
    ASSERT_EQ(produced, expected.produced) << "set " << set;
    ASSERT_EQ(actions.rx, expectedActions.rx);
    ASSERT_EQ(actions.tx, expectedActions.tx);
    // Without the commands: whether there are any, the same end state and
    // actions.
    RegisterValues producedAlone;
    PendingLevels actionsAlone;
    ASSERT_EQ(
        DifferenceCommands(before, after, levels, nullptr, &producedAlone, &actionsAlone) != 0,
        count != 0);
    ASSERT_EQ(producedAlone, produced);
    ASSERT_EQ(actionsAlone.rx, actions.rx);
    ASSERT_EQ(actionsAlone.tx, actions.tx);
    std::size_t written = 0;
    for (int r = 0; r < kRegisterCount; ++r) written += produced[r] == after[r] ? 0 : 1;
    dropped += written > 0 ? 1 : 0;
    actions.applyTo(levels);
    ResetCommandFields(produced);
    before = produced;
  }
  // Many sets leave bits of `before` behind, so that the state the commands
  // produce is not `after`.
  EXPECT_GT(dropped, 1000);
}

TEST(RunApplyActions, RunsTheActionsOfTheSetJustRecorded) {
  const Field& rxCommand = FieldNamed("RxCommand");
  CodeSequence sequence;
  LevelSelections levels;
  const RegisterValues before = ResetValues();
  ASSERT_TRUE(RecordDifferences(
      sequence, before, With(before, rxCommand, Code(rxCommand, "SelectIntLevel")), levels));
  sequence.AppendApply();
  RunApplyActions(sequence, levels);
  EXPECT_EQ(levels.rx, 2);
}

TEST(LiveRecordSwitch, FifthPressTurnsItOnAndBeepsOthersTurnItOff) {
  LiveRecordSwitch liveSwitch;
  struct Step {
    bool beeps;
    bool on;
  };
  const Step steps[] = {{false, false}, {false, false}, {false, false}, {false, false},
                        {true, true},   {false, false}, {false, false}, {false, false},
                        {false, false}, {true, true}};
  for (const Step& step : steps) {
    EXPECT_EQ(liveSwitch.press(), step.beeps);
    EXPECT_EQ(liveSwitch.on(), step.on);
  }
}

// Drives the model half of an editor run at current: what the editor would
// show, and what it hands back when the user accepts.
class EditAtCurrentTest : public ::testing::Test {
 protected:
  // The user changes `changes` on top of the editor's start values and accepts.
  void editAndAccept(std::initializer_list<std::pair<const Field*, std::uint16_t>> changes,
                     bool liveSwitch = false) {
    auto point = BeginEditAtCurrent(sequence, levels, liveSwitch);
    ASSERT_TRUE(point.has_value());
    RegisterValues edited = point->after;
    for (auto [field, value] : changes) {
      edited = With(edited, *field, value);
      if (point->liveRecording) sequence.AppendCommand(*field, value);
    }
    FinishEditAtCurrent(sequence, *point, edited, levels);
  }

  const Field& txMode = FieldNamed("TxMode");
  const Field& rxMode = FieldNamed("RxMode");
  CodeSequence sequence;
  LevelSelections levels;
};

TEST_F(EditAtCurrentTest, AcceptingWithoutAChangeRecordsNothing) {
  editAndAccept({});
  EXPECT_EQ(Shape(sequence), "R");
  editAndAccept({}, /*liveSwitch=*/true);
  EXPECT_EQ(Shape(sequence), "R");
}

TEST_F(EditAtCurrentTest, AChangeUndoneRecordsNothingUnlessRecordingLive) {
  editAndAccept({{&txMode, 6}, {&txMode, 0}});
  EXPECT_EQ(Shape(sequence), "R");
  editAndAccept({{&txMode, 6}, {&txMode, 0}}, /*liveSwitch=*/true);
  EXPECT_EQ(Shape(sequence), "RCCA");
  EXPECT_EQ(Commands(sequence), (std::vector<std::string>{"TxMode=6", "TxMode=0"}));
}

TEST_F(EditAtCurrentTest, LiveRecordingOnlyAtTheTail) {
  editAndAccept({{&txMode, 6}});
  sequence.setCurrent(sequence.head());
  auto point = BeginEditAtCurrent(sequence, levels, true);
  ASSERT_TRUE(point.has_value());
  EXPECT_FALSE(point->liveRecording);
  EXPECT_EQ(point->startField, &RegisterAt(0).fields.front());
}

TEST_F(EditAtCurrentTest, EditingAtACommandReplacesItsSet) {
  editAndAccept({{&txMode, 6}});
  editAndAccept({{&rxMode, 6}});
  editAndAccept({{&txMode, 2}});
  ASSERT_EQ(Shape(sequence), "RCACACA");
  // At the middle set's command: start field is that command's field, the
  // editor starts from the state at the end of the set.
  const SequenceEntry* middle = sequence.head().next()->next()->next();
  sequence.setCurrent(*middle);
  auto point = BeginEditAtCurrent(sequence, levels, false);
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->startField, &rxMode);
  EXPECT_EQ(point->after, With(point->before, rxMode, 6));

  editAndAccept({{&rxMode, 1}, {&txMode, 4}});
  EXPECT_EQ(Shape(sequence), "RCACCACA");
  EXPECT_EQ(Commands(sequence),
            (std::vector<std::string>{"TxMode=6", "TxMode=4", "RxMode=1", "TxMode=2"}));
}

TEST_F(EditAtCurrentTest, RestoringASetsValuesDeletesItAndInsertsNothing) {
  editAndAccept({{&txMode, 6}});
  editAndAccept({{&rxMode, 6}});
  sequence.setCurrent(*sequence.head().next());
  editAndAccept({{&txMode, 0}});
  EXPECT_EQ(Shape(sequence), "RCA");
  EXPECT_EQ(Commands(sequence), (std::vector<std::string>{"RxMode=6"}));
}

// Once its apply entry has been deleted, a set cannot be replaced: the edit
// is refused with three beeps and its difference goes after the tail.
TEST_F(EditAtCurrentTest, EditingInASetWithoutClosingMarkerIsRefusedAndAppends) {
  editAndAccept({{&txMode, 6}});
  sequence.DeleteCurrentEntry();
  ASSERT_EQ(Shape(sequence), "RC");
  auto point = BeginEditAtCurrent(sequence, levels, false);
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(point->startField, &txMode);
  const RegisterValues edited = With(point->after, rxMode, 6);
  EXPECT_EQ(FinishEditAtCurrent(sequence, *point, edited, levels), SequenceOutcome::CannotDo);
  EXPECT_EQ(Shape(sequence), "RCCCA");
  EXPECT_EQ(Commands(sequence), (std::vector<std::string>{"TxMode=6", "TxMode=6", "RxMode=6"}));

  // A closed set is replaced without complaint.
  sequence.setCurrent(*sequence.head().next());
  point = BeginEditAtCurrent(sequence, levels, false);
  ASSERT_TRUE(point.has_value());
  EXPECT_EQ(FinishEditAtCurrent(sequence, *point, point->after, levels), SequenceOutcome::Done);
}

TEST_F(EditAtCurrentTest, EditingAtTheHeadInsertsASetInFront) {
  editAndAccept({{&txMode, 6}});
  sequence.setCurrent(sequence.head());
  editAndAccept({{&rxMode, 6}});
  EXPECT_EQ(Shape(sequence), "RCACA");
  EXPECT_EQ(Commands(sequence), (std::vector<std::string>{"RxMode=6", "TxMode=6"}));
}

TEST_F(EditAtCurrentTest, ASetLeftEmptyIsAcceptedByEveryWalker) {
  editAndAccept({{&txMode, 6}});
  editAndAccept({{&rxMode, 6}});
  sequence.setCurrent(*sequence.head().next());
  sequence.DeleteCurrentEntry();
  ASSERT_EQ(Shape(sequence), "RACA");

  RegisterValues values{};
  Replay replay(sequence, levels);
  while (replay.ReplayEntry(values)) {
  }
  EXPECT_EQ(values, With(ResetValues(), rxMode, 6));

  const SequenceListing listing(sequence, levels);
  ASSERT_EQ(listing.rowCount(), 4u);
  EXPECT_EQ(listing.rowTexts(1),
            (std::vector<ListingText>{{1, 10, std::string(kResetBanner), ListingColour::Banner}}));
  EXPECT_EQ(listing.rowTexts(2),
            (std::vector<ListingText>{{2, 10, std::string(kApplyBanner), ListingColour::Banner}}));

  // Editing at the empty set's closing marker inserts after it.
  sequence.setCurrent(*sequence.head().next());
  editAndAccept({{&txMode, 2}});
  EXPECT_EQ(Shape(sequence), "RACACA");
}

}  // namespace
}  // namespace rvx
