// The code sequence: the device's reset state followed by command sets, each a
// run of field writes closed by an "Apply Commands" marker.
//
// Register values are never stored here; they follow from replaying the
// sequence (see replay.hpp). Each entry is its own heap record, created when it
// is appended and freed when it is deleted, so a reference to an entry stays
// valid until that entry is deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "device/model.hpp"

namespace rvx {

enum class EntryKind : std::uint16_t { RESET_VALUES = 1, COMMAND = 2, APPLY_COMMANDS = 4 };

// What a sequence operation that the user asked for came to. A refusal is
// signalled to the user by beeping `BeepCount` times.
enum class SequenceOutcome : std::uint8_t {
  Done,
  AtHead,    // the reset entry cannot be deleted: one beep
  CannotDo,  // the operation cannot be done here: three beeps
};
constexpr int BeepCount(SequenceOutcome outcome) {
  return outcome == SequenceOutcome::AtHead ? 1 : outcome == SequenceOutcome::CannotDo ? 3 : 0;
}

class SequenceEntry {
 public:
  SequenceEntry(EntryKind kind, const Field* field, std::uint16_t value)
      : kind(kind), value(value), field(field) {}
  SequenceEntry(const SequenceEntry&) = delete;
  SequenceEntry& operator=(const SequenceEntry&) = delete;

  // Entries come from blocks of their own, without a heap header each: a
  // long sequence takes less memory and is built and freed faster. Throws
  // std::bad_alloc when no block can be had.
  static void* operator new(std::size_t size);
  static void operator delete(void* entry) noexcept;

  // The small members come first so that an entry stays five words long: a
  // long sequence is mostly entries.
  const EntryKind kind;
  const std::uint16_t value;  // commands only: the field's value, right-aligned
  // The row this entry took in the latest sequence listing (1 = the head);
  // rows count entries, in the platform's full width.
  mutable std::size_t row = 0;
  const Field* const field;  // commands only; null for markers

  bool isCommand() const { return kind == EntryKind::COMMAND; }
  // The reset entry and apply entries open and close command sets.
  bool isMarker() const { return kind != EntryKind::COMMAND; }
  const SequenceEntry* previous() const { return m_previous; }
  const SequenceEntry* next() const { return m_next.get(); }

 private:
  friend class CodeSequence;
  // Each entry owns its successor; the sequence owns the head.
  std::unique_ptr<SequenceEntry> m_next;
  SequenceEntry* m_previous = nullptr;
};

class CodeSequence {
 public:
  // InitCodeSequence: the sequence holds only its reset entry.
  CodeSequence();
  ~CodeSequence();
  CodeSequence(const CodeSequence&) = delete;
  CodeSequence& operator=(const CodeSequence&) = delete;

  const SequenceEntry& head() const { return *m_head; }
  const SequenceEntry& current() const { return *m_current; }
  const SequenceEntry& tail() const { return *m_tail; }
  bool isCurrentTail() const { return m_current == m_tail; }
  // Moves the insertion point; `entry` must belong to this sequence.
  void setCurrent(const SequenceEntry& entry);

  // Frees every entry after the head; current = tail = head.
  void ClearCodeSequence();
  // Exchanges the entries after the head, and current, tail and the set
  // start, with `other`; each sequence keeps its own head entry.
  void swapEntries(CodeSequence& other) noexcept;
  // Entries including the head.
  std::size_t CountEntries() const { return m_count; }
  // Changes with every entry added or removed, so that what was worked out
  // from the sequence (a listing) can tell whether it still holds.
  std::uint64_t revision() const { return m_revision; }

  // Inserts a new entry right after current and makes it current. An entry
  // that cannot be allocated throws std::bad_alloc, which ends the program.
  const SequenceEntry& AppendCommand(const Field& field, std::uint16_t value);
  const SequenceEntry& AppendApply();

  // Removes current; current becomes its predecessor. Refused at the head.
  SequenceOutcome DeleteCurrentEntry();
  // Deletes current until current is `entry` (an entry before current).
  void DeleteBackTo(const SequenceEntry& entry);
  // Removes the set holding current together with its closing marker; current
  // ends on the set's opening marker. Nothing happens when current is not a
  // command; a set without closing marker is refused and current moves to the tail.
  SequenceOutcome DeleteCommandSet();

  // The nearest entry before / after `entry` that is not a command, or null.
  static const SequenceEntry* PreviousMarker(const SequenceEntry& entry);
  static const SequenceEntry* NextMarker(const SequenceEntry& entry);

  // The value of current when RecordDifferences last began (null once that
  // entry has been deleted).
  const SequenceEntry* setStart() const { return m_setStart; }
  void markSetStart() { m_setStart = m_current; }

  // Forward iteration over all entries, head first.
  class Iterator {
   public:
    explicit Iterator(const SequenceEntry* entry) : m_entry(entry) {}
    const SequenceEntry& operator*() const { return *m_entry; }
    const SequenceEntry* operator->() const { return m_entry; }
    Iterator& operator++() {
      m_entry = m_entry->next();
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const SequenceEntry* m_entry;
  };
  Iterator begin() const { return Iterator(m_head.get()); }
  Iterator end() const { return Iterator(nullptr); }

 private:
  SequenceEntry& insertAfterCurrent(EntryKind kind, const Field* field, std::uint16_t value);
  SequenceEntry* mutableEntry(const SequenceEntry& entry) const;

  std::unique_ptr<SequenceEntry> m_head;
  SequenceEntry* m_current;
  SequenceEntry* m_tail;
  const SequenceEntry* m_setStart = nullptr;
  std::size_t m_count = 1;
  std::uint64_t m_revision = 0;
};

}  // namespace rvx
