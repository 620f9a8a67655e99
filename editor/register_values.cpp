#include "editor/register_values.hpp"

#include <string>

namespace rvx {
namespace {

// A field's display text follows its edit value; reports whether it changed.
bool syncFieldText(Device& device, const Field& field, ChangeSet& changes) {
  FieldState& state = device.state(field);
  std::string text = ToBinaryText(state.editValue, field.width);
  if (state.text == text) return false;
  state.text = std::move(text);
  changes.fields.set(field.id);
  return true;
}

// A register's display text follows its live word.
void syncRegisterText(Device& device, int index, ChangeSet& changes) {
  std::string text = ToHexText(device.words[index], 4);
  if (device.registerText[index] == text) return;
  device.registerText[index] = std::move(text);
  changes.registers.set(static_cast<std::size_t>(index));
}

// Evaluates one field's rule against the live state and records the outcome.
void updateAccessibility(Device& device, const Field& field, ChangeSet& changes) {
  FieldState& state = device.state(field);
  const AccessState now =
      device.IsAccessible(field) ? AccessState::Accessible : AccessState::NotAccessible;
  if (state.accessState == now) return;
  state.accessState = now;
  changes.fields.set(field.id);
}

void updateAllAccessibility(Device& device, ChangeSet& changes) {
  for (const Field& field : AllFields()) updateAccessibility(device, field, changes);
}

// Every field of the register except the read-only ones takes its value from
// the register's word, so fields that share bits with a changed one follow it,
// also those that do not apply now (they may apply after the change).
void followRegisterWord(Device& device, int index) {
  for (const Field& field : RegisterAt(index).fields) {
    if (field.access != Access::RO)
      device.state(field).editValue = ExtractField(field, device.words[index]);
  }
}

// A typed register value may set a field unless the field is read-only, has
// no access type, or did not apply when last evaluated.
bool mayChange(const Device& device, const Field& field) {
  if (field.access == Access::RO || field.access == Access::None) return false;
  return device.state(field).accessState != AccessState::NotAccessible;
}

void syncRegister(Device& device, int index, ChangeSet& changes) {
  syncRegisterText(device, index, changes);
  for (const Field& field : RegisterAt(index).fields) syncFieldText(device, field, changes);
}

}  // namespace

ChangeSet ChangeField(Device& device, const Field& field, std::uint16_t value) {
  ChangeSet changes;
  FieldState& state = device.state(field);
  if (value == state.editValue) return changes;
  state.editValue = value;
  changes.assigned.set(field.id);
  // The field itself always counts as changed: its value and name are new even
  // when its text already holds the digits that were typed.
  changes.fields.set(field.id);
  const int index = field.registerIndex;
  const std::uint16_t before = device.words[index];
  device.words[index] = InsertField(field, value, before);
  if (device.words[index] != before) changes.registers.set(static_cast<std::size_t>(index));
  followRegisterWord(device, index);
  syncRegister(device, index, changes);
  if (field.hasDependants) updateAllAccessibility(device, changes);
  return changes;
}

ChangeSet ChangeRegister(Device& device, int registerIndex, std::uint16_t value) {
  ChangeSet changes;
  const std::uint16_t before = device.words[registerIndex];
  if (value == before) {
    // Nothing changes, but typed text that disagrees with the word is put right.
    syncRegisterText(device, registerIndex, changes);
    return changes;
  }
  bool affectsAccessibility = false;
  for (const Field& field : RegisterAt(registerIndex).fields) {
    if (!mayChange(device, field)) continue;
    const std::uint16_t bits = ExtractField(field, value);
    FieldState& state = device.state(field);
    if (bits == state.editValue) continue;
    state.editValue = bits;
    changes.assigned.set(field.id);
    changes.fields.set(field.id);
    device.words[registerIndex] = InsertField(field, bits, device.words[registerIndex]);
    affectsAccessibility = affectsAccessibility || field.hasDependants;
  }
  // Read-only and inaccessible bits, and bits of no field, keep their old values.
  if (changes.assigned.any()) followRegisterWord(device, registerIndex);
  if (device.words[registerIndex] != before)
    changes.registers.set(static_cast<std::size_t>(registerIndex));
  syncRegister(device, registerIndex, changes);
  if (affectsAccessibility) updateAllAccessibility(device, changes);
  return changes;
}

ChangeSet LoadRegisterValues(Device& device, const RegisterValues& values) {
  ChangeSet changes;
  for (int r = 0; r < kRegisterCount; ++r) {
    if (device.words[r] != values[r]) {
      device.words[r] = values[r];
      changes.registers.set(static_cast<std::size_t>(r));
      for (const Field& field : RegisterAt(r).fields)
        device.state(field).editValue = ExtractField(field, values[r]);
    }
    syncRegister(device, r, changes);
  }
  // A rule may read other registers, so every field is evaluated again.
  updateAllAccessibility(device, changes);
  return changes;
}

ChangeSet RefreshAccessibility(Device& device) {
  ChangeSet changes;
  updateAllAccessibility(device, changes);
  return changes;
}

}  // namespace rvx
