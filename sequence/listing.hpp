// The lines of the Code Sequence window as rows drawn on demand: one row per
// entry (row 1 = the head), a banner for the reset entry and each apply entry,
// a line for each command, and each register group's value line on the row of
// the group's last command.
//
// Building a listing is one replay over the sequence. It keeps only what a row
// cannot work out from its entry: the register word after each command (for
// the value lines) and every kCheckpointRows-th entry, so that any row is a
// few steps forward from one, and the row of any entry a few steps back to
// one. A row's texts are formatted when they are asked for, so showing a
// screenful costs the rows on it, however long the sequence is.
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
  // the level selections like every replay) and numbers its rows. An index
  // that cannot be allocated throws std::bad_alloc.
  SequenceListing(const CodeSequence& sequence, LevelSelections& levels);

  // The listing describes the sequence as it was built; once the sequence has
  // changed, asking for a row is a programming error (std::logic_error).
  bool isCurrent() const { return m_revision == m_sequence.revision(); }

  // One row per entry, head included.
  std::size_t rowCount() const { return m_words.size(); }
  // Rows are numbered 1 ... rowCount(); std::out_of_range outside.
  const SequenceEntry& entryAt(std::size_t row) const;
  // The row of an entry of the listed sequence (std::logic_error for an
  // entry of no listed row).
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
  // Whether the entry numbered `number` is a checkpoint, and which.
  bool isCheckpoint(std::uint32_t number) const;
  std::size_t checkpointIndex(std::uint32_t number) const;
  // The row and entry entryAt or rowOf found last: asked again, or asked for
  // the next row, they are at most one step away.
  void remember(std::size_t row, const SequenceEntry& entry) const;

  mutable std::size_t m_lastRow = 0;
  mutable const SequenceEntry* m_lastEntry = nullptr;

  const CodeSequence& m_sequence;
  std::uint64_t m_revision;
  // Row r's entry is the entry numbered m_checkpoints[(r - 1) / kCheckpointRows],
  // followed by (r - 1) % kCheckpointRows steps.
  std::vector<std::uint32_t> m_checkpoints;
  // Back the other way: one bit per entry number, set for the checkpoints;
  // the bits set before each word of them; and, for the k-th checkpoint in
  // number order, its index in m_checkpoints.
  std::vector<std::uint64_t> m_checkpointBits;
  std::vector<std::uint32_t> m_bitsBefore;
  std::vector<std::uint32_t> m_checkpointByNumber;
  // Per row: the word of the command's register right after the command was
  // replayed, which is what a value line on that row shows; 0 for markers.
  std::vector<std::uint16_t> m_words;
};

// The text of a command's value: the name of the field's matching named
// value, else the value as "0x%X".
std::string CommandValueText(const Field& field, std::uint16_t value);

// Lays out the line of `entry`'s row (as SequenceListing::rowLine) and "\n"
// in `line` and returns its length, at most kListingLineMost; `word` is what
// a value line on the row shows. Listing a whole sequence this way, along one
// replay, costs no memory per row. AppendListingLine appends the line to
// `out`.
inline constexpr std::size_t kListingLineMost = 257;
std::size_t ListingLine(char (&line)[kListingLineMost], const SequenceEntry& entry,
                        std::uint16_t word);
void AppendListingLine(std::string& out, const SequenceEntry& entry, std::uint16_t word);

}  // namespace rvx
