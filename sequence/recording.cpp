#include "sequence/recording.hpp"

#include <array>

#include "sequence/replay.hpp"

namespace rvx {

bool RecordDifferences(CodeSequence& sequence, const RegisterValues& before,
                       const RegisterValues& after, const LevelSelections& levels,
                       RegisterValues* produced) {
  sequence.markSetStart();
  // The candidates: every writable field whose value differs, accessible in
  // `after`. The values are compared first, so that rules are evaluated only
  // for the fields that changed.
  std::array<const Field*, kFieldCount> kept;
  std::size_t count = 0;
  for (int r = 0; r < kRegisterCount; ++r) {
    if (before[r] == after[r]) continue;
    for (const Field& field : RegisterAt(r).fields) {
      if (field.access == Access::RO) continue;
      if (ExtractField(field, before[r]) == ExtractField(field, after[r])) continue;
      if (!IsAccessible(field, after, levels)) continue;
      kept[count++] = &field;
    }
  }
  // A rule may read bits that only a skipped field would have written (a
  // field that is not accessible keeps its old bits). Each recorded field must
  // be accessible in the state the recorded commands themselves produce, so
  // that replaying, saving and loading the set all give that same state:
  // drop those that are not and look again until none is dropped.
  RegisterValues state{};
  for (;;) {
    state = before;
    for (std::size_t i = 0; i < count; ++i) {
      const Field& field = *kept[i];
      std::uint16_t& word = state[field.registerIndex];
      word = InsertField(field, ExtractField(field, after[field.registerIndex]), word);
    }
    std::size_t stay = 0;
    for (std::size_t i = 0; i < count; ++i)
      if (IsAccessible(*kept[i], state, levels)) kept[stay++] = kept[i];
    if (stay == count) break;
    count = stay;
  }
  for (std::size_t i = 0; i < count; ++i)
    sequence.AppendCommand(*kept[i], ExtractField(*kept[i], after[kept[i]->registerIndex]));
  if (produced != nullptr) *produced = state;
  return count > 0;
}

void RunApplyActions(const CodeSequence& sequence, LevelSelections& levels) {
  RunApplyActionsBetween(sequence.setStart(), &sequence.current(), levels);
}

std::optional<EditPoint> BeginEditAtCurrent(CodeSequence& sequence, LevelSelections& levels,
                                            bool liveRecordSwitch) {
  const SequenceEntry& current = sequence.current();
  EditPoint point{current.isCommand() ? current.field : &RegisterAt(0).fields.front(),
                  liveRecordSwitch && sequence.isCurrentTail()};
  if (ValuesAround(sequence, levels, point.before, point.after) != SequenceOutcome::Done)
    return std::nullopt;
  return point;
}

SequenceOutcome FinishEditAtCurrent(CodeSequence& sequence, const EditPoint& point,
                                    const RegisterValues& edited, const LevelSelections& levels) {
  if (point.liveRecording) {
    const SequenceEntry& tail = sequence.tail();
    if (tail.kind != EntryKind::APPLY_COMMANDS && &tail != &sequence.head()) {
      sequence.setCurrent(tail);
      sequence.AppendApply();
    }
    return SequenceOutcome::Done;
  }
  SequenceOutcome outcome = SequenceOutcome::Done;
  if (sequence.current().isCommand()) outcome = sequence.DeleteCommandSet();
  if (RecordDifferences(sequence, point.before, edited, levels)) sequence.AppendApply();
  return outcome;
}

}  // namespace rvx
