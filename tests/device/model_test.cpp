#include "device/model.hpp"

#include <gtest/gtest.h>

#include <random>

namespace rvx {
namespace {

TEST(ResetValues, ComputedFromFieldsInListOrder) {
  RegisterValues expected{};
  expected[4] = 0xFFFF;   // TMDR: TestDataBits
  expected[16] = 0x0100;  // RCSR: ShortFrame and CV_Pol on bit 8
  expected[24] = 0x0001;  // TCSR: TxBuffer
  // TICR stays 0: TxFIFO_IntLevel and TxFIFO_DMA_Level (0) follow TxFIFO_FillLevel (32).
  EXPECT_EQ(ComputeResetValues(), expected);
  EXPECT_EQ(ResetValues(), expected);
}

TEST(ResetValues, CommandFieldsReturnToNullCommand) {
  RegisterValues values;
  values.fill(0xFFFF);
  ResetCommandFields(values);
  EXPECT_EQ(values[0], 0x07FF);       // CCAR: ChannelCommand 15..11
  EXPECT_EQ(values[10], 0xFF3F);      // ICR: IE_Command 7..6
  EXPECT_EQ(values[4], 0xFFFF);       // TMDR has no command field
  EXPECT_EQ(values[24] & 0xF000, 0);  // TCSR: TxCommand
  for (const Field& f : AllFields()) {
    if (f.access == Access::WOC) {
      EXPECT_EQ(ExtractField(f, values[f.registerIndex]), 0) << f.name;
    }
  }

  // Any other bits stay as they were: the same as writing each command
  // field's NullCommand into its bits, one field after the other.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    for (auto& word : values) word = static_cast<std::uint16_t>(random());
    RegisterValues expected = values;
    for (const Field& f : AllFields()) {
      if (f.hasNullCommand()) {
        expected[f.registerIndex] = InsertField(f, f.nullCommand(), expected[f.registerIndex]);
      }
    }
    const CommandFieldMasks& masks = CommandFieldsMasks();
    for (int r = 0; r < kRegisterCount; ++r)
      EXPECT_EQ(masks.reset(r, values[r]), expected[r]) << r;
    ResetCommandFields(values);
    EXPECT_EQ(values, expected);
  }
}

TEST(RegisterValues, DifferingRegistersNamesEachWordThatDiffers) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 2000; ++trial) {
    RegisterValues a{};
    for (std::uint16_t& word : a) word = static_cast<std::uint16_t>(random());
    RegisterValues b = a;
    for (int n = static_cast<int>(random() % 6); n > 0; --n) {
      // One bit, or one of the bytes: a difference anywhere in a word counts.
      b[random() % kRegisterCount] ^= static_cast<std::uint16_t>(
          trial % 2 ? 1u << (random() % 16) : 0xFFu << 8 * (random() % 2));
    }
    std::uint32_t expected = 0;
    for (int r = 0; r < kRegisterCount; ++r)
      if (a[r] != b[r]) expected |= std::uint32_t{1} << r;
    ASSERT_EQ(DifferingRegisters(a, b), expected) << trial;
    ASSERT_EQ(DifferingRegisters(b, a), expected) << trial;
  }
}

TEST(Lookups, FindByName) {
  EXPECT_EQ(FindRegister("CCAR"), 0);
  EXPECT_EQ(FindRegister("BCR"), 30);
  EXPECT_EQ(FindRegister("XYZ"), std::nullopt);
  EXPECT_EQ(FindRegister("TxMode"), std::nullopt);
  // Exact spelling only; a NUL character does not drop out of a name.
  EXPECT_EQ(FindRegister("cmr"), std::nullopt);
  EXPECT_EQ(FindRegister(""), std::nullopt);
  EXPECT_EQ(FindRegister(std::string_view("\0CMR", 4)), std::nullopt);
  EXPECT_EQ(FindRegister(std::string_view("CMR\0", 4)), std::nullopt);
  EXPECT_EQ(RegisterWithNameKey(0), -1);
  EXPECT_EQ(RegisterWithNameKey(RegisterNameKey("TC1R")), 29);
  ASSERT_NE(FindField("TxMode"), nullptr);
  EXPECT_EQ(FindField("TxMode")->registerIndex, 1);
  EXPECT_EQ(FindField("CMR"), nullptr);
  EXPECT_EQ(FindField(""), nullptr);
}

TEST(ValueStore, StartsBlank) {
  Device device;
  EXPECT_EQ(device.words, RegisterValues{});
  EXPECT_EQ(device.registerText[0], "    ");
  ASSERT_EQ(device.fields.size(), static_cast<std::size_t>(kFieldCount));
  for (const FieldState& s : device.fields) {
    EXPECT_EQ(s.editValue, 0);
    EXPECT_EQ(s.text, std::string(16, ' '));
    EXPECT_EQ(s.accessState, AccessState::NotShown);
  }
  EXPECT_EQ(device.levels, LevelSelections{});
}

TEST(ValueStore, FillTakesEveryWord) {
  Device device;
  RegisterValues values = ResetValues();
  values[1] = 0x0601;  // CMR: TxMode HDLC, RxMode ExternalSync
  device.FillValueStore(values);
  EXPECT_EQ(device.words, values);
  EXPECT_EQ(device.registerText[1], "0601");
  EXPECT_EQ(device.registerText[4], "FFFF");
  const Field& txMode = *FindField("TxMode");
  EXPECT_EQ(device.state(txMode).editValue, 6);
  EXPECT_EQ(device.state(txMode).text, "0110");
  EXPECT_EQ(device.state(*FindField("TestDataBits")).text, "1111111111111111");
  EXPECT_EQ(device.state(*FindField("ShortFrame")).text, "1");
  EXPECT_EQ(device.FieldValue(*FindField("RxMode")), 1);

  // Filling again with the same words changes nothing but the access states.
  for (FieldState& s : device.fields) s.accessState = AccessState::Accessible;
  const auto before = device.fields;
  device.FillValueStore(values);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(device.fields[i].editValue, before[i].editValue);
    EXPECT_EQ(device.fields[i].text, before[i].text);
    EXPECT_EQ(device.fields[i].accessState, AccessState::NotShown);
  }
}

TEST(ValueStore, PrepareResetsEverything) {
  Device device;
  device.FillValueStore(ResetValues());
  device.levels = {3, 2};
  device.PrepareEditingRecords();
  EXPECT_EQ(device.words, RegisterValues{});
  EXPECT_EQ(device.registerText[4], "    ");
  EXPECT_EQ(device.fields[0].text, std::string(16, ' '));
  EXPECT_EQ(device.levels, LevelSelections{});
  device.levels = {2, 3};
  device.ResetDeviceState();
  EXPECT_EQ(device.levels, LevelSelections{});
}

}  // namespace
}  // namespace rvx
