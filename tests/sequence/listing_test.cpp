#include "sequence/listing.hpp"

#include <gtest/gtest.h>

#include "sequence_test_support.hpp"

namespace rvx {
namespace {

using testing::Code;
using testing::FieldNamed;
using testing::RegisterNamed;
using testing::With;

std::string Hex4(std::uint16_t word) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", word);
  return text;
}

TEST(SequenceListing, AHeadOnlySequenceListsOneBanner) {
  CodeSequence sequence;
  LevelSelections levels;
  const SequenceListing listing = BuildSequenceListing(sequence, levels);
  EXPECT_EQ(listing.rowCount, 1);
  EXPECT_EQ(listing.texts,
            (std::vector<ListingText>{{1, 10, std::string(kResetBanner), ListingColour::Banner}}));
  EXPECT_EQ(kResetBanner.size(), 45u);
  EXPECT_EQ(kApplyBanner.size(), 45u);
  EXPECT_EQ(sequence.head().row, 1);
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
  const SequenceListing listing = BuildSequenceListing(sequence, levels);
  const std::string cmr = std::string(RegisterAt(RegisterNamed("CMR")).name);
  const RegisterValues& reset = ResetValues();
  const std::uint16_t cmrAfterGroup =
      With(With(reset, txMode, Code(txMode, "HDLC")), rxMode, 0xF)[RegisterNamed("CMR")];
  const std::uint16_t tc0r = With(reset, timeConst, 0x1A)[RegisterNamed("TC0R")];
  const std::uint16_t cmrSecond = With(With(reset, txMode, 0), rxMode, 0xF)[RegisterNamed("CMR")];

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
  EXPECT_EQ(listing.texts, expected);
  EXPECT_EQ(listing.rowCount, 7);
  EXPECT_EQ(apply.row, 6);
  EXPECT_EQ(sequence.tail().row, 7);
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
}

}  // namespace
}  // namespace rvx
