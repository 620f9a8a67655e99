#include "sequence/code_sequence.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace rvx {
namespace entry_store {

SequenceEntry** gBlocks = nullptr;

namespace {

// Freed numbers are kept on a list, linked through the freed entries, for
// the next entries; blocks are kept for the program's life. Under the address
// sanitizer a freed entry is poisoned and its number never used again, so that
// a use of a deleted entry is still reported.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReused = false;
#else
constexpr bool kReused = true;
#endif

// Number 0 stands for no entry: the first block's first place stays unused.
std::uint64_t gUnused = 1;    // the lowest number never taken
std::uint32_t gFree = 0;      // the latest number given back
std::size_t gBlockCount = 0;  // blocks in gBlocks
std::size_t gBlockSlots = 0;  // room in gBlocks

// Blocks are carved from regions. While the store is small each region is one
// block from the heap, so that a short sequence costs little. Once the store
// has grown, a region is as large as the store so far (up to
// kMaxRegionBlocks) and is mapped on its own, aligned for huge pages, which
// the system is asked to use: a long sequence then grows by one page fault
// per 2 MiB instead of one per 4 KiB. Only the pages that entries reach are
// made resident, so the unused end of the last region costs address space,
// not memory.
constexpr std::size_t kBlockBytes = kBlockEntries * sizeof(SequenceEntry);
constexpr std::size_t kMappedBlocks = 64;      // the smallest mapped region, 3 MiB
constexpr std::size_t kMaxRegionBlocks = 512;  // 24 MiB
constexpr std::size_t kHugePage = std::size_t{2} << 20;

char* gRegionNext = nullptr;  // the next block of the latest region
std::size_t gRegionLeft = 0;  // blocks of it not yet in gBlocks

// `blocks` blocks of fresh address space, aligned to a huge page; null when
// the system has none to give.
char* mapRegion(std::size_t blocks) {
  const std::size_t size = blocks * kBlockBytes;
  const std::size_t padded = size + kHugePage;
  void* const mapped =
      ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  // The padding around the aligned part goes back at once.
  if (aligned != start) ::munmap(mapped, aligned - start);
  const std::uintptr_t end = start + padded;
  const std::uintptr_t used = (aligned + size + 4095) & ~std::uintptr_t{4095};
  if (end > used) ::munmap(reinterpret_cast<void*>(used), end - used);
#if defined(MADV_HUGEPAGE)
  // Only advice: without huge pages the region works the same.
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<char*>(aligned);
}

// A new region for the next blocks: as large as the store so far allows,
// smaller when the system cannot give that much.
void addRegion() {
  if (gBlockCount < kMappedBlocks) {
    void* const block = std::malloc(kBlockBytes);
    if (block == nullptr) throw std::bad_alloc();
    gRegionNext = static_cast<char*>(block);
    gRegionLeft = 1;
    return;
  }
  for (std::size_t blocks = std::min(gBlockCount, kMaxRegionBlocks);; blocks /= 2) {
    if (char* const region = mapRegion(blocks)) {
      gRegionNext = region;
      gRegionLeft = blocks;
      return;
    }
    if (blocks == 1) throw std::bad_alloc();
  }
}

// Once per block: kept out of Take, whose common path is a few instructions.
[[gnu::cold, gnu::noinline]] void addBlock() {
  if (gBlockCount == gBlockSlots) {
    const std::size_t slots = gBlockSlots == 0 ? 16 : 2 * gBlockSlots;
    void* const table = std::realloc(static_cast<void*>(gBlocks), slots * sizeof(SequenceEntry*));
    if (table == nullptr) throw std::bad_alloc();
    gBlocks = static_cast<SequenceEntry**>(table);
    gBlockSlots = slots;
  }
  if (gRegionLeft == 0) addRegion();
  // Left uninitialised: each entry is constructed when its number is taken,
  // so a block's pages are touched only as the sequence grows into them.
  gBlocks[gBlockCount++] = reinterpret_cast<SequenceEntry*>(gRegionNext);
  gRegionNext += kBlockBytes;
  --gRegionLeft;
}

}  // namespace

std::uint32_t Take() {
  if (kReused && gFree != 0) {
    const std::uint32_t number = gFree;
    gFree = Slot(number).m_next;
    return number;
  }
  if (gUnused > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  if ((gUnused >> kBlockShift) == gBlockCount) addBlock();
  return static_cast<std::uint32_t>(gUnused++);
}

void Give(std::uint32_t number) noexcept {
  SequenceEntry* const entry = &Slot(number);
  if (kReused) {
    entry->m_next = gFree;
    gFree = number;
  } else {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(entry, sizeof(SequenceEntry));
#endif
  }
}

void GiveChain(std::uint32_t first, std::uint32_t last) noexcept {
  if (kReused) {
    // The chain is linked through the same member as the free list: it
    // joins the list whole.
    Slot(last).m_next = gFree;
    gFree = first;
    return;
  }
  for (std::uint32_t number = first; number != 0;) {
    const std::uint32_t following = number == last ? 0 : Slot(number).m_next;
    Give(number);
    number = following;
  }
}

}  // namespace entry_store

namespace {

std::uint32_t NewEntry(EntryKind kind, const Field* field, std::uint16_t value) {
  const std::uint32_t number = entry_store::Take();
  new (&entry_store::Slot(number)) SequenceEntry(kind, field, value);
  return number;
}

}  // namespace

static_assert(sizeof(SequenceEntry) == 12, "a long sequence is mostly entries");

CodeSequence::CodeSequence()
    : m_head(NewEntry(EntryKind::RESET_VALUES, nullptr, 0)), m_current(m_head), m_tail(m_head) {}

CodeSequence::~CodeSequence() {
  ClearCodeSequence();
  entry_store::Give(m_head);
}

std::uint32_t CodeSequence::numberOf(const SequenceEntry& e) const {
  if (e.m_previous == 0) return m_head;
  return entry(e.m_previous).m_next;
}

void CodeSequence::setCurrent(const SequenceEntry& e) {
  m_current = numberOf(e);
}

void CodeSequence::ClearCodeSequence() {
  SequenceEntry& head = entry(m_head);
  if (head.m_next != 0) entry_store::GiveChain(head.m_next, m_tail);
  head.m_next = 0;
  m_current = m_tail = m_head;
  m_count = 1;
  m_setStart = 0;
  ++m_revision;
}

void CodeSequence::swapEntries(CodeSequence& other) noexcept {
  SequenceEntry& head = entry(m_head);
  SequenceEntry& otherHead = entry(other.m_head);
  // An entry of either sequence that is its head becomes the other's head.
  const auto across = [](std::uint32_t number, std::uint32_t from, std::uint32_t to) {
    return number == from ? to : number;
  };
  std::swap(head.m_next, otherHead.m_next);
  if (head.m_next != 0) entry(head.m_next).m_previous = m_head;
  if (otherHead.m_next != 0) entry(otherHead.m_next).m_previous = other.m_head;
  const std::uint32_t current = m_current;
  const std::uint32_t tail = m_tail;
  const std::uint32_t setStart = m_setStart;
  m_current = across(other.m_current, other.m_head, m_head);
  m_tail = across(other.m_tail, other.m_head, m_head);
  m_setStart = across(other.m_setStart, other.m_head, m_head);
  other.m_current = across(current, m_head, other.m_head);
  other.m_tail = across(tail, m_head, other.m_head);
  other.m_setStart = across(setStart, m_head, other.m_head);
  std::swap(m_count, other.m_count);
  // Both hold other entries now: what was worked out from them is stale.
  ++m_revision;
  ++other.m_revision;
}

SequenceEntry& CodeSequence::insertAfterCurrent(EntryKind kind, const Field* field,
                                                std::uint16_t value) {
  const std::uint32_t number = NewEntry(kind, field, value);
  SequenceEntry& added = entry(number);
  SequenceEntry& current = entry(m_current);
  added.m_previous = m_current;
  added.m_next = current.m_next;
  if (m_current == m_tail)  // appending at the end, as a file being read does
    m_tail = number;
  else
    entry(added.m_next).m_previous = number;
  current.m_next = number;
  m_current = number;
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
  SequenceEntry& removed = entry(m_current);
  const std::uint32_t predecessor = removed.m_previous;
  if (predecessor == 0) return SequenceOutcome::AtHead;
  if (m_setStart == m_current) m_setStart = 0;
  if (m_tail == m_current) m_tail = predecessor;
  entry(predecessor).m_next = removed.m_next;
  if (removed.m_next != 0) entry(removed.m_next).m_previous = predecessor;
  entry_store::Give(m_current);
  m_current = predecessor;
  --m_count;
  ++m_revision;
  return SequenceOutcome::Done;
}

void CodeSequence::DeleteBackTo(const SequenceEntry& e) {
  const std::uint32_t target = numberOf(e);
  while (m_current != target && m_current != m_head) DeleteCurrentEntry();
}

SequenceOutcome CodeSequence::DeleteCommandSet() {
  if (!current().isCommand()) return SequenceOutcome::Done;
  const SequenceEntry* closing = NextMarker(current());
  if (closing == nullptr) {
    m_current = m_tail;
    return SequenceOutcome::CannotDo;
  }
  m_current = numberOf(*closing);
  do {
    DeleteCurrentEntry();
  } while (current().isCommand());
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
