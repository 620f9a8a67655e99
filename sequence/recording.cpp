#include "sequence/recording.hpp"

#include "sequence/replay.hpp"

namespace rvx {

bool RecordDifferences(CodeSequence& sequence, const RegisterValues& before,
                       const RegisterValues& after, const LevelSelections& levels) {
  sequence.markSetStart();
  bool appended = false;
  for (int r = 0; r < kRegisterCount; ++r) {
    if (before[r] == after[r]) continue;
    for (const Field& field : RegisterAt(r).fields) {
      if (field.access == Access::RO) continue;
      if (!IsAccessible(field, after, levels)) continue;
      const std::uint16_t newValue = ExtractField(field, after[r]);
      if (ExtractField(field, before[r]) == newValue) continue;
      sequence.AppendCommand(field, newValue);
      appended = true;
    }
  }
  return appended;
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
