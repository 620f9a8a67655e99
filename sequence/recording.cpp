#include "sequence/recording.hpp"

#include <array>
#include <bit>

#include "device/rules.hpp"
#include "sequence/replay.hpp"

namespace rvx {

bool RecordDifferences(CodeSequence& sequence, const RegisterValues& before,
                       const RegisterValues& after, const LevelSelections& levels,
                       RegisterValues* produced, PendingLevels* actions) {
  RegisterValues scratch;
  const RecordedDifference recorded = RecordDifferencesAmong(
      sequence, DifferingRegisters(before, after), before, after, levels, scratch, actions);
  if (produced != nullptr) *produced = *recorded.end;
  return recorded.count > 0;
}

RecordedDifference RecordDifferencesAmong(CodeSequence& sequence, std::uint32_t among,
                                          const RegisterValues& before,
                                          const RegisterValues& after,
                                          const LevelSelections& levels, RegisterValues& scratch,
                                          PendingLevels* actions) {
  sequence.markSetStart();
  std::array<SetCommand, kFieldCount> commands;
  const RecordedDifference recorded =
      DifferenceCommandsAmong(among, before, after, levels, commands.data(), scratch, actions);
  for (std::size_t i = 0; i < recorded.count; ++i)
    sequence.AppendCommand(*commands[i].field, commands[i].value);
  return recorded;
}

std::size_t DifferenceCommands(const RegisterValues& before, const RegisterValues& after,
                               const LevelSelections& levels, SetCommand* commands,
                               RegisterValues* produced, PendingLevels* actions) {
  RegisterValues scratch;
  const RecordedDifference recorded = DifferenceCommandsAmong(
      DifferingRegisters(before, after), before, after, levels, commands, scratch, actions);
  if (produced != nullptr) *produced = *recorded.end;
  return recorded.count;
}

RecordedDifference DifferenceCommandsAmong(std::uint32_t among, const RegisterValues& before,
                                           const RegisterValues& after,
                                           const LevelSelections& levels, SetCommand* commands,
                                           RegisterValues& scratch, PendingLevels* actions) {
  static const WritableFields& writable = Writable();
  static const FieldAccess& access = WritableFieldAccess();
  // By register: the writable fields whose value differs and that are
  // accessible in `after`, and the bits they hold. The values are compared
  // first, so that only the fields that changed are looked at.
  std::array<std::uint64_t, kRegisterCount> kept;
  std::array<std::uint16_t, kRegisterCount> covered;
  std::uint32_t differing = 0;
  // The registers in which the commands kept leave another word than
  // `after`: changed bits that no field kept holds keep those of `before`.
  std::uint32_t stale = 0;
  // The registers that keep a field. A field is kept only where its value
  // changes, and a register that keeps none is back to its word of `before`
  // (it was stale).
  std::uint32_t written = 0;
  for (std::uint32_t rest = among; rest != 0; rest &= rest - 1) {
    const int r = std::countr_zero(rest);
    const unsigned changed = before[r] ^ after[r];
    if (changed == 0) continue;
    differing |= std::uint32_t{1} << r;
    const std::uint64_t candidates = writable.holding(r, changed);
    kept[r] = access.accessible(r, after, levels, candidates);
    written |= static_cast<std::uint32_t>(kept[r] != 0) << r;
    // Every changed bit that a writable field holds is some candidate's.
    covered[r] = kept[r] == candidates ? writable.bits[r] : writable.bitsOf(r, kept[r]);
    if ((changed & ~covered[r]) != 0) stale |= std::uint32_t{1} << r;
  }
  // A rule may read bits that only a skipped field would have written (a
  // field that is not accessible keeps its old bits). Each recorded field must
  // be accessible in the state the recorded commands themselves produce, so
  // that replaying, saving and loading the set all give that same state:
  // drop those that are not and look again until none is dropped. Only the
  // fields whose rules read a stale register can be dropped, and when every
  // changed bit is recorded, the rules see what they saw.
  const RegisterValues* end = &after;
  RegisterValues& state = scratch;
  if (stale != 0) {
    state = after;
    end = &state;
  }
  while (stale != 0) {
    for (std::uint32_t rest = stale; rest != 0; rest &= rest - 1) {
      const int r = std::countr_zero(rest);
      state[r] = static_cast<std::uint16_t>(before[r] ^ ((before[r] ^ after[r]) & covered[r]));
    }
    // Only the words just put back can take fields away.
    const std::uint32_t recheck = access.readers(stale) & differing;
    stale = 0;
    for (std::uint32_t rest = recheck; rest != 0; rest &= rest - 1) {
      const int r = std::countr_zero(rest);
      if (kept[r] == 0) continue;
      const std::uint64_t stay = access.accessible(r, state, levels, kept[r]);
      if (stay == kept[r]) continue;
      kept[r] = stay;
      if (stay == 0) written &= ~(std::uint32_t{1} << r);
      covered[r] = writable.bitsOf(r, stay);
      stale |= std::uint32_t{1} << r;
    }
  }
  std::size_t count = written != 0 ? 1 : 0;
  if (commands != nullptr) {
    count = 0;
    for (std::uint32_t rest = written; rest != 0; rest &= rest - 1) {
      const int r = std::countr_zero(rest);
      for (std::uint64_t fields = kept[r]; fields != 0; fields &= fields - 1) {
        const Field& field = writable.field(r, std::countr_zero(fields));
        commands[count++] = {&field, ExtractField(field, after[r])};
      }
    }
  }
  // In register order, as the commands are.
  if (actions != nullptr) {
    for (std::uint32_t rest = written & writable.withActionRegisters; rest != 0;
         rest &= rest - 1) {
      const int r = std::countr_zero(rest);
      for (std::uint64_t fields = kept[r] & writable.withAction[r]; fields != 0;
           fields &= fields - 1) {
        const Field& field = writable.field(r, std::countr_zero(fields));
        actions->note(field, ExtractField(field, after[r]));
      }
    }
  }
  return {count, end, written};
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
