#include "sequence/listing.hpp"

#include <cstdio>
#include <stdexcept>

#include "sequence/replay.hpp"

namespace rvx {

std::string CommandValueText(const Field& field, std::uint16_t value) {
  if (!field.numeric) {
    if (auto name = ValueName(field, ToBinaryText(value, field.width))) return std::string(*name);
  }
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

SequenceListing::SequenceListing(const CodeSequence& sequence, LevelSelections& levels)
    : m_sequence(sequence), m_revision(sequence.revision()) {
  const std::size_t count = sequence.CountEntries();
  m_words.reserve(count);
  m_checkpoints.reserve(count / kCheckpointRows + 1);
  RegisterValues values{};
  Replay replay(sequence, levels);
  std::size_t row = 0;
  for (const SequenceEntry& entry : sequence) {
    if (row % kCheckpointRows == 0) m_checkpoints.push_back(&entry);
    entry.row = ++row;
    replay.ReplayEntry(values);
    m_words.push_back(entry.isCommand() ? values[entry.field->registerIndex] : 0);
  }
}

void SequenceListing::check() const {
  if (!isCurrent()) throw std::logic_error("listing of a sequence that has changed since");
}

const SequenceEntry& SequenceListing::entryAt(std::size_t row) const {
  check();
  if (row == 0 || row > rowCount()) throw std::out_of_range("no such listing row");
  const SequenceEntry* entry = m_checkpoints[(row - 1) / kCheckpointRows];
  for (std::size_t steps = (row - 1) % kCheckpointRows; steps > 0; --steps) entry = entry->next();
  return *entry;
}

std::size_t SequenceListing::rowOf(const SequenceEntry& entry) const {
  check();
  return entry.row;
}

namespace {

// Whether two neighbouring entries are commands of one register (one group).
bool sameGroup(const SequenceEntry& command, const SequenceEntry* neighbour) {
  return neighbour != nullptr && neighbour->isCommand() &&
         neighbour->field->registerIndex == command.field->registerIndex;
}

}  // namespace

std::vector<ListingText> SequenceListing::rowTexts(std::size_t row) const {
  const SequenceEntry& entry = entryAt(row);
  std::vector<ListingText> texts;
  switch (entry.kind) {
    case EntryKind::RESET_VALUES:
      texts.push_back({row, kEntryColumn, std::string(kResetBanner), ListingColour::Banner});
      break;
    case EntryKind::APPLY_COMMANDS:
      texts.push_back({row, kEntryColumn, std::string(kApplyBanner), ListingColour::Banner});
      break;
    case EntryKind::COMMAND: {
      const Field& field = *entry.field;
      const std::string regName(RegisterAt(field.registerIndex).name);
      if (!sameGroup(entry, entry.previous())) {
        texts.push_back({row, kEntryColumn, regName, ListingColour::Text});
        texts.push_back({row, kColonColumn, ":", ListingColour::Text});
      }
      texts.push_back({row, kFieldColumn, std::string(field.name), ListingColour::Text});
      texts.push_back({row, kEqualsColumn, "=", ListingColour::Text});
      texts.push_back(
          {row, kValueColumn, CommandValueText(field, entry.value), ListingColour::Text});
      // A group still pending when the list ends has no value line.
      if (entry.next() != nullptr && !sameGroup(entry, entry.next())) {
        char word[8];
        std::snprintf(word, sizeof word, "0x%0*X", 4, static_cast<unsigned>(m_words[row - 1]));
        texts.push_back({row, kWordNameColumn, regName, ListingColour::Text});
        texts.push_back({row, kWordEqualsColumn, "=", ListingColour::Text});
        texts.push_back({row, kWordColumn, word, ListingColour::Text});
      }
      break;
    }
  }
  return texts;
}

std::string SequenceListing::rowLine(std::size_t row) const {
  std::string line;
  for (const ListingText& text : rowTexts(row)) {
    const auto column = static_cast<std::size_t>(text.column);
    if (line.size() < column) line.resize(column, ' ');
    line.replace(column, text.text.size(), text.text);
  }
  return line;
}

ListingColour SequenceListing::barColour(std::size_t row) const {
  return entryAt(row).isMarker() ? ListingColour::Banner : ListingColour::Text;
}

}  // namespace rvx
