#include "sequence/listing.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "sequence/replay.hpp"

namespace rvx {

namespace {

// A command's value text in `buffer`, without allocating.
std::string_view valueText(const Field& field, std::uint16_t value, char (&buffer)[20]) {
  if (!field.numeric) {
    for (int bit = 0; bit < field.width; ++bit)
      buffer[bit] = ((value >> (field.width - 1 - bit)) & 1u) != 0 ? '1' : '0';
    const std::string_view code(buffer, field.width);
    // A field's choices mostly list its codes in order: the value's own
    // place is tried before the search.
    if (value < field.choices.size()) {
      const NamedValue& choice = field.choices[value];
      if (choice.code == code && !choice.isPlaceholder()) return choice.name;
    }
    if (auto name = ValueName(field, code)) return *name;
  }
  buffer[0] = '0';
  buffer[1] = 'x';
  int digits = 1;
  while (digits < 4 && (value >> (4 * digits)) != 0) ++digits;
  for (int i = 0; i < digits; ++i)
    buffer[2 + i] = "0123456789ABCDEF"[(value >> (4 * (digits - 1 - i))) & 0xF];
  return std::string_view(buffer, static_cast<std::size_t>(2 + digits));
}

// Whether two neighbouring entries are commands of one register (one group).
bool sameGroup(const SequenceEntry& command, const SequenceEntry* neighbour) {
  return neighbour != nullptr && neighbour->isCommand() &&
         neighbour->field->registerIndex == command.field->registerIndex;
}

// Hands each text of `entry`'s row to `put(column, text, colour)`, left to
// right; `word` is what the row's value line shows.
template <class Put>
void forEachText(const SequenceEntry& entry, std::uint16_t word, Put&& put) {
  switch (entry.kind) {
    case EntryKind::RESET_VALUES:
      put(kEntryColumn, kResetBanner, ListingColour::Banner);
      break;
    case EntryKind::APPLY_COMMANDS:
      put(kEntryColumn, kApplyBanner, ListingColour::Banner);
      break;
    case EntryKind::COMMAND: {
      const Field& field = *entry.field;
      const std::string_view regName = RegisterAt(field.registerIndex).name;
      if (!sameGroup(entry, entry.previous())) {
        put(kEntryColumn, regName, ListingColour::Text);
        put(kColonColumn, ":", ListingColour::Text);
      }
      put(kFieldColumn, field.name, ListingColour::Text);
      put(kEqualsColumn, "=", ListingColour::Text);
      char value[20];
      put(kValueColumn, valueText(field, entry.value, value), ListingColour::Text);
      // A group still pending when the list ends has no value line.
      if (entry.next() != nullptr && !sameGroup(entry, entry.next())) {
        char hex[6] = {'0', 'x'};
        for (int i = 0; i < 4; ++i) hex[2 + i] = "0123456789ABCDEF"[(word >> (12 - 4 * i)) & 0xF];
        put(kWordNameColumn, regName, ListingColour::Text);
        put(kWordEqualsColumn, "=", ListingColour::Text);
        put(kWordColumn, std::string_view(hex, sizeof hex), ListingColour::Text);
      }
      break;
    }
  }
}

}  // namespace

std::string CommandValueText(const Field& field, std::uint16_t value) {
  char buffer[20];
  return std::string(valueText(field, value, buffer));
}

std::size_t ListingLine(char (&line)[kListingLineMost], const SequenceEntry& entry,
                        std::uint16_t word) {
  // Every column of a row lies well inside the line, since no name comes
  // near its length; the last place is kept for the line end.
  constexpr std::size_t kLine = kListingLineMost - 1;
  // The columns a row's texts mostly cover are blanked in one go.
  constexpr std::size_t kBlanked = 96;
  std::memset(line, ' ', kBlanked);
  std::size_t length = 0;
  forEachText(entry, word, [&](int column, std::string_view text, ListingColour) {
    // Texts come left to right; one that reaches past the next one's column
    // is overwritten by it.
    const auto at = static_cast<std::size_t>(column);
    const std::size_t size = std::min(text.size(), kLine - at);
    const std::size_t blank = std::max(length, kBlanked);
    if (blank < at) std::memset(line + blank, ' ', at - blank);
    std::memcpy(line + at, text.data(), size);
    length = std::max(length, at + size);
  });
  while (length > 0 && line[length - 1] == ' ') --length;
  line[length++] = '\n';
  return length;
}

void AppendListingLine(std::string& out, const SequenceEntry& entry, std::uint16_t word) {
  char line[kListingLineMost];
  out.append(line, ListingLine(line, entry, word));
}

SequenceListing::SequenceListing(const CodeSequence& sequence, LevelSelections& levels)
    : m_sequence(sequence), m_revision(sequence.revision()) {
  const std::size_t count = sequence.CountEntries();
  m_words.reserve(count);
  m_checkpoints.reserve(count / kCheckpointRows + 1);
  RegisterValues values{};
  Replay replay(sequence, levels);
  std::uint32_t number = sequence.numberOf(sequence.head());
  std::uint32_t highest = 0;
  std::size_t row = 0;
  while (const SequenceEntry* const entry = replay.ReplayEntry(values)) {
    if (row % kCheckpointRows == 0) {
      m_checkpoints.push_back(number);
      highest = std::max(highest, number);
    }
    ++row;
    number = entry->nextNumber();
    m_words.push_back(entry->isCommand() ? values[entry->field->registerIndex] : 0);
  }
  m_checkpointBits.assign(highest / 64 + 1, 0);
  for (const std::uint32_t checkpoint : m_checkpoints)
    m_checkpointBits[checkpoint / 64] |= std::uint64_t{1} << (checkpoint % 64);
  m_bitsBefore.resize(m_checkpointBits.size());
  std::uint32_t before = 0;
  for (std::size_t word = 0; word < m_checkpointBits.size(); ++word) {
    m_bitsBefore[word] = before;
    before += static_cast<std::uint32_t>(std::popcount(m_checkpointBits[word]));
  }
  m_checkpointByNumber.resize(m_checkpoints.size());
  for (std::size_t index = 0; index < m_checkpoints.size(); ++index)
    m_checkpointByNumber[checkpointIndex(m_checkpoints[index])] = static_cast<std::uint32_t>(index);
}

void SequenceListing::check() const {
  if (!isCurrent()) throw std::logic_error("listing of a sequence that has changed since");
}

bool SequenceListing::isCheckpoint(std::uint32_t number) const {
  return number / 64 < m_checkpointBits.size() &&
         ((m_checkpointBits[number / 64] >> (number % 64)) & 1) != 0;
}

// How many checkpoints have lower numbers than `number`: the place of the
// checkpoint numbered `number` in number order.
std::size_t SequenceListing::checkpointIndex(std::uint32_t number) const {
  const std::uint64_t below =
      m_checkpointBits[number / 64] & ((std::uint64_t{1} << (number % 64)) - 1);
  return m_bitsBefore[number / 64] + static_cast<std::size_t>(std::popcount(below));
}

void SequenceListing::remember(std::size_t row, const SequenceEntry& entry) const {
  m_lastRow = row;
  m_lastEntry = &entry;
}

const SequenceEntry& SequenceListing::entryAt(std::size_t row) const {
  check();
  if (row == 0 || row > rowCount()) throw std::out_of_range("no such listing row");
  // A window draws its rows top to bottom: one step from the row before.
  if (m_lastEntry != nullptr && (row == m_lastRow || row == m_lastRow + 1)) {
    if (row != m_lastRow) remember(row, *m_lastEntry->next());
    return *m_lastEntry;
  }
  const SequenceEntry* entry = &entry_store::Slot(m_checkpoints[(row - 1) / kCheckpointRows]);
  for (std::size_t steps = (row - 1) % kCheckpointRows; steps > 0; --steps) entry = entry->next();
  remember(row, *entry);
  return *entry;
}

std::size_t SequenceListing::rowOf(const SequenceEntry& entry) const {
  check();
  if (&entry == m_lastEntry) return m_lastRow;
  // Back to the nearest checkpoint, which is fewer than kCheckpointRows rows up.
  std::uint32_t number = m_sequence.numberOf(entry);
  for (std::size_t steps = 0; steps < kCheckpointRows && number != 0; ++steps) {
    if (isCheckpoint(number)) {
      const std::size_t checkpoint = m_checkpointByNumber[checkpointIndex(number)];
      const std::size_t row = checkpoint * kCheckpointRows + 1 + steps;
      remember(row, entry);
      return row;
    }
    number = entry_store::Slot(number).previousNumber();
  }
  throw std::logic_error("entry outside the listed sequence");
}

std::vector<ListingText> SequenceListing::rowTexts(std::size_t row) const {
  std::vector<ListingText> texts;
  texts.reserve(8);
  forEachText(entryAt(row), m_words[row - 1],
              [&](int column, std::string_view text, ListingColour colour) {
                texts.push_back({row, column, std::string(text), colour});
              });
  return texts;
}

std::string SequenceListing::rowLine(std::size_t row) const {
  std::string line;
  AppendListingLine(line, entryAt(row), m_words[row - 1]);
  line.pop_back();
  return line;
}

ListingColour SequenceListing::barColour(std::size_t row) const {
  return entryAt(row).isMarker() ? ListingColour::Banner : ListingColour::Text;
}

}  // namespace rvx
