/*
 * Edits linked command sequences in small steps and checks links, tail, count and current entry
 * against what each edit should leave. A new sequence holds one reset entry, and appends go in
 * behind the current entry, so the order of setCurrent and append calls decides where entries
 * land. Shape gives one letter per entry (R reset, C command, A apply) and Commands the
 * field=value texts, so a whole sequence compares with one literal. References returned by appends
 * are compared by address later, which relies on entries staying where they are.
 */
#include "sequence/code_sequence.hpp"

#include <gtest/gtest.h>

#include "sequence_test_support.hpp"

namespace rvx {
namespace {

using testing::Commands;
using testing::FieldNamed;
using testing::Shape;

// Checks both directions of every link and the count.
void ExpectConsistent(const CodeSequence& sequence) {
  std::size_t count = 0;
  // Null at the start, because the head must have no predecessor.
  const SequenceEntry* previous = nullptr;
  for (const SequenceEntry& e : sequence) {
    EXPECT_EQ(e.previous(), previous);
    previous = &e;
    ++count;
  }
  // previous now holds the last entry reached by the forward links, so a tail that was not updated
  // with them shows here.
  EXPECT_EQ(previous, &sequence.tail());
  EXPECT_EQ(count, sequence.CountEntries());
}

TEST(CodeSequence, StartsWithOnlyTheResetEntry) {
  CodeSequence sequence;
  EXPECT_EQ(sequence.CountEntries(), 1u);
  EXPECT_EQ(&sequence.current(), &sequence.head());
  EXPECT_EQ(&sequence.tail(), &sequence.head());
  EXPECT_EQ(sequence.head().kind, EntryKind::RESET_VALUES);
  // The reset entry cannot be deleted: the call answers AtHead, worth one beep, and the count
  // stays 1.
  EXPECT_EQ(sequence.DeleteCurrentEntry(), SequenceOutcome::AtHead);
  EXPECT_EQ(BeepCount(SequenceOutcome::AtHead), 1);
  EXPECT_EQ(sequence.CountEntries(), 1u);
}

TEST(CodeSequence, InsertsAfterCurrentAndMovesCurrent) {
  CodeSequence sequence;
  const Field& txMode = FieldNamed("TxMode");
  const Field& rxMode = FieldNamed("RxMode");
  sequence.AppendCommand(txMode, 6);
  const SequenceEntry& apply = sequence.AppendApply();
  // Back at the head: a new set goes in front of the existing one.
  sequence.setCurrent(sequence.head());
  const SequenceEntry& inserted = sequence.AppendCommand(rxMode, 6);
  EXPECT_EQ(&sequence.current(), &inserted);
  // This apply goes behind the inserted command, not at the end: R C(Rx) C(Tx) A becomes R C(Rx) A
  // C(Tx) A, so the older apply is still the tail.
  sequence.AppendApply();
  EXPECT_EQ(Shape(sequence), "RCACA");
  EXPECT_EQ(&sequence.tail(), &apply);
  EXPECT_EQ(Commands(sequence), (std::vector<std::string>{"RxMode=6", "TxMode=6"}));
  ExpectConsistent(sequence);
}

TEST(CodeSequence, DeleteCurrentEntryMovesToPredecessorAndKeepsTail) {
  CodeSequence sequence;
  const Field& txMode = FieldNamed("TxMode");
  sequence.AppendCommand(txMode, 1);
  const SequenceEntry& second = sequence.AppendCommand(txMode, 2);
  sequence.AppendApply();
  sequence.setCurrent(second);
  // In R C1 C2 A the current entry is C2; removing it steps back to C1, hence the value 1 below.
  EXPECT_EQ(sequence.DeleteCurrentEntry(), SequenceOutcome::Done);
  EXPECT_EQ(Shape(sequence), "RCA");
  EXPECT_EQ(sequence.current().value, 1);
  ExpectConsistent(sequence);
  // Deleting the tail itself is the case where the tail has to move: RCA becomes RC, and the
  // remaining command is both current and tail.
  sequence.setCurrent(sequence.tail());
  sequence.DeleteCurrentEntry();
  EXPECT_EQ(&sequence.tail(), &sequence.current());
  ExpectConsistent(sequence);
}

TEST(CodeSequence, DeleteCommandSetRemovesTheSetWithItsClosingMarker) {
  CodeSequence sequence;
  const Field& txMode = FieldNamed("TxMode");
  sequence.AppendCommand(txMode, 1);
  const SequenceEntry& firstApply = sequence.AppendApply();
  sequence.AppendCommand(txMode, 2);
  const SequenceEntry& middle = sequence.AppendCommand(txMode, 3);
  sequence.AppendCommand(txMode, 4);
  sequence.AppendApply();
  sequence.AppendCommand(txMode, 5);
  sequence.AppendApply();

  // Current stands inside the set 2, 3, 4, so the deletion has to reach both ways: back to the
  // command after firstApply and forward through the closing apply. RCACCCACA loses four entries.
  sequence.setCurrent(middle);
  EXPECT_EQ(sequence.DeleteCommandSet(), SequenceOutcome::Done);
  EXPECT_EQ(&sequence.current(), &firstApply);
  EXPECT_EQ(Shape(sequence), "RCACA");
  EXPECT_EQ(Commands(sequence), (std::vector<std::string>{"TxMode=1", "TxMode=5"}));
  ExpectConsistent(sequence);

  // At a marker nothing happens.
  EXPECT_EQ(sequence.DeleteCommandSet(), SequenceOutcome::Done);
  EXPECT_EQ(Shape(sequence), "RCACA");
}

TEST(CodeSequence, DeleteCommandSetRefusesAnUnclosedSet) {
  CodeSequence sequence;
  const Field& txMode = FieldNamed("TxMode");
  const SequenceEntry& first = sequence.AppendCommand(txMode, 1);
  sequence.AppendCommand(txMode, 2);
  // Moved off the tail so that the refused call can be seen to put current back there.
  sequence.setCurrent(first);
  EXPECT_EQ(sequence.DeleteCommandSet(), SequenceOutcome::CannotDo);
  EXPECT_EQ(BeepCount(SequenceOutcome::CannotDo), 3);
  EXPECT_EQ(&sequence.current(), &sequence.tail());
  EXPECT_EQ(Shape(sequence), "RCC");
}

TEST(CodeSequence, DeleteBackToUndoesEverythingAfterAnEntry) {
  CodeSequence sequence;
  const Field& txMode = FieldNamed("TxMode");
  sequence.AppendCommand(txMode, 1);
  const SequenceEntry& mark = sequence.AppendApply();
  // Six entries follow mark, these five commands and an apply; mark itself survives and becomes
  // current.
  for (int i = 0; i < 5; ++i) sequence.AppendCommand(txMode, 2);
  sequence.AppendApply();
  sequence.DeleteBackTo(mark);
  EXPECT_EQ(Shape(sequence), "RCA");
  EXPECT_EQ(&sequence.current(), &mark);
  ExpectConsistent(sequence);
}

TEST(CodeSequence, MarkersAroundAnEntry) {
  CodeSequence sequence;
  const Field& txMode = FieldNamed("TxMode");
  const SequenceEntry& c1 = sequence.AppendCommand(txMode, 1);
  const SequenceEntry& c2 = sequence.AppendCommand(txMode, 2);
  const SequenceEntry& a = sequence.AppendApply();
  // The search passes c1 and stops at the head, so the reset entry counts as a marker just as an
  // apply does.
  EXPECT_EQ(CodeSequence::PreviousMarker(c2), &sequence.head());
  EXPECT_EQ(CodeSequence::NextMarker(c1), &a);
  // The entry asked about is not its own answer: a is a marker, yet it has no next one.
  EXPECT_EQ(CodeSequence::NextMarker(a), nullptr);
  EXPECT_EQ(CodeSequence::PreviousMarker(sequence.head()), nullptr);
}

TEST(CodeSequence, ClearsALongSequence) {
  CodeSequence sequence;
  const Field& txMode = FieldNamed("TxMode");
  for (int i = 0; i < 200000; ++i) sequence.AppendCommand(txMode, 1);
  sequence.ClearCodeSequence();
  EXPECT_EQ(sequence.CountEntries(), 1u);
  EXPECT_EQ(&sequence.current(), &sequence.head());
  EXPECT_EQ(&sequence.tail(), &sequence.head());
  // Destroying a long sequence must not recurse per entry either.
  auto another = std::make_unique<CodeSequence>();
  for (int i = 0; i < 200000; ++i) another->AppendCommand(txMode, 1);
  another.reset();
}

// Past a few hundred thousand entries the store takes its room in ever
// larger pieces: entries taken early stay where they were, and every entry
// reads back its own value along the links.
TEST(CodeSequence, EntriesStayPutAsTheStoreGrowsLarge) {
  const Field& timeConst = FieldNamed("TimeConst0");
  CodeSequence sequence;
  constexpr std::uint32_t kEntries = 700'000;
  std::vector<const SequenceEntry*> early;
  for (std::uint32_t i = 0; i < kEntries; ++i) {
    // The value is i * 7 cut to 16 bits, so i = 9363 gives 65,541 and is stored as 5; the
    // read-back loop repeats the same cut.
    const SequenceEntry& entry =
        sequence.AppendCommand(timeConst, static_cast<std::uint16_t>(i * 7));
    if (i % 1000 == 0) early.push_back(&entry);
  }
  std::uint32_t i = 0;
  // Starts one past the reset entry, so i counts commands alone and must end at kEntries.
  for (auto e = ++sequence.begin(); e != sequence.end(); ++e, ++i) {
    ASSERT_EQ(e->value, static_cast<std::uint16_t>(i * 7)) << i;
    if (i % 1000 == 0) {
      ASSERT_EQ(e.get(), early[i / 1000]) << i;
    }
  }
  EXPECT_EQ(i, kEntries);
  ExpectConsistent(sequence);
}

TEST(CodeSequence, SwappingEntriesKeepsEachHeadAndMarksBothChanged) {
  const Field& txMode = FieldNamed("TxMode");
  CodeSequence a;
  a.AppendCommand(txMode, 1);
  a.AppendApply();
  CodeSequence b;  // only its head, current there
  const SequenceEntry* const headA = &a.head();
  const SequenceEntry* const headB = &b.head();
  const auto revisionA = a.revision();
  const auto revisionB = b.revision();
  // Only the entries behind the heads change hands. Current goes with them, unless it stood at a
  // head, which stays with its own sequence.
  a.swapEntries(b);
  EXPECT_EQ(&a.head(), headA);
  EXPECT_EQ(&b.head(), headB);
  EXPECT_EQ(Shape(a), "R");
  EXPECT_EQ(&a.current(), headA) << "current at the other's head becomes this head";
  EXPECT_EQ(Shape(b), "RCA");
  EXPECT_EQ(&b.current(), &b.tail());
  // The first moved entry has to point back at its new head; its old link named the head of a.
  EXPECT_EQ(b.head().next()->previous(), headB);
  EXPECT_NE(a.revision(), revisionA);
  EXPECT_NE(b.revision(), revisionB);
  ExpectConsistent(a);
  ExpectConsistent(b);
}

}  // namespace
}  // namespace rvx
