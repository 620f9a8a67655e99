// The writers of a sequence's text (the code sequence file, the C files, the
// assembler table) take the sequence one command set at a time, so that the
// same code writes a sequence held in memory and one handed over set by set
// as a file is read, without the whole sequence ever being kept.
#pragma once

#include <span>
#include <vector>

#include "sequence/code_sequence.hpp"
#include "sequence/recording.hpp"

namespace rvx {

class SetWriter {
 public:
  virtual ~SetWriter() = default;
  // The text before the first set; the walk starts at the reset state.
  virtual void start() = 0;
  // One command set: its commands, and whether an apply entry closes it
  // (only the commands after a sequence's last apply entry have none).
  // Each writer replays what it is handed.
  virtual void set(std::span<const SetCommand> commands, bool closed) = 0;
  // The text after the last set; a sink's last piece is handed over.
  virtual void finish() = 0;
};

// A whole sequence: start(), every set in order, the last one being the
// commands after the last apply entry (often none), and finish().
inline void WriteSets(const CodeSequence& sequence, SetWriter& writer) {
  writer.start();
  std::vector<SetCommand> commands;
  CodeSequence::Iterator entry = sequence.begin();
  ++entry;  // past the reset entry
  for (;;) {
    commands.clear();
    for (; entry.get() != nullptr && entry->isCommand(); ++entry)
      commands.push_back({entry->field, entry->value});
    const bool closed = entry.get() != nullptr;
    writer.set(commands, closed);
    if (!closed) break;
    ++entry;
  }
  writer.finish();
}

}  // namespace rvx
