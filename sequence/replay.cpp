#include "sequence/replay.hpp"

namespace rvx {

void RunApplyActionsBetween(const SequenceEntry* first, const SequenceEntry* end,
                            LevelSelections& levels) {
  for (const SequenceEntry* e = first; e != nullptr && e != end; e = e->next()) {
    if (e->isCommand() && e->field->applyAction != ApplyAction::None)
      RunApplyAction(*e->field, e->value, levels);
  }
}

Replay::Replay(const CodeSequence& sequence, LevelSelections& levels)
    : m_sequence(sequence), m_levels(levels), m_cursor(&sequence.head()) {}

void Replay::StartReplay() {
  m_cursor = &m_sequence.head();
}

const SequenceEntry* Replay::ReplayEntry(RegisterValues& values) {
  const SequenceEntry* const entry = m_cursor;
  if (entry == nullptr) return nullptr;
  m_cursor = entry->next();
  switch (entry->kind) {
    case EntryKind::RESET_VALUES:
      values = ResetValues();
      m_lastApplied = entry;
      m_levels = LevelSelections{};
      break;
    case EntryKind::COMMAND: {
      std::uint16_t& word = values[entry->field->registerIndex];
      word = InsertField(*entry->field, entry->value, word);
      break;
    }
    case EntryKind::APPLY_COMMANDS:
      RunApplyActionsBetween(m_lastApplied, entry, m_levels);
      m_lastApplied = entry;
      ResetCommandFields(values);
      break;
  }
  return entry;
}

const SequenceEntry* Replay::ReplaySet(RegisterValues& values) {
  while (const SequenceEntry* entry = ReplayEntry(values)) {
    if (entry->next() != nullptr && entry->next()->kind == EntryKind::APPLY_COMMANDS) return entry;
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
  const SequenceEntry* const lastCommand = closing ? closing->previous() : &sequence.tail();
  RegisterValues atOpening{};
  bool openingPassed = false;
  while (const SequenceEntry* entry = replay.ReplayEntry(values)) {
    if (entry == opening) {
      atOpening = values;
      openingPassed = true;
    }
    if (entry == lastCommand) {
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
