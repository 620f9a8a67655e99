// The catalogue checked against what it states about itself: the register
// table, the totals, and the invariants every register and field must keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "device/model.hpp"

namespace rvx {
namespace {

// One expected row of the register table. The index is the register's position in the catalogue,
// and the offset is its address, which need not follow on from the one before.
struct RegisterCase {
  std::string_view name;
  int index;
  std::uint32_t offset;
  std::size_t fieldCount;
  std::uint16_t resetValue;
  std::string_view explanation;
};

// clang-format off
constexpr RegisterCase kRegisterCases[] = {
    {"CCAR", 0, 0x00, 7, 0x0000, "Channel Command/Address Register                                    (TM:5-4)"},
    {"CMR", 1, 0x02, 43, 0x0000, "Channel Mode Register                                               (TM:5-8)"},
    {"CCSR", 2, 0x04, 16, 0x0000, "Channel Command/Status Register                                     (TM:5-26)"},
    {"CCR", 3, 0x06, 7, 0x0000, "Channel Control Register                                            (TM:5-28)"},
    {"TMDR", 4, 0x0C, 1, 0xFFFF, "Test Mode Data Register                                             (TM:5-34)"},
    {"TMCR", 5, 0x0E, 1, 0x0000, "Test Mode Control Register                                          (TM:5-35)"},
    {"CMCR", 6, 0x10, 7, 0x0000, "Clock Mode Control Register                                         (TM:5-36)"},
    {"HCR", 7, 0x12, 13, 0x0000, "Hardware Configuration Register                                     (TM:5-39)"},
    {"IVR", 8, 0x14, 3, 0x0000, "Interrupt Vector Register                                           (TM:5-42)"},
    {"IOCR", 9, 0x16, 7, 0x0000, "I/O Control Register                                                (TM:5-44)"},
    {"ICR", 10, 0x18, 12, 0x0000, "Interrupt Control Register                                          (TM:5-47)"},
    {"DCCR", 11, 0x1A, 14, 0x0000, "Daisy-Chain Control Register                                        (TM:5-50)"},
    {"MISR", 12, 0x1C, 26, 0x0000, "Miscellaneous Interrupt Status Register                             (TM:5-53)"},
    {"SICR", 13, 0x1E, 10, 0x0000, "Status Interrupt Control Register                                   (TM:5-57)"},
    {"RDR", 14, 0x20, 1, 0x0000, "Receive Data Register                                               (TM:5-60)"},
    {"RMR", 15, 0x22, 8, 0x0000, "Receive Mode Register                                               (TM:5-61)"},
    {"RCSR", 16, 0x24, 22, 0x0100, "Receive Command/Status Register                                     (TM:5-64)"},
    {"RICR", 17, 0x26, 11, 0x0000, "Receive Interrupt Control Register                                  (TM:5-70)"},
    {"RSR", 18, 0x28, 5, 0x0000, "Receive Sync Register                                               (TM:5-75)"},
    {"RCLR", 19, 0x2A, 1, 0x0000, "Receive Count Limit Register                                        (TM:5-76)"},
    {"RCCR", 20, 0x2C, 1, 0x0000, "Receive Character Count Register                                    (TM:5-77)"},
    {"TC0R", 21, 0x2E, 1, 0x0000, "Time Constant 0 Register                                            (TM:5-78)"},
    {"TDR", 22, 0x30, 1, 0x0000, "Transmit Data Register                                              (TM:5-79)"},
    {"TMR", 23, 0x32, 9, 0x0000, "Transmit Mode Register                                              (TM:5-80)"},
    {"TCSR", 24, 0x34, 16, 0x0001, "Transmit Command Status Register                                    (TM:5-83)"},
    {"TICR", 25, 0x36, 11, 0x0000, "Transmit Interrupt Control Register                                 (TM:5-87)"},
    {"TSR", 26, 0x38, 3, 0x0000, "Transmit Sync Register                                              (TM:5-92)"},
    {"TCLR", 27, 0x3A, 1, 0x0000, "Transmit Count Limit Register                                       (TM:5-93)"},
    {"TCCR", 28, 0x3C, 1, 0x0000, "Transmit Character Count Register                                   (TM:5-94)"},
    {"TC1R", 29, 0x3E, 1, 0x0000, "Time Constant 1 Register                                            (TM:5-95)"},
    {"BCR", 30, 0x40, 6, 0x0000, "Bus Configuration Register                                          (TM:5-99)"},
};
// clang-format on

TEST(Catalogue, RegisterTable) {
  // A wrong size ends the test here, before the loop looks registers up by index.
  ASSERT_EQ(Registers().size(), std::size(kRegisterCases));
  const RegisterValues reset = ComputeResetValues();
  for (const RegisterCase& c : kRegisterCases) {
    SCOPED_TRACE(std::string(c.name));
    const Register& r = RegisterAt(c.index);
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.index, c.index);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_EQ(r.fields.size(), c.fieldCount);
    // Reset values are computed for the whole catalogue at once and indexed by register; most are
    // zero, but RCSR for instance must come out as 0x0100.
    EXPECT_EQ(reset[c.index], c.resetValue);
    EXPECT_EQ(r.explanation, c.explanation);
    // Looking the name up again must lead back to the same index, so names and positions have to
    // change together.
    EXPECT_EQ(FindRegister(c.name), c.index);
  }
}

TEST(Catalogue, OffsetsRiseInTableOrder) {
  for (std::size_t i = 1; i < Registers().size(); ++i) {
    // The comparison is strict, so no two registers share an offset. Gaps are allowed, as between
    // CCR at 0x06 and TMDR at 0x0C.
    EXPECT_GT(Registers()[i].offset, Registers()[i - 1].offset) << Registers()[i].name;
  }
}

// These totals catch a field that was added, dropped or given another access kind, even where the
// register table would still agree. Any deliberate change to the catalogue has to update them.
TEST(Catalogue, Totals) {
  std::map<Access, int> byAccess;
  int withRule = 0;
  int numeric = 0;
  for (const Field& f : AllFields()) {
    ++byAccess[f.access];
    // The comparison adds 1 or 0, so this counts the fields that have a relevance rule.
    withRule += f.relevanceRule != nullptr;
    numeric += f.numeric;
  }
  // 266 is also the sum of the field counts in the register table, and the four access totals
  // below add up to it: 169 + 53 + 33 + 11.
  EXPECT_EQ(AllFields().size(), 266u);
  EXPECT_EQ(byAccess[Access::RW], 169);
  EXPECT_EQ(byAccess[Access::RO], 53);
  EXPECT_EQ(byAccess[Access::WOC], 33);
  EXPECT_EQ(byAccess[Access::WO], 11);
  EXPECT_EQ(withRule, 112);
  EXPECT_EQ(numeric, 26);
}

TEST(Catalogue, FieldsWithDependantsAndApplyActions) {
  const std::set<std::string_view> expected = {
      "AccessSize",       "TxMode",           "RxMode",           "TxStopBitsAsync",
      "TxPreambleEnMon",  "TxPreambleEnBi",   "TxPreambleEnHDLC", "RxAddSearchMode",
      "TxPreambleEnTrBi", "RxAddSearch",      "CTR1_DivisorSel",  "DPLL_Mode",
      "TxACK_PinControl", "RxACK_PinControl", "IntVectControl",   "VectIncludeStat",
      "RxParity",         "RxCommand",        "RxCountLimit",     "TxParity",
      "TxCommand",        "TxIdleLineCond",   "BusWidth"};
  std::set<std::string_view> flagged;
  std::map<std::string_view, ApplyAction> actions;
  for (const Field& f : AllFields()) {
    if (f.hasDependants) flagged.insert(f.name);
    if (f.applyAction != ApplyAction::None) actions[f.name] = f.applyAction;
  }
  // A set silently merges duplicates, so this makes sure that the list above really holds 23
  // different names.
  EXPECT_EQ(expected.size(), 23u);
  EXPECT_EQ(flagged, expected);
  const std::map<std::string_view, ApplyAction> expectedActions = {
      {"RxCommand", ApplyAction::RxCommand}, {"TxCommand", ApplyAction::TxCommand}};
  // Comparing whole maps checks both ways: no expected action is missing, and no other field
  // carries one.
  EXPECT_EQ(actions, expectedActions);
}

TEST(Catalogue, FieldRecords) {
  std::set<std::string_view> names;
  // Starting the set with the register names means that a field may not share its name with a
  // register or with another field.
  for (const Register& r : Registers()) names.insert(r.name);
  // The id runs on through all registers, while a field's number starts again at 1 in each one.
  std::uint16_t id = 0;
  for (const Register& r : Registers()) {
    std::uint16_t defined = 0;
    std::uint16_t number = 0;
    EXPECT_LE(r.name.size(), 4u);
    for (const Field& f : r.fields) {
      SCOPED_TRACE(std::string(f.name));
      // Comparing addresses, not contents, requires a register's fields to be the very records in
      // AllFields, in the same order. It must come before the next check, which advances id.
      EXPECT_EQ(&f, &AllFields()[id]);
      EXPECT_EQ(f.id, id++);
      EXPECT_EQ(f.number, ++number);
      EXPECT_EQ(f.registerIndex, r.index);
      EXPECT_TRUE(names.insert(f.name).second) << "name not unique";
      EXPECT_LE(f.name.size(), 16u);
      EXPECT_EQ(FindField(f.name), &f);
      // These two stop the test on a bad width or shift, so that the shifts below stay within
      // range.
      ASSERT_GE(f.width, 1);
      ASSERT_LE(f.width + f.shift, 16);
      // The mask follows from width and shift. TxMode has width 4 and shift 8, which gives (16 -
      // 1) << 8 = 0x0F00.
      EXPECT_EQ(f.mask, static_cast<std::uint16_t>(((1u << f.width) - 1u) << f.shift));
      // The reset value is stored unshifted, so its limit depends on the width alone.
      EXPECT_LT(f.resetValue, 1u << f.width);
      // A WOC field has 0 as its null command; for the other access kinds the result is 0xFFFF.
      EXPECT_EQ(f.nullCommand(), f.access == Access::WOC ? 0 : 0xFFFF);
      defined |= f.mask;
    }
    // The masks are joined with OR, not added, because fields of one register may overlap.
    EXPECT_EQ(r.definedBits, defined) << r.name;
  }
  // Reaching the full count shows that every field belongs to a register and none was passed over.
  EXPECT_EQ(id, kFieldCount);
}

TEST(Catalogue, PickOneLists) {
  const std::set<std::string_view> placeholders = {"< Value >",    "< Count >", "< Pattern >",
                                                   "< Level >",    "< Data >",  "< Vector >",
                                                   "< Constant >", "< Length >"};
  for (const Field& f : AllFields()) {
    SCOPED_TRACE(std::string(f.name));
    ASSERT_FALSE(f.choices.empty());
    // Both sets start afresh for each field: names and codes must be unique within one list, but
    // different fields may reuse them.
    std::set<std::string_view> valueNames;
    std::set<std::string_view> codes;
    for (std::size_t i = 0; i < f.choices.size(); ++i) {
      const NamedValue& v = f.choices[i];
      EXPECT_TRUE(valueNames.insert(v.name).second) << v.name;
      EXPECT_LE(v.name.size(), 14u) << v.name;
      // A placeholder stands for a number to be entered and has the code n, so the checks on
      // binary codes below do not apply to it.
      if (v.isPlaceholder()) {
        EXPECT_TRUE(f.numeric);
        EXPECT_EQ(i, f.choices.size() - 1) << "placeholder must come last";
        EXPECT_EQ(v.code, "n");
        EXPECT_TRUE(placeholders.count(v.name)) << v.name;
        continue;
      }
      EXPECT_TRUE(codes.insert(v.code).second) << v.code;
      if (i > 0) {
        // The codes are compared as text. That matches numeric order because they all have the
        // field's full width, as the next check requires: 0011 sorts before 0100.
        EXPECT_LT(f.choices[i - 1].code, v.code) << "codes ascend in list order";
      }
      EXPECT_EQ(v.code.size(), f.width) << v.name;
      EXPECT_EQ(v.code.find_first_not_of("01"), std::string_view::npos) << v.code;
    }
    if (f.numeric) {
      EXPECT_TRUE(f.choices.back().isPlaceholder());
      // For a numeric field the count is the length of the list, placeholder included.
      EXPECT_EQ(f.choiceCount(), f.choices.size());
    } else {
      // For a field with named values the count is the number of bit patterns, not of names, so
      // unnamed patterns count too: TxMode has 11 names but a count of 16.
      EXPECT_EQ(f.choiceCount(), 1u << f.width);
      // A field with named values resets to one of them.
      EXPECT_TRUE(ValueName(f, ToBinaryText(f.resetValue, f.width)).has_value());
    }
    if (f.access == Access::WOC) {
      // The first choice of a WOC field is all zeros, which matches the null command of 0 checked
      // in FieldRecords.
      EXPECT_EQ(f.choices.front().code, std::string(f.width, '0'));
      EXPECT_EQ(f.choices.front().name, "NullCommand");
    }
  }
}

TEST(Catalogue, ExplanationLines) {
  auto check = [](std::string_view name, std::string_view line) {
    SCOPED_TRACE(std::string(name));
    // The text takes 68 columns and the reference 8 to 10 more: "(TM:5-4)" gives 76 and
    // "(TM:5-26)" gives 77.
    EXPECT_GE(line.size(), 76u);
    EXPECT_LE(line.size(), 78u);
    const std::string_view text = line.substr(0, 68);
    // The size check above does not stop the test, so a short line can still get here. The minimum
    // keeps the start position within the line, where substr would otherwise throw.
    const std::string_view reference = line.substr(std::min<std::size_t>(68, line.size()));
    EXPECT_NE(text.front(), ' ');
    EXPECT_NE(text.find_last_not_of(' '), std::string_view::npos);
    EXPECT_TRUE(reference.starts_with("(TM:5-")) << reference;
    EXPECT_TRUE(reference.ends_with(")")) << reference;
    EXPECT_EQ(reference.find(' '), std::string_view::npos) << reference;
  };
  for (const Register& r : Registers()) check(r.name, r.explanation);
  for (const Field& f : AllFields()) check(f.name, f.explanation);
}

// `RegAddress` names each register by its offset / 2, except 00100 and 00101
// (no register there) and `BCR`, whose offset is past the five bits.
TEST(Catalogue, RegAddressNamesTheRegisterAtEachAddress) {
  const Field& regAddress = *FindField("RegAddress");
  std::map<std::string, std::string_view> expected;
  for (const Register& r : Registers()) {
    // The codes have five bits, so only values below 32 fit. IOCR at 0x16 gives 11, or 01011; BCR
    // at 0x40 gives 32 and is left out.
    if (r.offset / 2 < 32)
      expected[ToBinaryText(static_cast<std::uint16_t>(r.offset / 2), 5)] = r.name;
  }
  std::map<std::string_view, std::string_view> named;
  for (const NamedValue& v : regAddress.choices) named[v.code] = v.name;
  // This has to come before the loop, because named[code] adds an empty entry for a missing code
  // and would change the size. The 30 are the 31 registers without BCR.
  EXPECT_EQ(named.size(), 30u);
  for (const auto& [code, name] : expected) EXPECT_EQ(named[code], name) << code;
  // 00100 and 00101 would be offsets 0x08 and 0x0A, which fall in the gap between CCR and TMDR.
  EXPECT_FALSE(ValueName(regAddress, "00100"));
  EXPECT_FALSE(ValueName(regAddress, "00101"));
}

TEST(Catalogue, SampleFieldsInFull) {
  const Field& txMode = *FindField("TxMode");
  EXPECT_EQ(txMode.registerIndex, 1);
  EXPECT_EQ(txMode.number, 1);
  EXPECT_EQ(txMode.shift, 8);
  EXPECT_EQ(txMode.width, 4);
  EXPECT_EQ(txMode.mask, 0x0F00);
  EXPECT_EQ(txMode.access, Access::RW);
  EXPECT_EQ(txMode.choices.size(), 11u);
  EXPECT_EQ(txMode.choiceCount(), 16);
  EXPECT_EQ(txMode.explanation,
            "Basic mode of operation for the transmitter                         (TM:5-8)");

  // The last field of CMR has number 43, the same as that register's field count, since numbers
  // start at 1 and leave no gaps.
  const Field& last = RegisterAt(1).fields.back();
  EXPECT_EQ(last.name, "SharZeroFlagLoop");
  EXPECT_EQ(last.number, 43);

  const Field& fill = *FindField("TxFIFO_FillLevel");
  // 32 is the value before shifting, even though the mask puts this field in the upper byte of its
  // register.
  EXPECT_EQ(fill.resetValue, 32);
  EXPECT_EQ(fill.mask, 0xFF00);
  EXPECT_TRUE(fill.numeric);
  EXPECT_EQ(fill.choiceCount(), 5);

  const Field& data = *FindField("RxDataReg");
  EXPECT_TRUE(data.numeric);
  // A field without any named values still has one choice, the placeholder itself.
  EXPECT_EQ(data.choiceCount(), 1);
  EXPECT_EQ(data.choices[0].name, "< Data >");

  EXPECT_EQ(FindField("TestRegisterAdd")->choices.size(), 16u);
  EXPECT_EQ(FindField("BCR_Zero")->choices.size(), 1u);
}

// Six of CMR's fields share bits 15..14, one per transmit mode.
TEST(Catalogue, OverlappingFieldsShareBits) {
  // A vector keeps the order in which the fields are found, so the comparison also fixes their
  // order in the catalogue.
  std::vector<std::string_view> onTop;
  for (const Field& f : RegisterAt(1).fields) {
    if (f.mask == 0xC000) onTop.push_back(f.name);
  }
  const std::vector<std::string_view> expected = {"TxStopBitsAsync", "TxStopBitsACV",
                                                  "TxUnderIdleBi",   "TxUnderCondHDLC",
                                                  "TxUnderCondTrBi", "TxUnderCondLoop"};
  EXPECT_EQ(onTop, expected);
  // Here two fields have the same mask outright, so a mask alone does not identify a field.
  EXPECT_EQ(FindField("RxBreakLatch")->mask, FindField("RxBreakCmd")->mask);
}

}  // namespace
}  // namespace rvx
