#include "sequence/code_sequence.hpp"

#include <sys/mman.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace rvx {
namespace {

// Freed entries are kept on a list for the next ones; blocks are kept for
// the program's life. The address sanitizer gets plain heap records, so
// that it still sees a use of a freed entry.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

class EntryPool {
 public:
  void* take() {
    if (m_free != nullptr) {
      Slot* const slot = m_free;
      m_free = slot->next;
      return slot;
    }
    if (m_used == kSlotsPerBlock || m_blocks.empty()) {
      // Left uninitialised: each slot is written when it is taken. A block
      // is one huge page where the system has them, so that a long sequence
      // costs few page faults.
      void* const block = std::aligned_alloc(kBlockBytes, kBlockBytes);
      if (block == nullptr) throw std::bad_alloc();
      ::madvise(block, kBlockBytes, MADV_HUGEPAGE);
      m_blocks.emplace_back(static_cast<Slot*>(block));
      m_used = 0;
    }
    return m_blocks.back().get() + m_used++;
  }
  void give(void* entry) noexcept {
    Slot* const slot = static_cast<Slot*>(entry);
    slot->next = m_free;
    m_free = slot;
  }

 private:
  union Slot {
    Slot* next;
    alignas(SequenceEntry) unsigned char bytes[sizeof(SequenceEntry)];
  };
  struct FreeBlock {
    void operator()(Slot* block) const noexcept { std::free(block); }
  };
  static constexpr std::size_t kBlockBytes = std::size_t{2} << 20;
  static constexpr std::size_t kSlotsPerBlock = kBlockBytes / sizeof(Slot);

  std::vector<std::unique_ptr<Slot, FreeBlock>> m_blocks;
  std::size_t m_used = 0;
  Slot* m_free = nullptr;
};

EntryPool& Pool() {
  // Never destroyed: entries of static sequences may still be freed after
  // the end of main.
  static EntryPool* const pool = new EntryPool;
  return *pool;
}

}  // namespace

void* SequenceEntry::operator new(std::size_t size) {
  if (!kPooled || size != sizeof(SequenceEntry)) return ::operator new(size);
  return Pool().take();
}

void SequenceEntry::operator delete(void* entry) noexcept {
  if (!kPooled) return ::operator delete(entry);
  Pool().give(entry);
}

// Half a million entries must stay well inside the program's memory budget.
static_assert(sizeof(SequenceEntry) <= 4 * sizeof(void*));

CodeSequence::CodeSequence()
    : m_head(std::make_unique<SequenceEntry>(EntryKind::RESET_VALUES, nullptr, 0)),
      m_current(m_head.get()),
      m_tail(m_head.get()) {}

CodeSequence::~CodeSequence() {
  ClearCodeSequence();
}

SequenceEntry* CodeSequence::mutableEntry(const SequenceEntry& entry) const {
  // Every entry is created non-const by this sequence; handing out const
  // references only keeps callers from relinking them.
  return const_cast<SequenceEntry*>(&entry);
}

void CodeSequence::setCurrent(const SequenceEntry& entry) {
  m_current = mutableEntry(entry);
}

void CodeSequence::ClearCodeSequence() {
  // Unlink one entry at a time: letting the chain of owners unwind by itself
  // would recurse once per entry.
  while (m_head->m_next) m_head->m_next = std::move(m_head->m_next->m_next);
  m_current = m_tail = m_head.get();
  m_count = 1;
  m_setStart = nullptr;
  ++m_revision;
}

void CodeSequence::swapEntries(CodeSequence& other) noexcept {
  SequenceEntry* const head = m_head.get();
  SequenceEntry* const otherHead = other.m_head.get();
  // An entry of either sequence that is its head becomes the other's head.
  const auto across = [](auto* entry, const SequenceEntry* from, SequenceEntry* to) {
    return entry == from ? to : entry;
  };
  std::swap(head->m_next, otherHead->m_next);
  if (head->m_next) head->m_next->m_previous = head;
  if (otherHead->m_next) otherHead->m_next->m_previous = otherHead;
  SequenceEntry* const current = m_current;
  SequenceEntry* const tail = m_tail;
  const SequenceEntry* const setStart = m_setStart;
  m_current = across(other.m_current, otherHead, head);
  m_tail = across(other.m_tail, otherHead, head);
  m_setStart = across(other.m_setStart, otherHead, head);
  other.m_current = across(current, head, otherHead);
  other.m_tail = across(tail, head, otherHead);
  other.m_setStart = across(setStart, head, otherHead);
  std::swap(m_count, other.m_count);
  // Both hold other entries now: what was worked out from them is stale.
  ++m_revision;
  ++other.m_revision;
}

SequenceEntry& CodeSequence::insertAfterCurrent(EntryKind kind, const Field* field,
                                                std::uint16_t value) {
  auto entry = std::make_unique<SequenceEntry>(kind, field, value);
  SequenceEntry& added = *entry;
  added.m_previous = m_current;
  added.m_next = std::move(m_current->m_next);
  if (added.m_next)
    added.m_next->m_previous = &added;
  else
    m_tail = &added;
  m_current->m_next = std::move(entry);
  m_current = &added;
  ++m_count;
  ++m_revision;
  return added;
}

const SequenceEntry& CodeSequence::AppendCommand(const Field& field, std::uint16_t value) {
  return insertAfterCurrent(EntryKind::COMMAND, &field, value);
}

const SequenceEntry& CodeSequence::AppendApply() {
  return insertAfterCurrent(EntryKind::APPLY_COMMANDS, nullptr, 0);
}

SequenceOutcome CodeSequence::DeleteCurrentEntry() {
  SequenceEntry* const predecessor = m_current->m_previous;
  if (predecessor == nullptr) return SequenceOutcome::AtHead;
  if (m_setStart == m_current) m_setStart = nullptr;
  if (m_tail == m_current) m_tail = predecessor;
  std::unique_ptr<SequenceEntry> removed = std::move(predecessor->m_next);
  predecessor->m_next = std::move(removed->m_next);
  if (predecessor->m_next) predecessor->m_next->m_previous = predecessor;
  m_current = predecessor;
  --m_count;
  ++m_revision;
  return SequenceOutcome::Done;
}

void CodeSequence::DeleteBackTo(const SequenceEntry& entry) {
  while (m_current != &entry && m_current != m_head.get()) DeleteCurrentEntry();
}

SequenceOutcome CodeSequence::DeleteCommandSet() {
  if (!m_current->isCommand()) return SequenceOutcome::Done;
  const SequenceEntry* closing = NextMarker(*m_current);
  if (closing == nullptr) {
    m_current = m_tail;
    return SequenceOutcome::CannotDo;
  }
  m_current = mutableEntry(*closing);
  do {
    DeleteCurrentEntry();
  } while (m_current->isCommand());
  return SequenceOutcome::Done;
}

const SequenceEntry* CodeSequence::PreviousMarker(const SequenceEntry& entry) {
  const SequenceEntry* e = entry.previous();
  while (e != nullptr && e->isCommand()) e = e->previous();
  return e;
}

const SequenceEntry* CodeSequence::NextMarker(const SequenceEntry& entry) {
  const SequenceEntry* e = entry.next();
  while (e != nullptr && e->isCommand()) e = e->next();
  return e;
}

}  // namespace rvx
