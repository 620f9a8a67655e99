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

void ResetCommandFields(RegisterValues& values) {
  for (const Field& f : AllFields()) {
    if (f.hasNullCommand()) {
      values[f.registerIndex] = InsertField(f, f.nullCommand(), values[f.registerIndex]);
    }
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
