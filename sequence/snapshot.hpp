// What a code sequence held at one moment, entry by entry, to tell later
// whether it still holds the same (whether the work since then was saved).
#pragma once

#include <cstdint>
#include <vector>

#include "sequence/code_sequence.hpp"

namespace rvx {

class SequenceSnapshot {
 public:
  // A snapshot of no sequence: a sequence matches it while it holds nothing
  // but its reset entry.
  SequenceSnapshot() = default;
  static SequenceSnapshot of(const CodeSequence& sequence);

  bool matches(const CodeSequence& sequence) const;

 private:
  struct Entry {
    EntryKind kind;
    const Field* field;
    std::uint16_t value;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> m_entries;  // empty: no sequence was taken
};

}  // namespace rvx
