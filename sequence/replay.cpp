/*
 * Register values are recomputed by walking the sequence forward from its head. Commands are
 * replayed inline by the header's ReplayCommand, the reset and apply entries here. An apply action
 * met on the way is only noted in the pending levels; it reaches the level selections when an
 * apply entry is replayed, and a reset entry discards it. RunApplyActionsBetween runs each action
 * at once instead, with no pending levels.
 */
#include "sequence/replay.hpp"

namespace rvx {

void RunApplyActionsBetween(CodeSequence::Iterator first, const SequenceEntry* end,
                            LevelSelections& levels) {
  for (CodeSequence::Iterator e = first; e.get() != nullptr && e.get() != end; ++e) {
    if (e->isCommand() && e->field->applyAction != ApplyAction::None)
      RunApplyAction(*e->field, e->value, levels);
  }
}

void Replay::ReplayMarker(const SequenceEntry& entry, RegisterValues& values,
                          LevelSelections& levels, PendingLevels& pending) {
  if (entry.kind == EntryKind::RESET_VALUES)
    ReplayReset(values, levels, pending);
  else
    ReplayApply(values, levels, pending);
}

void Replay::ReplayReset(RegisterValues& values, LevelSelections& levels, PendingLevels& pending) {
  values = ResetValues();
  levels = LevelSelections{};
  pending = PendingLevels{};
}

void Replay::ReplayApply(RegisterValues& values, LevelSelections& levels, PendingLevels& pending) {
  pending.applyTo(levels);
  ResetCommandFields(values);
}

const SequenceEntry* Replay::ReplaySet(RegisterValues& values) {
  while (const SequenceEntry* entry = ReplayEntry(values)) {
    // The cursor already stands past entry, so this is the entry a further call would replay
    // first.
    const SequenceEntry* const next = m_cursor.get();
    if (next != nullptr && next->kind == EntryKind::APPLY_COMMANDS) return entry;
  }
  return nullptr;
}

SequenceOutcome ValuesAround(const CodeSequence& sequence, LevelSelections& levels,
                             RegisterValues& before, RegisterValues& after) {
  const SequenceEntry& current = sequence.current();
  if (&current == &sequence.head()) {
    before = after = ResetValues();
    return SequenceOutcome::Done;
  }
  // Working on a copy leaves before and after untouched on CannotDo; levels still moves with the
  // replay.
  RegisterValues values = after;
  Replay replay(sequence, levels);
  if (current.kind == EntryKind::APPLY_COMMANDS) {
    while (const SequenceEntry* entry = replay.ReplayEntry(values)) {
      if (entry == &current) {
        before = after = values;
        return SequenceOutcome::Done;
      }
    }
    return SequenceOutcome::CannotDo;
  }
  if (current.kind != EntryKind::COMMAND) return SequenceOutcome::CannotDo;

  const SequenceEntry* const opening = CodeSequence::PreviousMarker(current);
  const SequenceEntry* const closing = CodeSequence::NextMarker(current);
  // For reset, A, B, apply with current at A, opening is the reset entry and lastCommand is B;
  // with no closing marker the set runs to the tail.
  const SequenceEntry* const lastCommand = closing ? closing->previous() : &sequence.tail();
  RegisterValues atOpening{};
  bool openingPassed = false;
  while (const SequenceEntry* entry = replay.ReplayEntry(values)) {
    if (entry == opening) {
      atOpening = values;
      openingPassed = true;
    }
    if (entry == lastCommand) {
      // Without a marker ahead of the set, opening is null and no state before it was caught.
      if (!openingPassed) break;
      before = atOpening;
      after = values;
      return SequenceOutcome::Done;
    }
  }
  return SequenceOutcome::CannotDo;
}

RegisterValues ReplayToEnd(const CodeSequence& sequence, LevelSelections& levels) {
  RegisterValues values{};
  Replay replay(sequence, levels);
  while (replay.ReplayEntry(values) != nullptr) {
  }
  return values;
}

}  // namespace rvx
