// Replay: the register values at any point of the code sequence, recomputed
// from the reset values. The reset entry loads the reset values and resets the
// FIFO-level selections, a command writes its field's bits, and an apply entry
// runs the apply actions of the commands since the previous apply and puts
// every command field back to its NullCommand value.
#pragma once

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

// One walk through a sequence. The level selections it drives are the device
// state the caller passes in; a replay leaves them at the state of the last
// replayed entry. The sequence must not change while a replay walks it.
class Replay {
 public:
  // Starts at the head (StartReplay).
  Replay(const CodeSequence& sequence, LevelSelections& levels)
      : m_sequence(sequence), m_levels(levels), m_cursor(sequence.begin()) {}

  void StartReplay() { m_cursor = m_sequence.begin(); }
  // Replays the next entry into `values` and returns it; null at the end.
  // Inline for the commands, which are most of a sequence's entries.
  const SequenceEntry* ReplayEntry(RegisterValues& values) {
    const SequenceEntry* const entry = m_cursor.get();
    if (entry == nullptr) return nullptr;
    ReplayOne(*entry, values, m_levels, m_pending);
    ++m_cursor;
    return entry;
  }
  // What replaying `entry` does, for a walk that keeps its own state: the
  // values, the level selections and the apply actions noted since the last
  // marker.
  static void ReplayOne(const SequenceEntry& entry, RegisterValues& values, LevelSelections& levels,
                        PendingLevels& pending) {
    if (entry.isCommand())
      ReplayCommand(*entry.field, entry.value, values, pending);
    else
      ReplayMarker(entry, values, levels, pending);
  }
  // The parts of ReplayOne: a command, the reset entry and an apply entry.
  static void ReplayCommand(const Field& field, std::uint16_t value, RegisterValues& values,
                            PendingLevels& pending) {
    std::uint16_t& word = values[field.registerIndex];
    word = InsertField(field, value, word);
    if (field.applyAction != ApplyAction::None) pending.note(field, value);
  }
  static void ReplayReset(RegisterValues& values, LevelSelections& levels, PendingLevels& pending);
  static void ReplayApply(RegisterValues& values, LevelSelections& levels, PendingLevels& pending);
  // Replays entries until the next one is an apply entry, which stays
  // unreplayed; returns the last entry replayed, or null when the sequence
  // ended first.
  const SequenceEntry* ReplaySet(RegisterValues& values);
  // The next entry to replay, or null.
  const SequenceEntry* cursor() const { return m_cursor.get(); }

 private:
  // The replay object is not handed to the call, so that a compiler can keep
  // the cursor of a replay loop in registers.
  static void ReplayMarker(const SequenceEntry& entry, RegisterValues& values,
                           LevelSelections& levels, PendingLevels& pending);

  const CodeSequence& m_sequence;
  LevelSelections& m_levels;
  CodeSequence::Iterator m_cursor;
  // The apply actions of the commands replayed since the last marker.
  PendingLevels m_pending;
};

// The register values after every entry of the sequence has been replayed:
// what the chip holds once the generated code has run (command fields back at
// NullCommand). `levels` ends at the sequence's last selections.
RegisterValues ReplayToEnd(const CodeSequence& sequence, LevelSelections& levels);

// Runs, in list order, the apply actions of the commands from `first` up to
// (not including) `end`; to the end of the sequence when `end` is not reached.
void RunApplyActionsBetween(CodeSequence::Iterator first, const SequenceEntry* end,
                            LevelSelections& levels);

// The register values just before and just after the command set at current:
// at the head the reset values twice (nothing is replayed); at an apply entry
// the state after that apply twice; at a command the state at the set's
// opening marker and at the set's last command, before its apply entry.
// CannotDo (three beeps) leaves both arrays as they were.
SequenceOutcome ValuesAround(const CodeSequence& sequence, LevelSelections& levels,
                             RegisterValues& before, RegisterValues& after);

}  // namespace rvx
