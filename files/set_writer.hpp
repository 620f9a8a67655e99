// The writers of a sequence's text (the code sequence file, the C files, the
// assembler table) take the sequence one command set at a time, so that the
// same code writes a sequence held in memory and one handed over set by set
// as a file is read, without the whole sequence ever being kept. Whoever
// hands the sets over has walked them already and hands over the states it
// met too, so that no writer walks the commands again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/recording.hpp"
#include "sequence/replay.hpp"

namespace rvx {

// One command set as a walk of the sequence meets it.
struct WalkedSet {
  std::span<const SetCommand> commands;
  // Whether an apply entry closes it (only the commands after a sequence's
  // last apply entry have none).
  bool closed;
  const RegisterValues& before;    // the state the set starts from
  const RegisterValues& end;       // the state its commands leave, before its apply entry
  const LevelSelections& levels;   // the level selections during the set
  const LevelSelections& applied;  // and after its apply entry (`levels` when open)
  // Bit r for each register the commands write (the only words in which
  // `end` can differ from `before`), and whether they come one register
  // after another in index order, as recorded sets have them.
  std::uint32_t registers;
  bool inRegisterOrder;
};

class SetWriter {
 public:
  virtual ~SetWriter() = default;
  // The text before the first set; the walk starts at the reset state.
  virtual void start() = 0;
  // One command set, with the states the walk met around it.
  virtual void set(const WalkedSet& set) = 0;
  // Whether set() reads the commands of a set that comes in register order;
  // a writer that makes such a set's text from its states alone may be
  // handed it without them (an empty span), so that they need not be made.
  virtual bool readsOrderedCommands() const { return true; }
  // The text after the last set; a sink's last piece is handed over.
  virtual void finish() = 0;
};

// A whole sequence replayed once: start(), every set in order, the last one
// being the commands after the last apply entry (often none), and finish().
inline void WriteSets(const CodeSequence& sequence, SetWriter& writer) {
  writer.start();
  std::vector<SetCommand> commands;
  RegisterValues before = ResetValues();
  RegisterValues end;
  RegisterValues after;
  LevelSelections levels;
  LevelSelections applied;
  PendingLevels pending;
  CodeSequence::Iterator entry = sequence.begin();
  ++entry;  // past the reset entry
  for (;;) {
    commands.clear();
    end = before;
    std::uint32_t registers = 0;
    bool inRegisterOrder = true;
    int last = -1;
    for (; entry.get() != nullptr && entry->isCommand(); ++entry) {
      const Field& field = *entry->field;
      commands.push_back({&field, entry->value});
      Replay::ReplayCommand(field, entry->value, end, pending);
      registers |= std::uint32_t{1} << field.registerIndex;
      inRegisterOrder = inRegisterOrder && field.registerIndex >= last;
      last = field.registerIndex;
    }
    const bool closed = entry.get() != nullptr;
    after = end;
    applied = levels;
    if (closed) Replay::ReplayApply(after, applied, pending);
    writer.set({commands, closed, before, end, levels, applied, registers, inRegisterOrder});
    if (!closed) break;
    before = after;
    levels = applied;
    ++entry;
  }
  writer.finish();
}

}  // namespace rvx
