// Lookups, reset values and the register value store.
#include "device/model.hpp"

namespace rvx {

std::optional<int> FindRegister(std::string_view name) {
  for (const Register& r : Registers()) {
    if (r.name == name) return r.index;
  }
  return std::nullopt;
}

const Field* FindField(std::string_view name) {
  for (const Field& f : AllFields()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

RegisterValues ComputeResetValues() {
  // Inserted in list order: where fields overlap, the later field's reset value wins.
  RegisterValues values{};
  for (const Field& f : AllFields()) {
    values[f.registerIndex] = InsertField(f, f.resetValue, values[f.registerIndex]);
  }
  return values;
}

const RegisterValues& ResetValues() {
  static const RegisterValues kValues = ComputeResetValues();
  return kValues;
}

namespace {

// For every register: the bits outside its command fields, and the NullCommand
// codes of its command fields in position. Replay puts the command fields back
// after every apply entry, so this is worked out once.
struct CommandFieldReset {
  RegisterValues keep{};
  RegisterValues nullBits{};
};

CommandFieldReset ComputeCommandFieldReset() {
  CommandFieldReset reset;
  reset.keep.fill(0xFFFF);
  for (const Field& f : AllFields()) {
    if (!f.hasNullCommand()) continue;
    // Fields sharing bits are written in list order, the later one winning.
    reset.nullBits[f.registerIndex] =
        InsertField(f, f.nullCommand(), reset.nullBits[f.registerIndex]);
    reset.keep[f.registerIndex] &= static_cast<std::uint16_t>(~f.mask);
  }
  return reset;
}

}  // namespace

void ResetCommandFields(RegisterValues& values) {
  static const CommandFieldReset kReset = ComputeCommandFieldReset();
  for (int r = 0; r < kRegisterCount; ++r) {
    values[r] = static_cast<std::uint16_t>((values[r] & kReset.keep[r]) | kReset.nullBits[r]);
  }
}

Device::Device() {
  PrepareEditingRecords();
}

void Device::PrepareEditingRecords() {
  words.fill(0);
  registerText.fill(std::string(4, ' '));
  fields.assign(kFieldCount, FieldState{0, std::string(16, ' '), AccessState::NotShown});
  levels = LevelSelections{};
}

void Device::FillValueStore(const RegisterValues& values) {
  words = values;
  for (const Register& r : Registers()) {
    registerText[r.index] = ToHexText(values[r.index], 4);
    for (const Field& f : r.fields) {
      FieldState& s = state(f);
      s.editValue = ExtractField(f, values[r.index]);
      s.text = ToBinaryText(s.editValue, f.width);
      s.accessState = AccessState::NotShown;
    }
  }
}

}  // namespace rvx
