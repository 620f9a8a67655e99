#include "sequence/recording.hpp"

#include <array>
#include <bit>
#include <stdexcept>

#include "device/rules.hpp"
#include "sequence/replay.hpp"

namespace rvx {
namespace {

// The fields a command can be recorded for (all but read-only ones), by
// register: for each bit of a register, the fields holding it, as a set of
// positions among the register's writable fields. The fields whose value
// differs between two words are then those of the bits that differ, found
// without walking the register's fields (a mode register has dozens).
constexpr int kMostWritableFields = 64;
struct WritableFields {
  std::array<std::array<std::uint64_t, 16>, kRegisterCount> byBit{};
  std::array<std::array<const Field*, kMostWritableFields>, kRegisterCount> fields{};
};

const WritableFields& Writable() {
  static const WritableFields table = [] {
    WritableFields t;
    for (const Register& reg : Registers()) {
      int n = 0;
      for (const Field& field : reg.fields) {
        if (field.access == Access::RO) continue;
        if (n == kMostWritableFields) throw std::logic_error("too many fields in a register");
        t.fields[reg.index][n] = &field;
        for (int bit = 0; bit < 16; ++bit)
          if (field.mask >> bit & 1) t.byBit[reg.index][bit] |= std::uint64_t{1} << n;
        ++n;
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

bool RecordDifferences(CodeSequence& sequence, const RegisterValues& before,
                       const RegisterValues& after, const LevelSelections& levels,
                       RegisterValues* produced, PendingLevels* actions) {
  sequence.markSetStart();
  std::array<SetCommand, kFieldCount> commands;
  const std::size_t count =
      DifferenceCommands(before, after, levels, commands.data(), produced, actions);
  for (std::size_t i = 0; i < count; ++i)
    sequence.AppendCommand(*commands[i].field, commands[i].value);
  return count > 0;
}

std::size_t DifferenceCommands(const RegisterValues& before, const RegisterValues& after,
                               const LevelSelections& levels, SetCommand* commands,
                               RegisterValues* produced, PendingLevels* actions) {
  // Every writable field whose value differs and that is accessible in
  // `after`. The values are compared first, so that rules are evaluated only
  // for the fields that changed.
  std::array<const Field*, kFieldCount> kept;
  std::size_t count = 0;
  const WritableFields& writable = Writable();
  static const RuleTests& rules = CompiledRules();
  // Whether the fields kept cover every changed bit, as they usually do.
  bool everyBit = true;
  for (std::uint32_t differing = DifferingRegisters(before, after); differing != 0;
       differing &= differing - 1) {
    const int r = std::countr_zero(differing);
    const unsigned changed = before[r] ^ after[r];
    std::uint64_t candidates = 0;
    for (unsigned bits = changed; bits != 0; bits &= bits - 1)
      candidates |= writable.byBit[r][std::countr_zero(bits)];
    unsigned covered = 0;
    for (; candidates != 0; candidates &= candidates - 1) {
      const Field* const field = writable.fields[r][std::countr_zero(candidates)];
      if (!rules.applies(*field, after, levels)) continue;
      kept[count++] = field;
      covered |= field->mask;
    }
    everyBit = everyBit && (changed & ~covered) == 0;
  }
  // A rule may read bits that only a skipped field would have written (a
  // field that is not accessible keeps its old bits). Each recorded field must
  // be accessible in the state the recorded commands themselves produce, so
  // that replaying, saving and loading the set all give that same state:
  // drop those that are not and look again until none is dropped. When every
  // changed bit is recorded, that state is `after`: the rules see what they saw.
  RegisterValues state = after;
  while (!everyBit) {
    state = before;
    for (std::size_t i = 0; i < count; ++i) {
      const Field& field = *kept[i];
      std::uint16_t& word = state[field.registerIndex];
      word = InsertField(field, ExtractField(field, after[field.registerIndex]), word);
    }
    if (state == after) break;
    std::size_t stay = 0;
    for (std::size_t i = 0; i < count; ++i)
      if (rules.applies(*kept[i], state, levels)) kept[stay++] = kept[i];
    if (stay == count) break;
    count = stay;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Field& field = *kept[i];
    const std::uint16_t value = ExtractField(field, after[field.registerIndex]);
    commands[i] = {&field, value};
    if (actions != nullptr && field.applyAction != ApplyAction::None) actions->note(field, value);
  }
  if (produced != nullptr) *produced = state;
  return count;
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
