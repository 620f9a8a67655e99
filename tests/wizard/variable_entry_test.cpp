/*
 * Checks how text becomes a variable's value: as a number, as the name of a choice, and through
 * the entry function, which covers both kinds of variable. The first two tests walk tables and
 * print the text of a failing row, since the rows share one expectation. The tests keep no state
 * between them and can run in any order.
 */
#include "wizard/variable_entry.hpp"

#include <gtest/gtest.h>

namespace rvx {
namespace {

// A suffix scales by the base of its number: 64K is 64 x 1000 = 64000, but 0x10K is 16 x 1024 =
// 16384. The limit applies after scaling, so 4294967K passes and 4294968K is refused.
TEST(ParseNumber, DecimalHexadecimalAndSuffixes) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> value;
  } const cases[] = {
      {"9600", 9600},
      {"  9600  ", 9600},
      {"\t9600\t", 9600},
      {"64K", 64000},
      {"64k", 64000},
      {"1M", 1000000},
      {"10M", 10000000},
      {"0x10K", 16384},
      {"0x1M", 1048576},
      {"0X1m", 1048576},
      {"0xff", 255},
      {"0XFF ", 255},
      {"0", 0},
      {"0 ", 0},
      {"007", 7},
      {"9830400", 9830400},
      {"4294967295", 4294967295u},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"0x", std::nullopt},
      {"0x ", std::nullopt},
      {"12A", std::nullopt},
      {"1M5", std::nullopt},
      {"64K x", std::nullopt},
      {"96 00", std::nullopt},
      {"-5", std::nullopt},
      {"9.6K", std::nullopt},
      {"0xG", std::nullopt},
      {"Undefined", std::nullopt},
      {"9600fined", std::nullopt},  // 9600 overtyped on "Undefined"
      {"< Your Value >", std::nullopt},
      // Too large for 32 bits: refused, not wrapped to another number.
      {"4294967296", std::nullopt},
      {"5000M", std::nullopt},
      {"0x100000000", std::nullopt},
      {"0x4000M", std::nullopt},
      {"4294967K", 4294967000u},
      {"4294968K", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
}

// Case and leading blanks count here, unlike in numbers. Separate is also the start of
// SeparateLatch, so a bare prefix comparison could give 2 where 3 is expected.
TEST(MatchChoice, NameAtTheStartFollowedByEndOrBlank) {
  const InitVariableInfo& protocol = InfoOf(InitVar::Protocol);
  const InitVariableInfo& interface8 = InfoOf(InitVar::Interface8);
  struct Case {
    const InitVariableInfo& variable;
    const char* text;
    std::uint32_t value;
  } const cases[] = {
      {protocol, "HDLC", 1},
      {protocol, "HDLC          ", 1},
      {protocol, "HDLC and more", 1},
      {protocol, "Asynchronous  ", 0},
      {protocol, "hdlc", kUndefined},
      {protocol, "HDLCX", kUndefined},
      {protocol, " HDLC", kUndefined},
      {protocol, "HDL", kUndefined},
      {protocol, "Undefined     ", kUndefined},
      {protocol, "", kUndefined},
      {interface8, "Multiplexed", 1},
      {interface8, "NotMultiplexed", 0},
      {interface8, "SeparateLatch ", 3},
      {interface8, "Separate", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matchChoice(c.variable, c.text), c.value)
        << c.variable.name << " \"" << c.text << '"';
  }
}

// Two failures stay distinct: text that fits nothing gives kUndefined, while text starting with
// '<' gives no value, even when a valid name follows it.
TEST(EntryValue, NumbersNamesAndTheRefusedPlaceholder) {
  EXPECT_EQ(EntryValue(InfoOf(InitVar::BaudRate), "0x10K         "), 16384u);
  EXPECT_EQ(EntryValue(InfoOf(InitVar::BaudRate), "64K           "), 64000u);
  EXPECT_EQ(EntryValue(InfoOf(InitVar::BaudRate), "fast          "), kUndefined);
  EXPECT_EQ(EntryValue(InfoOf(InitVar::BaudRate), "< Your Value >"), std::nullopt);
  EXPECT_EQ(EntryValue(InfoOf(InitVar::Protocol), "HDLC          "), 1u);
  EXPECT_EQ(EntryValue(InfoOf(InitVar::Protocol), "<HDLC         "), std::nullopt);
  EXPECT_EQ(EntryValue(InfoOf(InitVar::Protocol), "Other         "), kUndefined);
  // Going back to text gives plain decimal padded to 14 characters, so the typed 0x10K is not
  // preserved.
  EXPECT_EQ(
      VariableText(InfoOf(InitVar::BaudRate), *EntryValue(InfoOf(InitVar::BaudRate), "0x10K")),
      "16384         ");
}

}  // namespace
}  // namespace rvx
