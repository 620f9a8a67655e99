/*
 * Lays sequences out as rows and checks the texts, columns and colours of the rows as well as the
 * mapping between rows and entries in both directions. There is one row per entry, counted from 1.
 * Neighbouring commands on the same register form a group: its first row names the register, and
 * its last row shows the word reached so far, provided another entry follows. A listing belongs to
 * the state of the sequence it was built from, so an edit means building a new one. Expected
 * register words are computed from the reset values with With, not written as constants.
 */
#include "sequence/listing.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "sequence_test_support.hpp"

namespace rvx {
namespace {

using testing::Code;
using testing::FieldNamed;
using testing::RegisterNamed;
using testing::With;

// Every text of every row, top to bottom.
std::vector<ListingText> AllTexts(const SequenceListing& listing) {
  std::vector<ListingText> texts;
  // Rows count from 1, so the bound is inclusive.
  for (std::size_t row = 1; row <= listing.rowCount(); ++row) {
    for (ListingText& text : listing.rowTexts(row)) texts.push_back(std::move(text));
  }
  return texts;
}

std::string Hex4(std::uint16_t word) {
  // "0x", four digits and the terminator take 7 bytes, so any 16-bit word fits.
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", word);
  return text;
}

TEST(SequenceListing, AHeadOnlySequenceListsOneBanner) {
  CodeSequence sequence;
  LevelSelections levels;
  const SequenceListing listing(sequence, levels);
  EXPECT_EQ(listing.rowCount(), 1u);
  EXPECT_EQ(AllTexts(listing),
            (std::vector<ListingText>{{1, 10, std::string(kResetBanner), ListingColour::Banner}}));
  // Starting at column 10, a banner of 45 characters fills columns 10 to 54 and ends just before
  // column 55, where the register word of a group begins.
  EXPECT_EQ(kResetBanner.size(), 45u);
  EXPECT_EQ(kApplyBanner.size(), 45u);
  EXPECT_EQ(listing.rowOf(sequence.head()), 1u);
  EXPECT_EQ(&listing.entryAt(1), &sequence.head());
  EXPECT_EQ(listing.barColour(1), ListingColour::Banner);
}

TEST(SequenceListing, GroupsCommandsByRegisterWithValueLines) {
  const Field& txMode = FieldNamed("TxMode");
  const Field& rxMode = FieldNamed("RxMode");
  const Field& timeConst = FieldNamed("TimeConst0");
  CodeSequence sequence;
  sequence.AppendCommand(txMode, Code(txMode, "HDLC"));
  sequence.AppendCommand(rxMode, 0xF);      // 1111 has no name
  sequence.AppendCommand(timeConst, 0x1A);  // numeric
  sequence.AppendCommand(txMode, Code(txMode, "Asynchronous"));
  const SequenceEntry& apply = sequence.AppendApply();
  sequence.AppendCommand(rxMode, 6);  // a pending group at the end gets no value line

  LevelSelections levels;
  const SequenceListing listing(sequence, levels);
  const std::string cmr = std::string(RegisterAt(RegisterNamed("CMR")).name);
  const RegisterValues& reset = ResetValues();
  // The word at the end of a group includes every command up to that row, so RxMode is set on top
  // of TxMode.
  const std::uint16_t cmrAfterGroup =
      With(With(reset, txMode, Code(txMode, "HDLC")), rxMode, 0xF)[RegisterNamed("CMR")];
  const std::uint16_t tc0r = With(reset, timeConst, 0x1A)[RegisterNamed("TC0R")];
  // The TimeConst0 command splits the CMR commands into two groups. The second word still carries
  // RxMode 0xF from the first, while TxMode has gone to 0.
  const std::uint16_t cmrSecond = With(With(reset, txMode, 0), rxMode, 0xF)[RegisterNamed("CMR")];

  // Each item is row, column, text and colour. Row 2 opens a group of two and has no word, row 3
  // closes it and has no register name, and rows 4 and 5 are groups of one and have both.
  const std::vector<ListingText> expected = {
      {1, 10, std::string(kResetBanner), ListingColour::Banner},
      {2, 10, "CMR", ListingColour::Text},
      {2, 15, ":", ListingColour::Text},
      {2, 18, "TxMode", ListingColour::Text},
      {2, 35, "=", ListingColour::Text},
      {2, 37, "HDLC", ListingColour::Text},
      {3, 18, "RxMode", ListingColour::Text},
      {3, 35, "=", ListingColour::Text},
      {3, 37, "0xF", ListingColour::Text},
      {3, 55, "CMR", ListingColour::Text},
      {3, 61, "=", ListingColour::Text},
      {3, 63, Hex4(cmrAfterGroup), ListingColour::Text},
      {4, 10, "TC0R", ListingColour::Text},
      {4, 15, ":", ListingColour::Text},
      {4, 18, "TimeConst0", ListingColour::Text},
      {4, 35, "=", ListingColour::Text},
      {4, 37, "0x1A", ListingColour::Text},
      {4, 55, "TC0R", ListingColour::Text},
      {4, 61, "=", ListingColour::Text},
      {4, 63, Hex4(tc0r), ListingColour::Text},
      {5, 10, "CMR", ListingColour::Text},
      {5, 15, ":", ListingColour::Text},
      {5, 18, "TxMode", ListingColour::Text},
      {5, 35, "=", ListingColour::Text},
      {5, 37, "Asynchronous", ListingColour::Text},
      {5, 55, "CMR", ListingColour::Text},
      {5, 61, "=", ListingColour::Text},
      {5, 63, Hex4(cmrSecond), ListingColour::Text},
      {6, 10, std::string(kApplyBanner), ListingColour::Banner},
      {7, 10, "CMR", ListingColour::Text},
      {7, 15, ":", ListingColour::Text},
      {7, 18, "RxMode", ListingColour::Text},
      {7, 35, "=", ListingColour::Text},
      {7, 37, "HDLC", ListingColour::Text},
  };
  EXPECT_EQ(cmr, "CMR");
  EXPECT_EQ(AllTexts(listing), expected);
  EXPECT_EQ(listing.rowCount(), 7u);
  EXPECT_EQ(&listing.entryAt(6), &apply);
  EXPECT_EQ(listing.rowOf(apply), 6u);
  EXPECT_EQ(listing.rowOf(sequence.tail()), 7u);
  EXPECT_EQ(listing.barColour(6), ListingColour::Banner);
  EXPECT_EQ(listing.barColour(7), ListingColour::Text);
  // Columns count from 0 and gaps are filled with spaces: with no register name in this row, 18
  // spaces come before RxMode.
  EXPECT_EQ(listing.rowLine(3), "                  RxMode           = 0xF               CMR   = " +
                                    Hex4(cmrAfterGroup));
  EXPECT_EQ(listing.rowLine(6), "          " + std::string(kApplyBanner));
}

// More entries than a 16-bit count holds, so that rows and counts that wrap
// would show; every row must find its own entry, across the index's steps.
TEST(SequenceListing, EveryRowFindsItsEntryBeyondSixteenBitCounts) {
  const Field& txMode = FieldNamed("TxMode");
  const Field& timeConst = FieldNamed("TimeConst0");
  CodeSequence sequence;
  constexpr std::size_t kSets = 14'000;  // five entries each
  for (std::size_t i = 0; i < kSets; ++i) {
    // One set gives three groups: TxMode alone, the two TimeConst0 commands together, then TxMode
    // again, closed by the apply.
    sequence.AppendCommand(txMode, static_cast<std::uint16_t>(i % 8));
    sequence.AppendCommand(timeConst, static_cast<std::uint16_t>(i & 0xFF));
    sequence.AppendCommand(timeConst, static_cast<std::uint16_t>((i + 1) & 0xFF));
    sequence.AppendCommand(txMode, 6);
    sequence.AppendApply();
  }
  // The reset entry and 5 * 14,000 others make 70,001; cut to 16 bits that would read 4,465.
  const std::size_t count = 1 + 5 * kSets;
  ASSERT_GT(count, 65'535u);
  EXPECT_EQ(sequence.CountEntries(), count);

  LevelSelections levels;
  const SequenceListing listing(sequence, levels);
  ASSERT_EQ(listing.rowCount(), count);
  std::size_t row = 0;
  for (const SequenceEntry& entry : sequence) {
    ++row;
    ASSERT_EQ(&listing.entryAt(row), &entry) << row;
    ASSERT_EQ(listing.rowOf(entry), row);
  }
  EXPECT_EQ(&listing.entryAt(count), &sequence.tail());
  // Valid rows are 1 to count; the row just outside either end throws.
  EXPECT_THROW(listing.entryAt(0), std::out_of_range);
  EXPECT_THROW(listing.entryAt(count + 1), std::out_of_range);

  // The last set's rows, drawn on their own, far from the head.
  const std::uint16_t last = static_cast<std::uint16_t>((kSets - 1) & 0xFF);
  // The last i is 13,999, so last is 0xAF and the second TimeConst0 command writes 0xB0. That
  // alone decides TC0R, whatever the earlier sets wrote to the field.
  const std::uint16_t tc0r =
      With(ResetValues(), timeConst, (last + 1) & 0xFF)[RegisterNamed("TC0R")];
  // The last set fills rows count - 4 to count, so its TimeConst0 pair is at count - 3 and count -
  // 2; only the second of them shows the word.
  EXPECT_EQ(listing.rowLine(count - 3),
            "          TC0R :  TimeConst0       = " + CommandValueText(timeConst, last));
  // The value starts at column 37 and the word at 55, so "0xB0" is followed by 55 - 37 - 4 = 14
  // spaces.
  EXPECT_EQ(
      listing.rowLine(count - 2),
      "                  TimeConst0       = " + CommandValueText(timeConst, (last + 1) & 0xFF) +
          std::string(55 - 37 - CommandValueText(timeConst, (last + 1) & 0xFF).size(), ' ') +
          "TC0R  = " + Hex4(tc0r));
}

// Inserts in the middle and deletes leave the store's numbers in no order
// along the sequence (freed numbers are taken again): every entry, asked in
// an order that never follows the listing, still finds its row.
TEST(SequenceListing, RowsOfEntriesAfterEditsInTheMiddle) {
  const Field& txMode = FieldNamed("TxMode");
  CodeSequence other;
  CodeSequence sequence;
  for (int i = 0; i < 600; ++i) {
    sequence.AppendCommand(txMode, static_cast<std::uint16_t>(i % 8));
    if (i % 5 == 0) other.AppendApply();
    if (i % 3 == 0) {
      // Back a few entries and insert there; now and then delete one.
      const SequenceEntry* at = &sequence.current();
      // Walks back i % 37 entries, or fewer if the head comes first.
      for (int back = 0; back < i % 37 && at->previous() != nullptr; ++back) at = at->previous();
      sequence.setCurrent(*at);
      sequence.AppendApply();
      // Current is the apply just inserted, so when i is a multiple of 6 it is removed at once,
      // unless it went in at the tail.
      if (i % 2 == 0 && !sequence.isCurrentTail()) sequence.DeleteCurrentEntry();
      // Without this the next pass would append its command in the middle.
      sequence.setCurrent(sequence.tail());
    }
  }
  std::vector<const SequenceEntry*> entries;
  for (const SequenceEntry& entry : sequence) entries.push_back(&entry);
  // The loop leaves 704 entries: the reset entry, 600 commands and 200 applies less 97 deleted. If
  // kCheckpointRows reaches 88, the loop has to make more.
  ASSERT_GT(entries.size(), 8 * SequenceListing::kCheckpointRows);

  LevelSelections levels;
  const SequenceListing listing(sequence, levels);
  ASSERT_EQ(listing.rowCount(), entries.size());
  constexpr std::size_t kStride = 97;  // every entry once, as it shares no factor with the count
  ASSERT_EQ(std::gcd(kStride, entries.size()), 1u);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Steps 0, 97, 194 and so on, wrapping at the end: with 704 entries, i = 7 gives 679 and i = 8
    // gives 72.
    const std::size_t at = (i * kStride) % entries.size();
    ASSERT_EQ(listing.rowOf(*entries[at]), at + 1) << at;
    ASSERT_EQ(&listing.entryAt(at + 1), entries[at]) << at;
  }
  // An entry of another sequence has no row here, and asking for it throws rather than giving some
  // other entry's row.
  EXPECT_THROW(listing.rowOf(other.tail()), std::logic_error);
}

TEST(SequenceListing, AChangedSequenceMakesTheListingStale) {
  const Field& txMode = FieldNamed("TxMode");
  CodeSequence sequence;
  sequence.AppendCommand(txMode, 6);
  sequence.AppendApply();
  LevelSelections levels;
  const SequenceListing listing(sequence, levels);
  EXPECT_TRUE(listing.isCurrent());
  sequence.DeleteCurrentEntry();
  EXPECT_FALSE(listing.isCurrent());
  // Row 2 exists before and after the deletion, so the throw comes from the stale listing and not
  // from the range. The distinction matters because std::out_of_range is itself a
  // std::logic_error.
  EXPECT_THROW(listing.entryAt(2), std::logic_error);
  const SequenceListing again(sequence, levels);
  EXPECT_EQ(again.rowCount(), 2u);
  // A group still pending at the end of the list has no value line.
  EXPECT_EQ(again.rowLine(2), "          CMR  :  TxMode           = HDLC");
}

TEST(SequenceListing, ValueTextNamesTheCodeOrFallsBackToHex) {
  const Field& txMode = FieldNamed("TxMode");
  const Field& timeConst = FieldNamed("TimeConst0");
  EXPECT_EQ(CommandValueText(txMode, Code(txMode, "HDLC")), "HDLC");
  EXPECT_EQ(CommandValueText(timeConst, 0x1A), "0x1A");
  EXPECT_EQ(CommandValueText(txMode, 0b0001), "0x1");  // a code without a name
  EXPECT_EQ(CommandValueText(FieldNamed("CTR1_ClkSource"), 0b01), "Disabled_");
  // A numeric field's examples are never used as names.
  EXPECT_EQ(CommandValueText(FieldNamed("RxFIFO_IntLevel"), 15), "0xF");
  // Every code of every field with named values: the name the model gives
  // that code, else the hex.
  for (std::uint16_t id = 0; id < kFieldCount; ++id) {
    const Field& field = kFirstField[id];
    if (field.numeric) continue;
    // The counter is wider than the value: for a 16-bit field the limit is 65,536, which a 16-bit
    // counter would never reach.
    for (std::uint32_t value = 0; value < (1u << field.width); ++value) {
      std::string code;
      // Spells the value in binary, highest bit first and with leading zeros, as the key for
      // ValueName: 6 in a field of width 4 becomes "0110".
      for (int bit = field.width - 1; bit >= 0; --bit)
        code += ((value >> bit) & 1) != 0 ? '1' : '0';
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%X", value);
      ASSERT_EQ(CommandValueText(field, static_cast<std::uint16_t>(value)),
                ValueName(field, code).value_or(hex))
          << field.name << " " << code;
    }
  }
}

}  // namespace
}  // namespace rvx
