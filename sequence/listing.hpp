// The lines of the Code Sequence window as rows drawn on demand: one row per
// entry (row 1 = the head), a banner for the reset entry and each apply entry,
// a line for each command, and each register group's value line on the row of
// the group's last command.
//
// Building a listing is one replay over the sequence. It keeps only what a row
// cannot work out from its entry: the register word after each command (for
// the value lines) and every kCheckpointRows-th entry (to reach any row in a
// few steps). A row's texts are formatted when they are asked for, so showing
// a screenful costs the rows on it, however long the sequence is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

enum class ListingColour : std::uint8_t { Banner, Text };

// One text of a listing row, at a window column.
struct ListingText {
  std::size_t row;  // 1 = the head
  int column;
  std::string text;
  ListingColour colour;
  bool operator==(const ListingText&) const = default;
};

inline constexpr std::string_view kResetBanner = "--------------  RESET VALUES  ---------------";
inline constexpr std::string_view kApplyBanner = "-------------- APPLY COMMANDS ---------------";

// Window columns of a row's texts. The highlight bar covers kBarWidth cells
// from kEntryColumn: a banner completely, a command up to its value text, and
// never the register's value line.
inline constexpr int kEntryColumn = 10;
inline constexpr int kBarWidth = 45;
inline constexpr int kColonColumn = 15;
inline constexpr int kFieldColumn = 18;
inline constexpr int kEqualsColumn = 35;
inline constexpr int kValueColumn = 37;
inline constexpr int kWordNameColumn = 55;
inline constexpr int kWordEqualsColumn = 61;
inline constexpr int kWordColumn = 63;

class SequenceListing {
 public:
  // DrawSequenceListing without the window: replays the whole sequence (moving
  // the level selections like every replay) and stores each entry's row in the
  // entry. An index that cannot be allocated throws std::bad_alloc.
  SequenceListing(const CodeSequence& sequence, LevelSelections& levels);

  // The listing describes the sequence as it was built; once the sequence has
  // changed, asking for a row is a programming error (std::logic_error).
  bool isCurrent() const { return m_revision == m_sequence.revision(); }

  // One row per entry, head included.
  std::size_t rowCount() const { return m_words.size(); }
  // Rows are numbered 1 ... rowCount(); std::out_of_range outside.
  const SequenceEntry& entryAt(std::size_t row) const;
  // The row of an entry of the listed sequence.
  std::size_t rowOf(const SequenceEntry& entry) const;
  // The texts of a row, left to right.
  std::vector<ListingText> rowTexts(std::size_t row) const;
  // The row as one line of text: each text at its column, blanks between,
  // no trailing blanks.
  std::string rowLine(std::size_t row) const;
  // The colour under the highlight bar when the row is not highlighted.
  ListingColour barColour(std::size_t row) const;

  static constexpr std::size_t kCheckpointRows = 32;

 private:
  void check() const;

  // The row and entry entryAt found last: the next row is one step away.
  mutable std::size_t m_lastRow = 0;
  mutable const SequenceEntry* m_lastEntry = nullptr;

  const CodeSequence& m_sequence;
  std::uint64_t m_revision;
  // Row r's entry is m_checkpoints[(r - 1) / kCheckpointRows], followed by
  // (r - 1) % kCheckpointRows steps.
  std::vector<const SequenceEntry*> m_checkpoints;
  // Per row: the word of the command's register right after the command was
  // replayed, which is what a value line on that row shows; 0 for markers.
  std::vector<std::uint16_t> m_words;
};

// The text of a command's value: the name of the field's matching named
// value, else the value as "0x%X".
std::string CommandValueText(const Field& field, std::uint16_t value);

// Appends the line of `entry`'s row (as SequenceListing::rowLine) and "\n";
// `word` is what a value line on the row shows. Listing a whole sequence
// this way, along one replay, costs no memory per row.
void AppendListingLine(std::string& out, const SequenceEntry& entry, std::uint16_t word);

}  // namespace rvx
