// Register changes on a bare device: what each call changes and reports.
#include "editor/register_values.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "support/catalogue_support.hpp"

namespace rvx {
namespace {

using testing::Code;
using testing::FieldNamed;
using testing::RegisterNamed;
using testing::With;

// A device holding the reset values, every field evaluated.
class RegisterValuesTest : public ::testing::Test {
 protected:
  RegisterValuesTest() { LoadRegisterValues(device, ResetValues()); }

  bool accessible(std::string_view name) {
    return device.state(FieldNamed(name)).accessState == AccessState::Accessible;
  }
  // The names of the fields in `names` that the set reports, or does not.
  static void expectFields(const ChangeSet& changes, std::initializer_list<std::string_view> names,
                           bool reported) {
    for (std::string_view name : names)
      EXPECT_EQ(changes.fields.test(FieldNamed(name).id), reported) << name;
  }

  Device device;
};

TEST_F(RegisterValuesTest, LoadingFillsTextsAndEvaluatesEveryField) {
  Device fresh;
  const ChangeSet changes = LoadRegisterValues(fresh, ResetValues());
  // Every register and field had blank texts and no evaluation before.
  EXPECT_TRUE(changes.registers.all());
  EXPECT_TRUE(changes.fields.all());
  EXPECT_TRUE(changes.assigned.none());
  EXPECT_EQ(fresh.words, ResetValues());
  EXPECT_EQ(fresh.registerText[0], ToHexText(ResetValues()[0], 4));
  // Loading the same values again changes nothing.
  EXPECT_TRUE(LoadRegisterValues(fresh, ResetValues()).empty());

  // Loading HDLC into CMR reports CMR and the fields that changed with it.
  const ChangeSet hdlc = LoadRegisterValues(
      fresh, With(ResetValues(), FieldNamed("TxMode"), Code(FieldNamed("TxMode"), "HDLC")));
  EXPECT_EQ(hdlc.registers.count(), 1u);
  EXPECT_TRUE(hdlc.registers.test(static_cast<std::size_t>(RegisterNamed("CMR"))));
  expectFields(hdlc, {"TxMode", "TxStopBitsAsync", "TxUnderCondHDLC", "HDLC_TxLast"}, true);
  expectFields(hdlc, {"RxMode", "BusWidth", "TimeConst0"}, false);
  expectFields(hdlc, {"AllSent"}, true);  // in TCSR: its state changed
}

TEST_F(RegisterValuesTest, FieldChangeIsCarriedIntoItsRegisterAndSharedBits) {
  const Field& async = FieldNamed("TxStopBitsAsync");  // CMR bits 15..14
  const Field& acv = FieldNamed("TxStopBitsACV");      // the same bits in another mode
  const Field& hdlc = FieldNamed("TxUnderCondHDLC");   // and in a third
  const int cmr = RegisterNamed("CMR");

  const ChangeSet changes = ChangeField(device, async, 2);
  EXPECT_EQ(device.words[cmr], 0x8000);
  EXPECT_EQ(device.registerText[cmr], "8000");
  EXPECT_EQ(device.state(async).text, "10");
  EXPECT_EQ(device.state(acv).editValue, 2);
  EXPECT_EQ(device.state(acv).text, "10");
  EXPECT_EQ(device.state(hdlc).text, "10");
  EXPECT_EQ(changes.registers.count(), 1u);
  EXPECT_TRUE(changes.registers.test(static_cast<std::size_t>(cmr)));
  expectFields(changes, {"TxStopBitsAsync", "TxStopBitsACV", "TxUnderCondHDLC"}, true);
  expectFields(changes, {"TxCRC_OnUnderMon", "AddressDataBit9"}, true);  // bit 15 alone
  expectFields(changes, {"TxMode", "TxClockRateAsync", "TxStopBitsIso", "RxMode"}, false);
  // Only the field that was set is recorded; the others follow it.
  EXPECT_EQ(changes.assigned.count(), 1u);
  EXPECT_TRUE(changes.assigned.test(async.id));
  // TxStopBitsAsync has dependants: with OneShaved, CCR's TxShavedBitLengt applies.
  EXPECT_TRUE(accessible("TxShavedBitLengt"));
  expectFields(changes, {"TxShavedBitLengt"}, true);
  EXPECT_FALSE(changes.registers.test(static_cast<std::size_t>(RegisterNamed("CCR"))));

  // The same value again is no change at all.
  EXPECT_TRUE(ChangeField(device, async, 2).empty());
}

TEST_F(RegisterValuesTest, FieldWithoutDependantsLeavesAccessibilityAlone) {
  // Change TxMode behind the device's back; a field without dependants does not
  // re-evaluate, so the stale states stay until a refresh.
  device.words[RegisterNamed("CMR")] = InsertField(FieldNamed("TxMode"), 6, 0);
  const ChangeSet changes = ChangeField(device, FieldNamed("TxClockRateAsync"), 1);
  EXPECT_TRUE(accessible("TxStopBitsAsync"));
  EXPECT_FALSE(changes.fields.test(FieldNamed("HDLC_TxLast").id));
  const ChangeSet refreshed = RefreshAccessibility(device);
  EXPECT_FALSE(accessible("TxStopBitsAsync"));
  EXPECT_TRUE(accessible("HDLC_TxLast"));
  expectFields(refreshed, {"TxStopBitsAsync", "HDLC_TxLast"}, true);
  EXPECT_TRUE(refreshed.registers.none());
  EXPECT_TRUE(RefreshAccessibility(device).empty());
}

TEST_F(RegisterValuesTest, TxModeHdlcSwapsTheAsynchronousFieldsForTheHdlcOnes) {
  const Field& txMode = FieldNamed("TxMode");
  const std::initializer_list<std::string_view> asyncFields = {"TxStopBitsAsync",
                                                               "TxClockRateAsync", "AllSent"};
  const std::initializer_list<std::string_view> hdlcFields = {"TxUnderCondHDLC", "TxPreambleEnHDLC",
                                                              "HDLC_TxLast", "TxCRC_Polynomial"};
  for (std::string_view name : asyncFields) EXPECT_TRUE(accessible(name)) << name;
  for (std::string_view name : hdlcFields) EXPECT_FALSE(accessible(name)) << name;

  const ChangeSet changes = ChangeField(device, txMode, Code(txMode, "HDLC"));
  for (std::string_view name : asyncFields) EXPECT_FALSE(accessible(name)) << name;
  for (std::string_view name : hdlcFields) EXPECT_TRUE(accessible(name)) << name;
  expectFields(changes, asyncFields, true);
  expectFields(changes, hdlcFields, true);
  expectFields(changes, {"TxMode"}, true);
  // The receiver's asynchronous field stays as it was and is not reported.
  EXPECT_TRUE(accessible("RxClockRateAsync"));
  expectFields(changes, {"RxClockRateAsync", "RxMode", "SharZeroFlagLoop"}, false);
  // Only CMR's word changed; HDLC_TxLast (CCSR) changed state, not value.
  EXPECT_EQ(changes.registers.count(), 1u);
  EXPECT_EQ(device.registerText[RegisterNamed("CMR")], "0600");
  EXPECT_EQ(changes.assigned.count(), 1u);
  EXPECT_TRUE(changes.assigned.test(txMode.id));
}

TEST_F(RegisterValuesTest, RegisterValueKeepsReadOnlyAndInaccessibleBits) {
  const int ccsr = RegisterNamed("CCSR");
  ChangeField(device, FieldNamed("TxMode"), Code(FieldNamed("TxMode"), "HDLC"));
  ASSERT_EQ(device.words[ccsr], 0x0000);
  // 0x101F: DPLL_SyncCmd (bit 12) does not apply, TxAckStatus and RxAckStatus
  // (bits 1, 0) are read-only; only HDLC_TxLast (bits 4..2) takes its bits.
  const ChangeSet changes = ChangeRegister(device, ccsr, 0x101F);
  EXPECT_EQ(device.words[ccsr], 0x001C);
  EXPECT_EQ(device.registerText[ccsr], "001C");
  EXPECT_EQ(device.state(FieldNamed("HDLC_TxLast")).text, "111");
  EXPECT_TRUE(changes.registers.test(static_cast<std::size_t>(ccsr)));
  EXPECT_EQ(changes.assigned.count(), 1u);
  EXPECT_TRUE(changes.assigned.test(FieldNamed("HDLC_TxLast").id));
  expectFields(changes, {"HDLC_TxLast"}, true);
  expectFields(changes, {"TxAckStatus", "RxAckStatus", "DPLL_SyncCmd", "DPLL_SyncStat"}, false);

  // A value that differs only in bits that cannot change sets nothing, but the
  // typed text is put back to the word.
  device.registerText[ccsr] = "101F";
  const ChangeSet none = ChangeRegister(device, ccsr, 0x101F);
  EXPECT_TRUE(none.assigned.none());
  EXPECT_TRUE(none.fields.none());
  EXPECT_EQ(device.words[ccsr], 0x001C);
  EXPECT_EQ(device.registerText[ccsr], "001C");
  EXPECT_TRUE(none.registers.test(static_cast<std::size_t>(ccsr)));
}

TEST_F(RegisterValuesTest, RegisterValueSettingAModeReevaluatesEveryField) {
  const int cmr = RegisterNamed("CMR");
  // TxMode = HDLC (0110) and TxUnderCondHDLC's bits 15..14 = 01 at once; the
  // HDLC field does not apply yet, so its bits keep their old value.
  const ChangeSet changes = ChangeRegister(device, cmr, 0x4600);
  EXPECT_EQ(device.words[cmr], 0x4600);  // TxStopBitsAsync still applied and took them
  EXPECT_TRUE(changes.assigned.test(FieldNamed("TxMode").id));
  EXPECT_TRUE(changes.assigned.test(FieldNamed("TxStopBitsAsync").id));
  EXPECT_FALSE(changes.assigned.test(FieldNamed("TxUnderCondHDLC").id));
  EXPECT_EQ(device.state(FieldNamed("TxUnderCondHDLC")).editValue, 1);
  EXPECT_TRUE(accessible("HDLC_TxLast"));
  expectFields(changes, {"HDLC_TxLast", "TxStopBitsAsync", "TxUnderCondHDLC"}, true);
}

}  // namespace
}  // namespace rvx
