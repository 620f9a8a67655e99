#include "sequence/replay.hpp"

namespace rvx {
namespace {

// For every register: the bits that are not command fields, and the
// NullCommand codes of its command fields in position.
struct CommandFieldReset {
  RegisterValues keep{};
  RegisterValues nullBits{};
};

CommandFieldReset ComputeCommandFieldReset() {
  CommandFieldReset reset;
  reset.keep.fill(0xFFFF);
  for (const Field& field : AllFields()) {
    if (!field.hasNullCommand()) continue;
    const int r = field.registerIndex;
    // Fields sharing bits are written in list order, the later one winning.
    reset.nullBits[r] = InsertField(field, field.nullCommand(), reset.nullBits[r]);
    reset.keep[r] &= static_cast<std::uint16_t>(~field.mask);
  }
  return reset;
}

const CommandFieldReset& CommandFieldResets() {
  static const CommandFieldReset reset = ComputeCommandFieldReset();
  return reset;
}

}  // namespace

void ResetCommandFieldsFast(RegisterValues& values) {
  const CommandFieldReset& reset = CommandFieldResets();
  for (int r = 0; r < kRegisterCount; ++r)
    values[r] = static_cast<std::uint16_t>((values[r] & reset.keep[r]) | reset.nullBits[r]);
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
      const Field& field = *entry->field;
      std::uint16_t& word = values[field.registerIndex];
      word = static_cast<std::uint16_t>((word & ~field.mask) |
                                        ((entry->value << field.shift) & field.mask));
      break;
    }
    case EntryKind::APPLY_COMMANDS:
      for (const SequenceEntry* e = m_lastApplied; e != nullptr && e != entry; e = e->next()) {
        if (e->isCommand() && e->field->applyAction != ApplyAction::None)
          RunApplyAction(*e->field, e->value, m_levels);
      }
      m_lastApplied = entry;
      ResetCommandFieldsFast(values);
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

}  // namespace rvx
