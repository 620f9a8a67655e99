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
  std::vector<std::uint32_t> m_entries;  // each entry's contents(); empty: no sequence was taken
};

}  // namespace rvx
