/*
 * Flattens a sequence into one word per entry and later compares entry by entry, so a change that
 * has been undone again still counts as a match.
 */
#include "sequence/snapshot.hpp"

namespace rvx {

SequenceSnapshot SequenceSnapshot::of(const CodeSequence& sequence) {
  SequenceSnapshot snapshot;
  snapshot.m_entries.reserve(sequence.CountEntries());
  for (const SequenceEntry& entry : sequence) snapshot.m_entries.push_back(entry.contents());
  return snapshot;
}

bool SequenceSnapshot::matches(const CodeSequence& sequence) const {
  if (m_entries.empty()) return sequence.CountEntries() <= 1;
  // Equal counts also keep the index below inside m_entries.
  if (m_entries.size() != sequence.CountEntries()) return false;
  std::size_t i = 0;
  for (const SequenceEntry& entry : sequence) {
    if (m_entries[i++] != entry.contents()) return false;
  }
  return true;
}

}  // namespace rvx
