// Relevance rules, level selections and apply actions.
#include "device/rules.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/model.hpp"
#include "support/catalogue_support.hpp"

namespace rvx {
namespace {

using testing::FieldNamed;

using Settings = std::vector<std::pair<std::string_view, std::uint16_t>>;

// The reset values with some fields set.
RegisterValues With(const Settings& settings) {
  // Starting from the reset values means a test names only the fields that matter to it. The modes
  // not mentioned stay at 0, which is Asynchronous for both TxMode and RxMode.
  RegisterValues words = ResetValues();
  for (const auto& [name, value] : settings) {
    const Field& f = FieldNamed(name);
    // Each value goes into the word as the earlier settings left it, so fields of one register add
    // up: TxMode 6 and then RxMode 6 take CMR from 0x0000 to 0x0600 to 0x0606. Where two settings
    // share bits, the later one wins.
    words[f.registerIndex] = InsertField(f, value, words[f.registerIndex]);
  }
  return words;
}

// Collects the names of the fields whose rule holds for these words and levels. Fields without a
// rule are left out: they are accessible in every state and would only pad the expected set.
std::set<std::string_view> Applying(const RegisterValues& words, const LevelSelections& levels) {
  std::set<std::string_view> names;
  for (const Field& f : AllFields()) {
    if (f.relevanceRule != nullptr && IsAccessible(f, words, levels)) names.insert(f.name);
  }
  return names;
}

// One condition with the fields that depend on it. The text is compared character for character
// with what DescribeRule returns, so a change to the wording or to the order of the names in a
// list has to be made here too.
struct RuleRow {
  std::string_view text;
  std::vector<std::pair<std::string_view, std::string_view>> fields;  // field, register
};

// Every rule as the rule table states it, grouped by condition.
// clang-format off
const RuleRow kRuleRows[] = {
    {"AccessSize = Byte",
     {{"AccessByteOn", "CCAR"}}},
    {"TxMode = Asynchronous",
     {{"TxStopBitsAsync", "CMR"}, {"TxClockRateAsync", "CMR"}}},
    {"RxMode = Asynchronous",
     {{"RxClockRateAsync", "CMR"}}},
    {"TxMode = Isochronous",
     {{"TxStopBitsIso", "CMR"}}},
    {"TxMode = AsyncCodeViol",
     {{"TxStopBitsACV", "CMR"}, {"TxExtendedWord", "CMR"}, {"CV_Polarity", "CMR"}}},
    {"RxMode = AsyncCodeViol",
     {{"RxExtendedWord", "CMR"}, {"CV_Pol", "RCSR"}}},
    {"TxMode = Monosync",
     {{"TxCRC_OnUnderMon", "CMR"}, {"TxPreambleEnMon", "CMR"}, {"TxSyncCharMon", "CMR"}, {"TxMonoSyncBits", "TSR"}}},
    {"RxMode = Monosync",
     {{"RxSyncStripMon", "CMR"}, {"RxSyncCharMon", "CMR"}, {"RxMonoSyncBits", "RSR"}}},
    {"TxMode = Bisync",
     {{"TxUnderIdleBi", "CMR"}, {"TxPreambleEnBi", "CMR"}, {"TxSyncCharBi", "CMR"}}},
    {"RxMode = Bisync",
     {{"RxSyncStripBi", "CMR"}, {"RxSyncCharBi", "CMR"}}},
    {"TxMode = HDLC",
     {{"TxUnderCondHDLC", "CMR"}, {"TxPreambleEnHDLC", "CMR"}, {"HDLC_TxLast", "CCSR"}}},
    {"TxMode = HDLC and TxIdleLineCond = SYNC_FlagNorml",
     {{"SharZeroFlagHDLC", "CMR"}}},
    {"RxMode = HDLC and RxAddSearchMode = ExtendPlusCntl",
     {{"RxLogContEnable", "CMR"}}},
    {"RxMode = HDLC and RxAddSearchMode in {1BytePlusCntl, ExtendPlusCntl}",
     {{"Rx16BitControl", "CMR"}}},
    {"RxMode = HDLC",
     {{"RxAddSearchMode", "CMR"}, {"ResidueCode", "RCSR"}, {"ShortFrame", "RCSR"}, {"RxAbortLatch", "RCSR"}, {"RxAbortCmd", "RCSR"}, {"RxAddress8", "RSR"}}},
    {"TxMode = TranspBisync",
     {{"TxUnderCondTrBi", "CMR"}, {"TxPreambleEnTrBi", "CMR"}, {"TxCtrlCharCoding", "CMR"}}},
    {"RxMode = TranspBisync",
     {{"RxCtrlCharCoding", "CMR"}}},
    {"TxMode = NBIP",
     {{"AddressDataBit9", "CMR"}, {"TxParityOnData", "CMR"}, {"TxClockRate", "CMR"}}},
    {"RxMode = NBIP",
     {{"RxParityOnData", "CMR"}, {"RxClockRate", "CMR"}}},
    {"TxMode = 802_3",
     {{"TxCRC_OnUnder802", "CMR"}}},
    {"RxMode = 802_3",
     {{"RxAddSearch", "CMR"}, {"RxAddress16", "RSR"}}},
    {"TxMode = SlavedMonosync",
     {{"TxCRC_OnUnderSM", "CMR"}, {"TxActiveOnRxSync", "CMR"}, {"TxSyncCharSM", "CMR"}, {"ActiveSlaveMono", "CCSR"}}},
    {"TxMode = HDLC_Loop",
     {{"TxUnderCondLoop", "CMR"}, {"TxActiveOnPoll", "CMR"}, {"SharZeroFlagLoop", "CMR"}, {"OnLoopHDLC_Loop", "CCSR"}, {"LoopSending", "CCSR"}}},
    {"RxCountLimit != 0",
     {{"RCC_FIFO_Overflw", "CCSR"}, {"RCC_FIFO_Valid", "CCSR"}, {"RCC_FIFO_Clear", "CCSR"}, {"RCC_OverStat", "MISR"}, {"RCC_OverCmd", "MISR"}}},
    {"DPLL_Mode != Disabled",
     {{"DPLL_SyncStat", "CCSR"}, {"DPLL_SyncCmd", "CCSR"}, {"DPLL_AdjSyncEdge", "CCSR"}, {"DPLL_ClkSource", "CMCR"}, {"DPLL_Divisor", "HCR"}, {"DPLL_LatchStat", "MISR"}, {"DPLL_LatchCmd", "MISR"}, {"DPLL_SyncIE", "SICR"}}},
    {"DPLL_Mode not in {Disabled, NRZ_NRZI}",
     {{"ClksMissLatch", "CCSR"}, {"ClksMissLatchCmd", "CCSR"}, {"ClkMissLatch", "CCSR"}, {"ClkMissLatchCmd", "CCSR"}}},
    {"TxACK_PinControl = TriDataOutput",
     {{"TxAckStatus", "CCSR"}}},
    {"RxACK_PinControl = TriStateOutput",
     {{"RxAckStatus", "CCSR"}}},
    {"TxMode = Asynchronous and TxStopBitsAsync in {OneShaved, TwoShaved}",
     {{"TxShavedBitLengt", "CCR"}}},
    {"(TxMode = Monosync and TxPreambleEnMon = Yes) or (TxMode = HDLC and TxPreambleEnHDLC = Yes) or (TxMode = Bisync and TxPreambleEnBi = Yes) or (TxMode = TranspBisync and TxPreambleEnTrBi = Yes)",
     {{"TxPreambleLength", "CCR"}, {"TxPreamblPattern", "CCR"}, {"TxPreambleSentLt", "TCSR"}, {"TxPreambleSentCd", "TCSR"}}},
    {"CTR1_DivisorSel = SameAsCTR0",
     {{"CTR1_DivisorCTR0", "HCR"}}},
    {"DPLL_Mode in {BiphasMarkSpac, BiphaseLevel}",
     {{"AcceptCodeViol", "HCR"}}},
    {"CTR1_DivisorSel = SameAsDPLL",
     {{"CTR1_DivisorDPLL", "HCR"}}},
    {"IntVectControl = Enabled",
     {{"ModifiedVector", "IVR"}, {"IntVectCtrlField", "IVR"}, {"VectIncludeStat", "ICR"}}},
    {"VectIncludeStat = Yes",
     {{"VIS_Level", "ICR"}}},
    {"RxMode not in {Asynchronous, Isochronous, AsyncCodeViol, NBIP}",
     {{"RxCRC_Polynomial", "RMR"}, {"RxCRC_PresetVal", "RMR"}, {"RxCRC_Enable", "RMR"}}},
    {"RxParity = Enabled",
     {{"RxParitySense", "RMR"}}},
    {"RxMode in {Asynchronous, Isochronous, AsyncCodeViol, NBIP}",
     {{"RxBreakLatch", "RCSR"}, {"RxBreakCmd", "RCSR"}}},
    {"RxMode in {ExternalSync, AsyncCodeViol, HDLC, TranspBisync, 802_3}",
     {{"RxCV_EOF_Latch", "RCSR"}, {"RxCV_EOF_Cmd", "RCSR"}}},
    {"rxLevelSelect = 1",
     {{"RxFIFO_FillLevel", "RICR"}}},
    {"rxLevelSelect = 2",
     {{"RxFIFO_IntLevel", "RICR"}}},
    {"rxLevelSelect = 3",
     {{"RxFIFO_DMA_Level", "RICR"}}},
    {"RxMode in {Bisync, TranspBisync}",
     {{"RxBisyncSYN0", "RSR"}, {"RxBisyncSYN1", "RSR"}}},
    {"TxMode not in {Asynchronous, Isochronous, AsyncCodeViol, NBIP}",
     {{"TxCRC_Polynomial", "TMR"}, {"TxCRC_PresetVal", "TMR"}, {"TxCRC_Enable", "TMR"}, {"TxCRC_On_EOF_EOM", "TMR"}}},
    {"TxParity = Enabled",
     {{"TxParitySense", "TMR"}}},
    {"TxMode in {Asynchronous, Isochronous, AsyncCodeViol, NBIP}",
     {{"AllSent", "TCSR"}}},
    {"txLevelSelect = 1",
     {{"TxFIFO_FillLevel", "TICR"}}},
    {"txLevelSelect = 2",
     {{"TxFIFO_IntLevel", "TICR"}}},
    {"txLevelSelect = 3",
     {{"TxFIFO_DMA_Level", "TICR"}}},
    {"TxMode in {Bisync, TranspBisync}",
     {{"TxBisyncSYN0", "TSR"}, {"TxBisyncSYN1", "TSR"}}},
    {"BusWidth = 8BitBus",
     {{"SepAdd8BitBus", "BCR"}}},
    {"never",
     {{"BCR_Zero", "BCR"}}},
};
// clang-format on

TEST(Rules, EveryRuleAsTheRuleTableStatesIt) {
  // Gathers each field the table mentions, to be compared after the loop with the fields that
  // carry a rule in the catalogue.
  std::set<std::string_view> listed;
  for (const RuleRow& row : kRuleRows) {
    for (const auto& [name, reg] : row.fields) {
      SCOPED_TRACE(std::string(name));
      const Field& f = FieldNamed(name);
      // The insert fails on a name already present, so a field listed under two conditions is
      // caught here rather than vanishing in the set.
      EXPECT_TRUE(listed.insert(name).second);
      EXPECT_EQ(FindRegister(reg), f.registerIndex);
      // This has to be an ASSERT: the next line dereferences the rule, and a null one must end the
      // test first.
      ASSERT_NE(f.relevanceRule, nullptr);
      EXPECT_EQ(DescribeRule(*f.relevanceRule), row.text);
    }
  }
  // The comparison runs the other way as well. The loop above shows that each listed field has its
  // rule; this set shows that no field has a rule the table leaves out.
  std::set<std::string_view> withRule;
  for (const Field& f : AllFields()) {
    if (f.relevanceRule != nullptr) withRule.insert(f.name);
  }
  EXPECT_EQ(listed.size(), 112u);
  EXPECT_EQ(listed, withRule);
}

// The kind follows the shape of the condition. One value compared for equality is Single and "!=
// 0" is Exclusion, but a list is Set even when it excludes, as in "TxMode not in {...}" for
// TxCRC_Polynomial. TxShavedBitLengt joins an equality with a list and is still a Conjunction.
TEST(Rules, KindsOfRule) {
  EXPECT_EQ(FieldNamed("TxStopBitsAsync").relevanceRule->kind, RuleKind::Single);
  EXPECT_EQ(FieldNamed("RCC_FIFO_Overflw").relevanceRule->kind, RuleKind::Exclusion);
  EXPECT_EQ(FieldNamed("TxCRC_Polynomial").relevanceRule->kind, RuleKind::Set);
  EXPECT_EQ(FieldNamed("SharZeroFlagHDLC").relevanceRule->kind, RuleKind::Conjunction);
  EXPECT_EQ(FieldNamed("TxShavedBitLengt").relevanceRule->kind, RuleKind::Conjunction);
  EXPECT_EQ(FieldNamed("TxPreambleLength").relevanceRule->kind, RuleKind::Disjunction);
  EXPECT_EQ(FieldNamed("RxFIFO_IntLevel").relevanceRule->kind, RuleKind::Level);
  EXPECT_EQ(FieldNamed("BCR_Zero").relevanceRule->kind, RuleKind::Never);
}

// A change of a field that some rule tests must make the editor re-evaluate.
TEST(Rules, EveryTestedFieldHasDependants) {
  for (const Field& f : AllFields()) {
    if (f.relevanceRule == nullptr) continue;
    const Rule& rule = *f.relevanceRule;
    // All parts of a joined rule are visited, not just the first. SharZeroFlagHDLC depends on
    // TxMode and on TxIdleLineCond, and a change of either one can turn it on or off.
    for (int i = 0; i < rule.count; ++i) {
      const Place* place = rule.conditions[i].place;
      // A condition may have no place, and then there is no field name to look up.
      if (place != nullptr) {
        EXPECT_TRUE(FieldNamed(place->name).hasDependants) << place->name;
      }
    }
  }
}

TEST(Rules, AtTheResetValues) {
  // The whole set is compared, so a field that applies by mistake fails as surely as one that is
  // missing. With both modes at 0 the asynchronous fields appear, and the default level selections
  // of 1 bring in the two fill levels. VectIncludeStat applies but is itself 0, so VIS_Level is
  // absent.
  const std::set<std::string_view> expected = {
      "TxStopBitsAsync", "TxClockRateAsync", "RxClockRateAsync", "TxAckStatus",
      "RxAckStatus",     "CTR1_DivisorCTR0", "ModifiedVector",   "IntVectCtrlField",
      "VectIncludeStat", "RxBreakLatch",     "RxBreakCmd",       "RxFIFO_FillLevel",
      "AllSent",         "TxFIFO_FillLevel", "SepAdd8BitBus"};
  EXPECT_EQ(Applying(ResetValues(), LevelSelections{}), expected);
}

TEST(Rules, ModeCombinations) {
  // A case states both sides of a mode change: fields that must apply and fields that must not. A
  // field in neither list is not checked, so a new dependency needs its own entry.
  struct Case {
    std::string_view what;
    Settings settings;
    std::vector<std::string_view> apply;
    std::vector<std::string_view> notApply;
  };
  // The cases come in near pairs that differ in one condition. With TxMode 0110 and
  // TxPreambleEnHDLC set, the preamble fields apply; with TxMode 1000 and the same bit set they do
  // not, since each branch of their rule also asks for its own mode.
  const Case cases[] = {
      {"TxMode 0001 has no name and counts as not in any list",
       {{"TxMode", 0b0001}},
       {"TxCRC_Polynomial", "TxCRC_PresetVal", "TxCRC_Enable", "TxCRC_On_EOF_EOM"},
       {"AllSent", "TxStopBitsAsync", "TxStopBitsIso"}},
      {"RxMode ExternalSync",
       {{"RxMode", 0b0001}},
       {"RxCRC_Polynomial", "RxCRC_PresetVal", "RxCRC_Enable", "RxCV_EOF_Latch", "RxCV_EOF_Cmd"},
       {"RxBreakLatch", "RxBreakCmd", "RxClockRateAsync"}},
      {"RxMode HDLC with TxMode Asynchronous",
       {{"RxMode", 0b0110}, {"TxMode", 0b0000}},
       {"RxCRC_Polynomial", "RxCRC_Enable", "RxAbortLatch", "RxAbortCmd", "ShortFrame", "AllSent",
        "TxStopBitsAsync"},
       {"RxBreakLatch", "RxBreakCmd", "CV_Pol", "TxCRC_Polynomial", "RxLogContEnable"}},
      {"RxMode Asynchronous keeps the break fields, not the abort fields",
       {},
       {"RxBreakLatch", "RxBreakCmd"},
       {"RxAbortLatch", "RxAbortCmd"}},
      {"HDLC with normal flag idle",
       {{"TxMode", 0b0110}, {"TxIdleLineCond", 0b000}},
       {"SharZeroFlagHDLC", "TxUnderCondHDLC", "HDLC_TxLast"},
       {"TxPreambleLength", "AllSent"}},
      {"HDLC with another idle condition",
       {{"TxMode", 0b0110}, {"TxIdleLineCond", 0b011}},
       {"TxUnderCondHDLC"},
       {"SharZeroFlagHDLC"}},
      {"HDLC receiver with extended address and control",
       {{"RxMode", 0b0110}, {"RxAddSearchMode", 0b11}},
       {"RxLogContEnable", "Rx16BitControl", "RxAddSearchMode", "RxAddress8"},
       {"RxAddress16"}},
      {"HDLC receiver with one-byte address and control",
       {{"RxMode", 0b0110}, {"RxAddSearchMode", 0b10}},
       {"Rx16BitControl"},
       {"RxLogContEnable"}},
      {"shaved stop bits", {{"TxStopBitsAsync", 0b10}}, {"TxShavedBitLengt"}, {}},
      {"shaved stop bits need asynchronous mode",
       {{"TxStopBitsAsync", 0b11}, {"TxMode", 0b0010}},
       {"TxStopBitsIso"},
       {"TxShavedBitLengt", "TxStopBitsAsync"}},
      {"preamble in HDLC",
       {{"TxMode", 0b0110}, {"TxPreambleEnHDLC", 1}},
       {"TxPreambleLength", "TxPreamblPattern", "TxPreambleSentLt", "TxPreambleSentCd"},
       {}},
      {"preamble enable set in a mode without preamble",
       {{"TxMode", 0b1000}, {"TxPreambleEnHDLC", 1}},
       {"AddressDataBit9"},
       {"TxPreambleLength", "TxPreamblPattern", "TxPreambleSentLt", "TxPreambleSentCd"}},
      {"preamble mode without enable",
       {{"TxMode", 0b0111}},
       {"TxPreambleEnTrBi", "TxBisyncSYN0"},
       {"TxPreambleLength", "TxPreambleSentCd"}},
      {"DPLL in NRZ",
       {{"DPLL_Mode", 0b01}},
       {"DPLL_SyncStat", "DPLL_ClkSource", "DPLL_Divisor", "DPLL_SyncIE", "DPLL_LatchCmd"},
       {"ClksMissLatch", "ClkMissLatchCmd", "AcceptCodeViol"}},
      {"DPLL in biphase",
       {{"DPLL_Mode", 0b11}},
       {"ClksMissLatch", "ClkMissLatchCmd", "AcceptCodeViol", "DPLL_AdjSyncEdge"},
       {}},
      {"a receive count limit",
       {{"RxCountLimit", 0x8000}},
       {"RCC_FIFO_Overflw", "RCC_FIFO_Valid", "RCC_FIFO_Clear", "RCC_OverStat", "RCC_OverCmd"},
       {}},
      {"pins, divisor, vectors, parity and bus",
       {{"TxACK_PinControl", 0b01},
        {"RxACK_PinControl", 0b11},
        {"CTR1_DivisorSel", 1},
        {"IntVectControl", 1},
        {"RxParity", 1},
        {"TxParity", 1},
        {"BusWidth", 1},
        {"AccessSize", 1}},
       {"CTR1_DivisorDPLL", "RxParitySense", "TxParitySense", "AccessByteOn"},
       {"TxAckStatus", "RxAckStatus", "CTR1_DivisorCTR0", "ModifiedVector", "IntVectCtrlField",
        "VectIncludeStat", "SepAdd8BitBus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    // The words are built afresh for each case, so no setting carries over to the next. The empty
    // braces below stand for the default level selections.
    const RegisterValues words = With(c.settings);
    for (std::string_view name : c.apply)
      EXPECT_TRUE(IsAccessible(FieldNamed(name), words, {})) << name;
    for (std::string_view name : c.notApply) {
      EXPECT_FALSE(IsAccessible(FieldNamed(name), words, {})) << name;
    }
  }
}

// Each transmit mode selects its own alternative of CMR bits 15..14.
TEST(Rules, OneAlternativeOfSharedBitsPerTransmitMode) {
  // These fields overlay the same two bits, so if two were accessible at once, an edit through one
  // would also change the other.
  const std::vector<std::string_view> alternatives = {"TxStopBitsAsync", "TxStopBitsACV",
                                                      "TxUnderIdleBi",   "TxUnderCondHDLC",
                                                      "TxUnderCondTrBi", "TxUnderCondLoop"};
  // An empty name equals none of the alternatives, so for modes 0100 and 0001 all six must be
  // inaccessible.
  const std::pair<std::uint16_t, std::string_view> cases[] = {
      {0b0000, "TxStopBitsAsync"},
      {0b0011, "TxStopBitsACV"},
      {0b0101, "TxUnderIdleBi"},
      {0b0110, "TxUnderCondHDLC"},
      {0b0111, "TxUnderCondTrBi"},
      {0b1110, "TxUnderCondLoop"},
      {0b0100, ""},
      {0b0001, ""},
  };
  for (const auto& [mode, expected] : cases) {
    const RegisterValues words = With({{"TxMode", mode}});
    for (std::string_view name : alternatives) {
      // Comparing the two truth values checks both directions at once: the expected field applies,
      // and the other five do not.
      EXPECT_EQ(IsAccessible(FieldNamed(name), words, {}), name == expected) << mode << " " << name;
    }
  }
}

TEST(Rules, LevelSelections) {
  const std::string_view rx[] = {"RxFIFO_FillLevel", "RxFIFO_IntLevel", "RxFIFO_DMA_Level"};
  const std::string_view tx[] = {"TxFIFO_FillLevel", "TxFIFO_IntLevel", "TxFIFO_DMA_Level"};
  for (std::uint16_t level = 1; level <= 4; ++level) {
    // The transmit level runs against the receive level: 1, 2, 3, 4 pair with 3, 2, 1, 4. A rule
    // reading the wrong one of the two would fail at levels 1 and 3, and at 4 none of the six
    // fields may apply.
    const LevelSelections levels{level, static_cast<std::uint16_t>(4 - level % 4)};
    // A relevance rule of this kind reads no register word.
    RegisterValues words;
    // An arbitrary pattern here and the reset values below must give the same answer, which shows
    // that the words play no part.
    words.fill(0xA5A5);
    for (int i = 0; i < 3; ++i) {
      // The arrays count from 0 and the levels from 1, hence i + 1.
      EXPECT_EQ(IsAccessible(FieldNamed(rx[i]), words, levels), levels.rx == i + 1) << level;
      EXPECT_EQ(IsAccessible(FieldNamed(tx[i]), words, levels), levels.tx == i + 1) << level;
      EXPECT_EQ(IsAccessible(FieldNamed(rx[i]), ResetValues(), levels), levels.rx == i + 1)
          << level;
    }
  }
}

// IsAccessible works the rules out ahead into tests of another shape: on
// any words and level selections it says what each rule as written says.
TEST(Rules, AccessibilityIsTheRuleAsWritten) {
  // The fixed seed gives the same number sequence on each run, so a failing trial can be repeated.
  std::mt19937 random(20261222);
  // Only 1, 2 and 3 are named by a rule. The other values must select nothing, and 31 and 32 sit
  // on either side of the last level that is read as itself.
  const std::uint16_t levelChoices[] = {0, 1, 2, 3, 4, 31, 32, 0xFFFF};
  for (int trial = 0; trial < 4000; ++trial) {
    // Each trial starts over from the reset values. The loop counts down to 0 inclusive, so it
    // writes one to eight words, some perhaps to the same register.
    RegisterValues words = ResetValues();
    // Mostly few words changed, so that the modes the rules test vary one at a time.
    for (int n = static_cast<int>(random() % 8); n >= 0; --n)
      words[random() % kRegisterCount] = static_cast<std::uint16_t>(random());
    const LevelSelections levels{levelChoices[random() % 8], levelChoices[random() % 8]};
    for (const Field& field : AllFields()) {
      // The reference answer: a field without a rule is accessible, and any other follows
      // RuleHolds, which evaluates the rule directly. A change to how IsAccessible prepares its
      // tests must keep the two equal.
      const bool asWritten =
          field.relevanceRule == nullptr || RuleHolds(*field.relevanceRule, words, levels);
      ASSERT_EQ(IsAccessible(field, words, levels), asWritten)
          << field.name << " " << DescribeRule(*field.relevanceRule) << " levels " << levels.rx
          << "," << levels.tx;
    }
  }
}

// The accessibility of a register's writable fields at once, from tables
// filled by the first state to reach an entry, is each field's own on every
// state, whichever states filled the entries. Mostly few words change from
// one state to the next, so that entries are reached again by states that
// differ in bits the rules do not read.
TEST(Rules, WholeRegisterAccessibilityIsEachFieldsOwn) {
  const WritableFields& writable = Writable();
  const FieldAccess& access = WritableFieldAccess();
  // Fixes the numbering that the sets below rely on: bit n stands for the n-th field of the
  // register in catalogue order, with RO fields skipped and not counted.
  for (const Register& reg : Registers()) {
    int n = 0;
    for (const Field& field : reg.fields) {
      if (field.access == Access::RO) continue;
      // The bound is asserted before field(reg.index, n) is asked for, so a count that is too
      // small ends the test instead of reading past the fields.
      ASSERT_LT(n, writable.count(reg.index));
      // Addresses are compared, so the entry must be the catalogue's own field and not an equal
      // copy.
      ASSERT_EQ(&writable.field(reg.index, n), &field);
      EXPECT_EQ(writable.bitsOf(reg.index, std::uint64_t{1} << n), field.mask);
      ++n;
    }
    // The loop would not notice surplus entries at the end; the equal count rules them out.
    EXPECT_EQ(writable.count(reg.index), n);
  }
  std::mt19937 random(20261220);
  RegisterValues words = ResetValues();
  // The words carry over from one trial to the next, unlike in the test above. That is what leads
  // later states back to table entries filled by earlier ones.
  for (int trial = 0; trial < 6000; ++trial) {
    // Every 500th trial, the first included, replaces all words, so the run covers twelve separate
    // neighbourhoods of states.
    if (trial % 500 == 0) {
      for (std::uint16_t& word : words) word = static_cast<std::uint16_t>(random());
    }
    // Between one and three words are written, as the count runs down to 0 inclusive.
    for (int n = static_cast<int>(random() % 3); n >= 0; --n)
      words[random() % kRegisterCount] = static_cast<std::uint16_t>(random());
    // Levels 0..40 and beyond: the rules read a level up to 31 as itself.
    const auto level = [&] {
      // One draw in eight gives any 16-bit level, the rest 0 to 40. The small range goes past 31
      // on purpose: 33 to 35 would pass for 1 to 3 if only the low five bits were kept.
      return static_cast<std::uint16_t>(random() % 8 == 0 ? random() : random() % 41);
    };
    const LevelSelections levels{level(), level()};
    const int changed = static_cast<int>(random() % kRegisterCount);
    // A second state that differs from the first in at most one register, used below to test what
    // readers promises.
    RegisterValues other = words;
    other[changed] = static_cast<std::uint16_t>(random());
    // Both the argument and the result are sets of registers, with bit r for register r. The
    // result holds the registers whose accessibility may depend on a changed one: TxMode in CMR
    // decides AllSent in TCSR, so a change of CMR must report TCSR.
    const std::uint32_t readers = access.readers(std::uint32_t{1} << changed);
    for (int r = 0; r < kRegisterCount; ++r) {
      // The expected set is built field by field with IsAccessible, which the test before this one
      // ties to the rules as written.
      std::uint64_t expected = 0;
      for (int n = 0; n < writable.count(r); ++n)
        if (IsAccessible(writable.field(r, n), words, levels)) expected |= std::uint64_t{1} << n;
      ASSERT_EQ(access.accessible(r, words, levels), expected)
          << RegisterAt(r).name << " levels " << levels.rx << "," << levels.tx;
      // The generator yields 32 bits a draw, so two draws fill the 64-bit set. Some of its bits
      // stand for no field of the register, and they must not show up in the result.
      const std::uint64_t among = random() | std::uint64_t{random()} << 32;
      // Limiting the question to some fields may only remove bits from the answer; it must not
      // change the answer for the fields that remain.
      ASSERT_EQ(access.accessible(r, words, levels, among), expected & among);
      // The bits a changed register holds reach only the registers reading it.
      if ((readers >> r & 1) == 0) {
        // A register that is not reported must give the same answer in both states, or a caller
        // that re-evaluates only the readers would keep an outdated one. For a reported register
        // nothing is checked, since its answer may change or stay.
        ASSERT_EQ(access.accessible(r, other, levels), expected)
            << RegisterAt(r).name << " after a change of " << RegisterAt(changed).name;
      }
      const unsigned bits = random() & 0xFFFF;
      // One shared bit is enough for a field to count. As alternatives overlay the same bits, a
      // single bit can bring in several fields.
      std::uint64_t holding = 0;
      for (int n = 0; n < writable.count(r); ++n)
        if ((writable.field(r, n).mask & bits) != 0) holding |= std::uint64_t{1} << n;
      ASSERT_EQ(writable.holding(r, bits), holding);
      // And the bits a random set of its fields holds.
      const std::uint64_t fields = among & ((std::uint64_t{1} << writable.count(r)) - 1);
      unsigned held = 0;
      // The masks are joined with OR, not added, because overlapping fields hold some bits in
      // common.
      for (int n = 0; n < writable.count(r); ++n)
        if ((fields >> n & 1) != 0) held |= writable.field(r, n).mask;
      ASSERT_EQ(writable.bitsOf(r, fields), held) << RegisterAt(r).name;
    }
  }
}

TEST(Rules, ApplyActions) {
  // The selections are written receive level first, then transmit level. Codes 0101, 0110 and 0111
  // select level 1, 2 and 3 on the command's own side: TxCommand 0111 takes {2, 1} to {2, 3}. The
  // other codes listed leave both as they were.
  struct Case {
    std::string_view field;
    std::uint16_t value;
    LevelSelections before;
    LevelSelections after;
  };
  const Case cases[] = {
      {"RxCommand", 0b0101, {3, 2}, {1, 2}}, {"RxCommand", 0b0110, {1, 1}, {2, 1}},
      {"RxCommand", 0b0111, {1, 3}, {3, 3}}, {"RxCommand", 0b0000, {2, 2}, {2, 2}},
      {"RxCommand", 0b0011, {3, 1}, {3, 1}}, {"RxCommand", 0b0100, {2, 1}, {2, 1}},
      {"TxCommand", 0b0101, {2, 3}, {2, 1}}, {"TxCommand", 0b0110, {1, 1}, {1, 2}},
      {"TxCommand", 0b0111, {2, 1}, {2, 3}}, {"TxCommand", 0b1000, {2, 2}, {2, 2}},
      {"TxCommand", 0b0100, {2, 3}, {2, 3}},  // unnamed: a transmit command never moves rx
      {"TxMode", 0b0110, {2, 3}, {2, 3}},     // no action
  };
  for (const Case& c : cases) {
    // RunApplyAction changes the selections in place, so it works on a copy of the case's starting
    // values.
    LevelSelections levels = c.before;
    RunApplyAction(FieldNamed(c.field), c.value, levels);
    EXPECT_EQ(levels, c.after) << c.field << " " << c.value;
  }
  // The later of two selections wins.
  LevelSelections levels;
  // Each command overwrites the level and nothing is accumulated: 0111 sets 3, then 0101 sets 1.
  RunApplyAction(FieldNamed("TxCommand"), 0b0111, levels);
  RunApplyAction(FieldNamed("TxCommand"), 0b0101, levels);
  EXPECT_EQ(levels.tx, 1);
}

// A rule tests only the fields it names, not whether they apply themselves.
TEST(Rules, VisLevelFollowsVectIncludeStatEvenWhenThatIsNotAccessible) {
  // IntVectControl = 1 is not Enabled, so VectIncludeStat itself does not apply, yet its bit is
  // set. VIS_Level tests that bit alone and therefore applies.
  const RegisterValues words = With({{"IntVectControl", 1}, {"VectIncludeStat", 1}});
  EXPECT_FALSE(IsAccessible(FieldNamed("VectIncludeStat"), words, {}));
  EXPECT_TRUE(IsAccessible(FieldNamed("VIS_Level"), words, {}));
  // With the bit back at its reset value of 0, VIS_Level no longer applies, so the result above
  // came from VectIncludeStat and not from IntVectControl.
  EXPECT_FALSE(IsAccessible(FieldNamed("VIS_Level"), With({{"IntVectControl", 1}}), {}));
}

TEST(Rules, BcrZeroNeverApplies) {
  RegisterValues ones;
  ones.fill(0xFFFF);
  // All zeros, the reset values and all ones, each with the three levels that rules name, so a
  // condition slipped into this rule would probably be met by one of them.
  for (const RegisterValues& words : {RegisterValues{}, ResetValues(), ones}) {
    for (std::uint16_t level = 1; level <= 3; ++level) {
      EXPECT_FALSE(IsAccessible(FieldNamed("BCR_Zero"), words, {level, level}));
    }
  }
}

// A rule sees the words it is given, not the device's live words.
TEST(Rules, SeeTheGivenWordsRatherThanTheLiveOnes) {
  Device device;
  device.FillValueStore(ResetValues());
  // Both modes are HDLC here while the device stays Asynchronous, so the two chosen fields give
  // opposite answers for the two sets of words.
  const RegisterValues other = With({{"TxMode", 0b0110}, {"RxMode", 0b0110}});
  const Field& stopBits = FieldNamed("TxStopBitsAsync");
  const Field& abort = FieldNamed("RxAbortLatch");
  EXPECT_TRUE(device.IsAccessible(stopBits));
  EXPECT_FALSE(device.IsAccessible(abort));
  EXPECT_FALSE(IsAccessible(stopBits, other, device.levels));
  EXPECT_TRUE(IsAccessible(abort, other, device.levels));
  // The live state is untouched and still decides the device's own view.
  EXPECT_TRUE(device.IsAccessible(stopBits));
  // Once the same words become the live ones, the device's answer changes to match them.
  device.FillValueStore(other);
  EXPECT_FALSE(device.IsAccessible(stopBits));
  // Level selections come from the caller too.
  EXPECT_FALSE(IsAccessible(FieldNamed("RxFIFO_IntLevel"), other, device.levels));
  // The words are the same as in the check above; only the receive level goes from the device's 1
  // to 2, and that alone makes the field apply.
  EXPECT_TRUE(IsAccessible(FieldNamed("RxFIFO_IntLevel"), other, {2, 1}));
}

TEST(Rules, DescriptionsOfEachShape) {
  EXPECT_EQ(DescribeRule(*FieldNamed("RCC_FIFO_Overflw").relevanceRule), "RxCountLimit != 0");
  EXPECT_EQ(DescribeRule(*FieldNamed("ClksMissLatch").relevanceRule),
            "DPLL_Mode not in {Disabled, NRZ_NRZI}");
  EXPECT_EQ(DescribeRule(*FieldNamed("TxFIFO_DMA_Level").relevanceRule), "txLevelSelect = 3");
  // A rule obtained directly, without a field, is described in the same way as the one BCR_Zero
  // carries in the table.
  EXPECT_EQ(DescribeRule(Never()), "never");
}

}  // namespace
}  // namespace rvx
