// The code sequence: the device's reset state followed by command sets, each a
// run of field writes closed by an "Apply Commands" marker.
//
// Register values are never stored here; they follow from replaying the
// sequence (see replay.hpp). Entries live in one store shared by every
// sequence and are linked by 32-bit numbers, so that an entry takes 12 bytes;
// an entry never moves, and a reference to it stays valid until that entry is
// deleted.
#pragma once

#include <cstddef>
#include <cstdint>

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

class SequenceEntry;
class SequenceIterator;

namespace entry_store {

// Entry numbers: 0 is no entry. The store grows by blocks of kBlockEntries
// entries (48 KiB, of which only the pages in use are touched), block b
// holding the numbers from b * kBlockEntries on.
inline constexpr unsigned kBlockShift = 12;
inline constexpr std::uint32_t kBlockEntries = std::uint32_t{1} << kBlockShift;

// The first entry of each block there is so far.
extern SequenceEntry** gBlocks;

// The entry numbered `number`, or null for 0.
inline SequenceEntry* At(std::uint32_t number);
inline SequenceEntry& Slot(std::uint32_t number);

// A free number for a new entry, whose memory is left for the caller to
// construct. Throws std::bad_alloc when no block can be had.
std::uint32_t Take();
// Gives back the number of an entry that is no longer linked.
void Give(std::uint32_t number) noexcept;
// Gives back the linked entries from `first` to `last`, in one step.
void GiveChain(std::uint32_t first, std::uint32_t last) noexcept;

}  // namespace entry_store

// How an entry names its field: the field's position among all fields, or a
// marker code. Reads like a pointer to the field, null for markers.
class EntryFieldOf {
 public:
  // No field, as a marker has (so that `command ? e.field : nullptr` reads).
  constexpr EntryFieldOf(std::nullptr_t) : m_code(0xFFFF) {}
  const Field* get() const { return m_code < kFieldCount ? kFirstField + m_code : nullptr; }
  operator const Field*() const { return get(); }
  const Field* operator->() const { return get(); }
  const Field& operator*() const { return *get(); }

 private:
  friend class SequenceEntry;
  std::uint16_t m_code;
};

// The entry's kind, read from the same code.
class EntryKindOf {
 public:
  constexpr operator EntryKind() const {
    return m_code == kResetCode   ? EntryKind::RESET_VALUES
           : m_code == kApplyCode ? EntryKind::APPLY_COMMANDS
                                  : EntryKind::COMMAND;
  }

 private:
  friend class SequenceEntry;
  static constexpr std::uint16_t kResetCode = 0xFFFF;
  static constexpr std::uint16_t kApplyCode = 0xFFFE;
  std::uint16_t m_code;
};

class SequenceEntry {
 public:
  SequenceEntry(EntryKind kind, const Field* field, std::uint16_t value)
      : value(value), kind{codeOf(kind, field)} {}
  SequenceEntry(const SequenceEntry&) = delete;
  SequenceEntry& operator=(const SequenceEntry&) = delete;

  const std::uint16_t value;  // commands only: the field's value, right-aligned
  // The kind and the field (commands only; null for markers) share one code:
  // both read it, as members of one union with the same first member.
  union {
    const EntryKindOf kind;
    const EntryFieldOf field;
  };

  bool isCommand() const { return kind == EntryKind::COMMAND; }
  // The reset entry and apply entries open and close command sets.
  bool isMarker() const { return kind != EntryKind::COMMAND; }
  const SequenceEntry* previous() const { return entry_store::At(m_previous); }
  const SequenceEntry* next() const { return entry_store::At(m_next); }
  // The store's numbers of the neighbours (0: none), for an index over
  // entries that keys them by number.
  std::uint32_t previousNumber() const { return m_previous; }
  std::uint32_t nextNumber() const { return m_next; }
  // What the entry says (kind, field and value) in one word: two entries
  // say the same when their words are equal.
  std::uint32_t contents() const { return static_cast<std::uint32_t>(kind.m_code) << 16 | value; }

 private:
  friend class CodeSequence;
  friend class SequenceIterator;
  friend std::uint32_t entry_store::Take();
  friend void entry_store::Give(std::uint32_t) noexcept;
  friend void entry_store::GiveChain(std::uint32_t, std::uint32_t) noexcept;
  static EntryKindOf codeOf(EntryKind kind, const Field* field) {
    EntryKindOf code{};
    code.m_code = kind == EntryKind::RESET_VALUES     ? EntryKindOf::kResetCode
                  : kind == EntryKind::APPLY_COMMANDS ? EntryKindOf::kApplyCode
                                                      : field->id;
    return code;
  }

  std::uint32_t m_next = 0;
  std::uint32_t m_previous = 0;
};

namespace entry_store {

// The entry numbered `number`, which is not 0.
inline SequenceEntry& Slot(std::uint32_t number) {
  return gBlocks[number >> kBlockShift][number & (kBlockEntries - 1)];
}

inline SequenceEntry* At(std::uint32_t number) {
  return number == 0 ? nullptr : &Slot(number);
}

}  // namespace entry_store

// Forward iteration over a sequence's entries. The iterator knows its
// entry's number, so that a step to an entry of the same block needs no
// look-up. Entries are mostly taken in order, and a step to the entry right
// after in memory is tested for first: as that branch is predicted, the next
// entry's address does not wait for the link to be read, and a walk runs
// ahead of its loads.
class SequenceIterator {
 public:
  SequenceIterator() = default;
  SequenceIterator(const SequenceEntry* entry, std::uint32_t number)
      : m_entry(entry), m_number(number) {}
  const SequenceEntry& operator*() const { return *m_entry; }
  const SequenceEntry* operator->() const { return m_entry; }
  const SequenceEntry* get() const { return m_entry; }
  SequenceIterator& operator++() {
    const std::uint32_t next = m_entry->m_next;
    if (next == m_number + 1 && (next & (entry_store::kBlockEntries - 1)) != 0) {
      ++m_entry;
      ++m_number;
      return *this;
    }
    if (next == 0)
      m_entry = nullptr;
    else if ((next >> entry_store::kBlockShift) == (m_number >> entry_store::kBlockShift))
      m_entry += static_cast<std::int64_t>(next) - static_cast<std::int64_t>(m_number);
    else
      m_entry = entry_store::At(next);
    m_number = next;
    return *this;
  }
  bool operator==(const SequenceIterator& other) const { return m_entry == other.m_entry; }

 private:
  const SequenceEntry* m_entry = nullptr;
  std::uint32_t m_number = 0;
};

class CodeSequence {
 public:
  // InitCodeSequence: the sequence holds only its reset entry.
  CodeSequence();
  ~CodeSequence();
  CodeSequence(const CodeSequence&) = delete;
  CodeSequence& operator=(const CodeSequence&) = delete;

  const SequenceEntry& head() const { return entry_store::Slot(m_head); }
  const SequenceEntry& current() const { return entry_store::Slot(m_current); }
  const SequenceEntry& tail() const { return entry_store::Slot(m_tail); }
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
  const SequenceEntry* setStart() const { return entry_store::At(m_setStart); }
  void markSetStart() { m_setStart = m_current; }

  // Forward iteration over all entries, head first.
  using Iterator = SequenceIterator;
  Iterator begin() const { return Iterator(&head(), m_head); }
  Iterator end() const { return Iterator(); }
  // An iterator at `entry` of this sequence; end() for null.
  Iterator iteratorAt(const SequenceEntry* entry) const {
    return entry == nullptr ? end() : Iterator(entry, numberOf(*entry));
  }
  // The store's number of an entry of this sequence.
  std::uint32_t numberOf(const SequenceEntry& entry) const;

 private:
  SequenceEntry& insertAfterCurrent(EntryKind kind, const Field* field, std::uint16_t value);
  static SequenceEntry& entry(std::uint32_t number) { return entry_store::Slot(number); }

  std::uint32_t m_head;
  std::uint32_t m_current;
  std::uint32_t m_tail;
  std::uint32_t m_setStart = 0;
  std::size_t m_count = 1;
  std::uint64_t m_revision = 0;
};

}  // namespace rvx
