#include "sequence/recording.hpp"

#include <array>

#include "sequence/replay.hpp"

namespace rvx {
namespace {

// The fields a command can be recorded for (all but read-only ones), by
// register, each with its mask: what the comparison of two words walks.
struct WritableField {
  std::uint16_t mask;
  const Field* field;
};
struct WritableFields {
  std::array<WritableField, kFieldCount> fields{};
  std::array<std::uint16_t, kRegisterCount + 1> start{};  // register r: [start[r], start[r+1])
};

const WritableFields& Writable() {
  static const WritableFields table = [] {
    WritableFields t;
    std::uint16_t n = 0;
    for (const Register& reg : Registers()) {
      t.start[reg.index] = n;
      for (const Field& field : reg.fields)
        if (field.access != Access::RO) t.fields[n++] = {field.mask, &field};
    }
    t.start[kRegisterCount] = n;
    return t;
  }();
  return table;
}

}  // namespace

bool RecordDifferences(CodeSequence& sequence, const RegisterValues& before,
                       const RegisterValues& after, const LevelSelections& levels,
                       RegisterValues* produced) {
  sequence.markSetStart();
  // The candidates: every writable field whose value differs, accessible in
  // `after`. The values are compared first, so that rules are evaluated only
  // for the fields that changed.
  std::array<const Field*, kFieldCount> kept;
  std::size_t count = 0;
  const WritableFields& writable = Writable();
  for (int r = 0; r < kRegisterCount; ++r) {
    const unsigned changed = before[r] ^ after[r];
    if (changed == 0) continue;
    // Gathered without a branch per field: a register has many fields, and
    // which of them changed follows no pattern.
    for (std::uint16_t i = writable.start[r]; i < writable.start[r + 1]; ++i) {
      kept[count] = writable.fields[i].field;
      count += (writable.fields[i].mask & changed) != 0 ? 1 : 0;
    }
  }
  std::size_t accessible = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (IsAccessible(*kept[i], after, levels)) kept[accessible++] = kept[i];
  count = accessible;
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
    // Usually every changed bit is recorded: the rules see what they saw.
    if (state == after) break;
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
  RunApplyActionsBetween(sequence.iteratorAt(sequence.setStart()), &sequence.current(), levels);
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
