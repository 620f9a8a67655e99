/*
 * Checks the text rows of the register display and the row numbers at which they stand. The field,
 * register and header texts are compared with literal strings, so a shift of one column fails.
 * Field rows and the header share one scale, with bit b at column 43 - b, from bit 15 at 28 to bit
 * 0 at 43. The layout tests then place headers, fields and blank rows in one continuous numbering.
 */
#include "editor/display_lines.hpp"

#include <gtest/gtest.h>

#include "support/catalogue_support.hpp"

namespace rvx {
namespace {

using testing::FieldNamed;

TEST(DisplayLines, FieldRowsOfWidthFive) {
  // Accessible: "-" under the 11 other bits, the name of the value at column 47.
  EXPECT_EQ(FieldLineText(FieldNamed("ChannelCommand"), "00000"),
            "  1) ChannelCommand    WOC  00000-----------   NullCommand   ");
  // Not accessible: blanks instead of "-", "Not Accessible" at column 47.
  EXPECT_EQ(InaccessibleFieldLineText(FieldNamed("BCR_Zero"), "00000"),
            "  3) BCR_Zero" + std::string(10, ' ') + "WO" + std::string(11, ' ') + "00000" +
                std::string(6, ' ') + "Not Accessible");
}

TEST(DisplayLines, DigitsStandUnderTheFieldsBits) {
  struct Case {
    const char* name;
    const char* text;
    int firstDigit;  // column of the most significant digit
  };
  // The first digit stands at 43 minus the field's highest bit: TxMode's is bit 11, which gives
  // 32.
  const Case cases[] = {{"TxMode", "0110", 32},
                        {"RxMode", "0000", 40},
                        {"ChannelCommand", "00000", 28},
                        {"AccessByteOn", "1", 43}};
  for (const Case& c : cases) {
    const Field& f = FieldNamed(c.name);
    EXPECT_EQ(FieldEntryColumn(f), c.firstDigit) << c.name;
    const std::string line = FieldLineText(f, c.text);
    EXPECT_EQ(line.substr(static_cast<std::size_t>(c.firstDigit), f.width), c.text) << c.name;
    for (int bit = 0; bit < 16; ++bit) {
      const char cell = line[static_cast<std::size_t>(43 - bit)];
      // Only bits outside the mask must be dashes; those inside were compared as digits above.
      if ((f.mask >> bit & 1) == 0) {
        EXPECT_EQ(cell, '-') << c.name << " bit " << bit;
      }
    }
  }
}

TEST(DisplayLines, UnnamedCodeShowsBlankName) {
  // TxMode has no name for 0001, so the name column holds 14 blanks, the width to which HDLC is
  // padded too.
  const std::string line = FieldLineText(FieldNamed("TxMode"), "0001");
  EXPECT_EQ(line.substr(kValueNameColumn), std::string(14, ' '));
  EXPECT_EQ(FieldLineText(FieldNamed("TxMode"), "0110").substr(kValueNameColumn), "HDLC          ");
}

TEST(DisplayLines, RegisterRowAndHeader) {
  EXPECT_EQ(RegisterLineText(RegisterAt(1), "0600"), " CMR   = 0600");
  // 5 blanks, 4 letters and 19 blanks put the F of bit 15 at column 28, above the field digits.
  EXPECT_EQ(RegisterHeaderText(RegisterAt(0)),
            "     CCAR" + std::string(19, ' ') + "FEDCBA9876543210");
}

TEST(DetailLayout, HeaderFieldAndBlankRows) {
  const DetailLayout layout;
  EXPECT_EQ(layout.headerRow(0), 0);
  EXPECT_EQ(layout.fieldRow(FieldNamed("ChannelCommand")), 1);
  EXPECT_EQ(layout.headerRow(1), 9);  // CCAR's 7 fields and a blank row
  EXPECT_EQ(layout.fieldRow(FieldNamed("TxMode")), 10);
  // CMR has more field rows than its 16 bits because fields of different modes share bits.
  EXPECT_EQ(layout.fieldRow(FieldNamed("SharZeroFlagLoop")), 9 + 43);
  // 31 headers, 266 field rows and 31 blank rows.
  EXPECT_EQ(layout.usedRows(), 328);
}

}  // namespace
}  // namespace rvx
