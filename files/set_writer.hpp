// The writers of a sequence's text (the code sequence file, the C files, the
// assembler table) take the sequence one command set at a time, so that the
// same code writes a sequence held in memory and one handed over set by set
// as a file is read, without the whole sequence ever being kept.
#pragma once

#include "sequence/code_sequence.hpp"

namespace rvx {

class SetWriter {
 public:
  virtual ~SetWriter() = default;
  // The text before the first set; `reset` is the sequence's reset entry,
  // where the walk starts.
  virtual void start(const SequenceEntry& reset) = 0;
  // One command set: the commands from `first` up to `closing`, its apply
  // entry, or to the end of their sequence when `closing` is null. Each
  // writer replays the entries it is handed.
  virtual void set(CodeSequence::Iterator first, const SequenceEntry* closing) = 0;
  // The text after the last set; a sink's last piece is handed over.
  virtual void finish() = 0;
};

// A whole sequence: start() at its head, every set in order, the last one being the
// commands after the last apply entry (often none), and finish().
inline void WriteSets(const CodeSequence& sequence, SetWriter& writer) {
  writer.start(sequence.head());
  CodeSequence::Iterator first = sequence.begin();
  ++first;  // past the reset entry
  for (;;) {
    CodeSequence::Iterator closing = first;
    while (closing.get() != nullptr && closing->isCommand()) ++closing;
    writer.set(first, closing.get());
    if (closing.get() == nullptr) break;
    first = ++closing;
  }
  writer.finish();
}

}  // namespace rvx
