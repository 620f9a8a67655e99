// Recording command sets: the difference between two register states becomes
// one command per changed writable, accessible field; the live-record switch;
// and the model half of editing the sequence at a chosen point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

// Appends, after current, one command for every field whose value differs
// between `before` and `after`, in register index order and then field order,
// skipping read-only fields and fields not accessible in `after` (with the
// level selections `levels`). A field is recorded only when it is also
// accessible in the state the recorded commands produce from `before` (the
// fields skipped keep their bits of `before` there), so that the set replays
// to a state in which it would be recorded again the same way. Marks the set
// start. Returns whether anything was appended; `produced`, when given,
// receives that state (the set's end state, before its apply entry), and
// `actions` notes the apply actions of the commands appended.
bool RecordDifferences(CodeSequence& sequence, const RegisterValues& before,
                       const RegisterValues& after, const LevelSelections& levels,
                       RegisterValues* produced = nullptr, PendingLevels* actions = nullptr);

// A command of a set, outside any sequence.
struct SetCommand {
  const Field* field;
  std::uint16_t value;
};
// The commands RecordDifferences would append, into `commands` (room for
// kFieldCount of them), in their order; returns how many there are. With
// `commands` null only whether there are any (a number other than 0), their
// end state and actions are worked out, for a caller that writes the set
// from its states.
std::size_t DifferenceCommands(const RegisterValues& before, const RegisterValues& after,
                               const LevelSelections& levels, SetCommand* commands,
                               RegisterValues* produced = nullptr,
                               PendingLevels* actions = nullptr);

// What DifferenceCommands works out, for states that can differ only in the
// registers of `among` (bit r for register r), the end state given by where
// it is: `after` itself, or `scratch` when some changed bits keep those of
// `before`. For a caller that has just written the states' words one at a
// time: no state is compared or copied whole in the usual case, which would
// wait for those writes.
struct RecordedDifference {
  std::size_t count;
  const RegisterValues* end;
  std::uint32_t registers;  // bit r for each register the commands write
};
RecordedDifference DifferenceCommandsAmong(std::uint32_t among, const RegisterValues& before,
                                           const RegisterValues& after,
                                           const LevelSelections& levels, SetCommand* commands,
                                           RegisterValues& scratch, PendingLevels* actions);
// RecordDifferences for such states, in the same way.
RecordedDifference RecordDifferencesAmong(CodeSequence& sequence, std::uint32_t among,
                                          const RegisterValues& before,
                                          const RegisterValues& after,
                                          const LevelSelections& levels, RegisterValues& scratch,
                                          PendingLevels* actions);

// Runs the apply actions of the commands from the set start up to current, so
// that the level selections follow the set just closed.
void RunApplyActions(const CodeSequence& sequence, LevelSelections& levels);

// The hidden live-record switch of the main menu's F6 key. Every press counts,
// whatever keys come between; the fifth turns it on (and beeps once) and starts
// the count again; any other press turns it off.
class LiveRecordSwitch {
 public:
  // Counts one F6 press; returns true when this press beeps.
  bool press() {
    if (++m_count == 5) {
      m_count = 0;
      m_on = true;
      return true;
    }
    m_on = false;
    return false;
  }
  bool on() const { return m_on; }

 private:
  int m_count = 0;
  bool m_on = false;
};

// Editing at a point of the sequence (EditAtCurrent), split around the
// interactive editor run:
//
//   auto point = BeginEditAtCurrent(sequence, device.levels, liveSwitch.on());
//   if (!point) { beep three times; return; }
//   device.FillValueStore(point->after);
//   ...run the Register editor from point->startField; while
//      point->liveRecording, call sequence.AppendCommand for each change...
//   if (accepted) beep BeepCount(FinishEditAtCurrent(sequence, *point, device.words, ...));
//   else device.FillValueStore(point->after);
struct EditPoint {
  const Field* startField;  // the field of current, or the first field of CCAR
  bool liveRecording;       // commands are appended while the editor runs
  RegisterValues before{};  // state before the set at current
  RegisterValues after{};   // state the editor starts from
};

// Works out where the editor starts and from which values (ValuesAround);
// nullopt when the values cannot be found (three beeps).
std::optional<EditPoint> BeginEditAtCurrent(CodeSequence& sequence, LevelSelections& levels,
                                            bool liveRecordSwitch);

// Records an accepted edit: with live recording the commands are already in
// the sequence and only get their apply entry; otherwise a set at current is
// replaced by the difference between the state before it and `edited`,
// closed by an apply entry when it holds anything. A set at current without
// closing marker cannot be replaced: CannotDo (three beeps), and the
// difference is recorded after the tail.
SequenceOutcome FinishEditAtCurrent(CodeSequence& sequence, const EditPoint& point,
                                    const RegisterValues& edited, const LevelSelections& levels);

}  // namespace rvx
