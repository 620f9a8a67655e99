/*
 * Checks the conversions between a register word, a field's value and the text shown for it.
 * Table-driven tests put a value into its field's bits and take it out again, then turn numbers
 * into binary and hex text and back. The value name tests build on these: the sweep over the
 * catalogue makes its codes with ToBinaryText, so a wrong conversion would also show up there as a
 * wrong name. The tests keep no state between them and take their fields from the catalogue.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/model.hpp"
#include "support/catalogue_support.hpp"

namespace rvx {
namespace {

using testing::FieldNamed;

TEST(FieldArithmetic, ExtractAndInsert) {
  struct Case {
    std::string_view field;
    std::uint16_t value;
    std::uint16_t word;
    std::uint16_t inserted;
  };
  // TxMode takes bits 11..8, so 0x1F is cut to 0xF and lands as 0x0F00, and 0 written into 0xFFFF
  // leaves 0xF0FF. The RxMode row starts with TxMode already set: 0x9 goes into the low four bits
  // and 0x0600 becomes 0x0609.
  const Case cases[] = {
      {"TxMode", 0x6, 0x0000, 0x0600},
      {"TxMode", 0x1F, 0x0000, 0x0F00},  // bits above the width are dropped
      {"TxMode", 0x0, 0xFFFF, 0xF0FF},   // other bits stay
      {"RxMode", 0x9, 0x0600, 0x0609},
      {"TestDataBits", 0xABCD, 0x1234, 0xABCD},
      {"AccessByteOn", 0x3, 0x0000, 0x0001},
      {"SepAdd8BitBus", 1, 0x0004, 0x8004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field));
    const Field& f = FieldNamed(c.field);
    EXPECT_EQ(InsertField(f, c.value, c.word), c.inserted);
    // Extraction gives back only what fitted. The mask is worked out in unsigned int, so the
    // 16-bit TestDataBits gets 0x10000 - 1 = 0xFFFF and keeps all of 0xABCD.
    EXPECT_EQ(ExtractField(f, c.inserted), c.value & ((1u << f.width) - 1u));
  }
  EXPECT_EQ(ExtractField(FieldNamed("TxMode"), 0x0600), 6);
  // The top two bits of 0xBFFF are 10, hence 2; the ones below them must not leak in.
  EXPECT_EQ(ExtractField(FieldNamed("TxStopBitsAsync"), 0xBFFF), 2);
}

TEST(TextConversions, Binary) {
  struct Case {
    std::uint16_t value;
    int n;
    std::string_view text;
  };
  const Case cases[] = {
      {5, 3, "101"},
      {0x1F, 3, "111"},
      {0, 1, "0"},
      {1, 1, "1"},
      {0x8001, 16, "1000000000000001"},
      {0, 0, ""},
      {0x0005, 5, "00101"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToBinaryText(c.value, c.n), c.text);
    // Reading back gives the value cut to n digits: 0x1F over 3 digits is written 111 and returns
    // 7. With n = 0 the mask is 0, so empty text must read as 0.
    EXPECT_EQ(FromBinaryText(c.text), c.value & ((1u << c.n) - 1u)) << c.text;
    // Written over a longer text, in the room that text has.
    std::string text(16, ' ');
    const char* room = text.data();
    AssignBinaryText(text, c.value, c.n);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.data(), room) << c.text;
  }
  EXPECT_EQ(FromBinaryText(""), 0);
  EXPECT_EQ(FromBinaryText("11111111111111111"), 0xFFFF);  // 16-bit arithmetic
}

TEST(TextConversions, Hex) {
  EXPECT_EQ(ToHexText(0x00AB, 4), "00AB");
  EXPECT_EQ(ToHexText(0xFFFF, 4), "FFFF");
  EXPECT_EQ(ToHexText(0x0100, 4), "0100");
  EXPECT_EQ(ToHexText(0x1234, 2), "34");
  std::string text = "    ";
  AssignHexText(text, 0xBEEF, 4);
  EXPECT_EQ(text, "BEEF");
  // More digits than the string holds make it longer, and the places above the 16-bit value are
  // filled with zeros.
  AssignHexText(text, 0x0AB, 6);
  EXPECT_EQ(text, "0000AB");

  struct Case {
    std::string_view text;
    std::optional<std::uint16_t> value;
  };
  // Empty text is a valid 0, while one character that is no hex digit, a leading blank included,
  // makes the whole text invalid. Of five digits the first drops out: 12345 keeps 0x2345.
  const Case cases[] =
      {
          {"ff", 0x00FF},    {"FF", 0x00FF},       {"00AB", 0x00AB},     {"aBcD", 0xABCD},
          {"", 0},           {"1G", std::nullopt}, {" 1", std::nullopt}, {"x", std::nullopt},
          {"12345", 0x2345},  // 16-bit arithmetic
      };
  for (const Case& c : cases) EXPECT_EQ(FromHexText(c.text), c.value) << c.text;
}

TEST(ValueNames, NamedUnnamedAndPlaceholder) {
  struct Case {
    std::string_view field;
    std::string_view code;
    std::optional<std::string_view> name;
  };
  const Case cases[] = {
      {"TxMode", "0110", "HDLC"},
      {"TxMode", "0001", std::nullopt},  // a legal code without a name
      {"CTR1_ClkSource", "01", "Disabled_"},
      {"IE_Command", "01", "NullCommand_"},
      {"RxFIFO_IntLevel", "00001111", "15"},
      {"RxFIFO_IntLevel", "00000111", std::nullopt},
      {"RxDataReg", "n", std::nullopt},  // a placeholder never names a value
      {"TxShavedBitLengt", "n", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueName(FieldNamed(c.field), c.code), c.name) << c.field << " " << c.code;
  }
}

TEST(ValueNames, EveryCodeOfEveryFieldAsTheListNamesIt) {
  // Every code of a field of up to 8 bits; of a wider one, each code its
  // list names and the codes beside it.
  for (const Field& field : AllFields()) {
    std::vector<std::uint32_t> values;
    if (field.width <= 8) {
      for (std::uint32_t v = 0; v < (1u << field.width); ++v) values.push_back(v);
    } else {
      for (const NamedValue& choice : field.choices) {
        // A placeholder's code, such as the n of RxDataReg, is not made of binary digits and has
        // no value to convert.
        if (choice.isPlaceholder()) continue;
        const std::uint32_t v = FromBinaryText(choice.code);
        // At v = 0 the unsigned v - 1 wraps to 0xFFFFFFFF, and at the highest code v + 1 equals 1u
        // << width. The bound drops both, so the later cast to 16 bits cannot turn them into some
        // other code.
        for (const std::uint32_t near : {v - 1, v, v + 1})
          if (near < (1u << field.width)) values.push_back(near);
      }
    }
    for (const std::uint32_t v : values) {
      const std::string code = ToBinaryText(static_cast<std::uint16_t>(v), field.width);
      std::optional<std::string_view> named;
      for (const NamedValue& choice : field.choices)
        if (!choice.isPlaceholder() && choice.code == code) named = choice.name;
      EXPECT_EQ(ValueName(field, code), named) << field.name << " " << code;
    }
  }
  // Texts that are no code of the field's width name nothing.
  for (const std::string_view code : {"", "011", "01100", "0a10", "011 "})
    EXPECT_EQ(ValueName(FieldNamed("TxMode"), code), std::nullopt) << code;
}

TEST(AccessTypes, Texts) {
  EXPECT_EQ(AccessText(Access::None), "");
  EXPECT_EQ(AccessText(Access::RO), "RO");
  EXPECT_EQ(AccessText(Access::WO), "WO");
  EXPECT_EQ(AccessText(Access::RW), "RW");
  EXPECT_EQ(AccessText(Access::WOC), "WOC");
  EXPECT_EQ(AccessText(Access::RWC), "RWC");
}

}  // namespace
}  // namespace rvx
