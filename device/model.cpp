// Lookups, reset values and the register value store.
#include "device/model.hpp"

namespace rvx {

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

// The registers holding command fields: for each, the bits outside them and
// their NullCommand codes in position. Replay puts the command fields back
// after every apply entry, so this is worked out once. Only these few
// registers are touched: a replay has just written single words, and a wide
// read over them would wait for those writes to reach memory.
struct CommandFieldReset {
  struct Word {
    std::uint16_t index;
    std::uint16_t keep;
    std::uint16_t nullBits;
  };
  std::array<Word, kRegisterCount> words{};
  int count = 0;
  // The same for every register.
  CommandFieldMasks masks{};
};

CommandFieldReset ComputeCommandFieldReset() {
  CommandFieldReset reset;
  RegisterValues& keep = reset.masks.keep;
  RegisterValues& nullBits = reset.masks.nullBits;
  keep.fill(0xFFFF);
  for (const Field& f : AllFields()) {
    if (!f.hasNullCommand()) continue;
    // Fields sharing bits are written in list order, the later one winning.
    nullBits[f.registerIndex] = InsertField(f, f.nullCommand(), nullBits[f.registerIndex]);
    keep[f.registerIndex] &= static_cast<std::uint16_t>(~f.mask);
  }
  for (CommandFieldReset::Word& w : reset.words) w = {0, 0xFFFF, 0};
  for (int r = 0; r < kRegisterCount; ++r) {
    if (keep[r] == 0xFFFF) continue;
    reset.words[reset.count++] = {static_cast<std::uint16_t>(r), keep[r], nullBits[r]};
  }
  return reset;
}

const CommandFieldReset& CommandFieldResets() {
  static const CommandFieldReset kReset = ComputeCommandFieldReset();
  return kReset;
}

}  // namespace

void ResetCommandFields(RegisterValues& values) {
  const CommandFieldReset& kReset = CommandFieldResets();
  // Straight through for the few registers there are: the words past the
  // count keep every bit of register 0 and change nothing.
  constexpr int kUnrolled = 8;
  if (kReset.count <= kUnrolled) {
    for (int i = 0; i < kUnrolled; ++i) {
      const CommandFieldReset::Word& w = kReset.words[i];
      values[w.index] = static_cast<std::uint16_t>((values[w.index] & w.keep) | w.nullBits);
    }
    return;
  }
  for (int i = 0; i < kReset.count; ++i) {
    const CommandFieldReset::Word& w = kReset.words[i];
    values[w.index] = static_cast<std::uint16_t>((values[w.index] & w.keep) | w.nullBits);
  }
}

const CommandFieldMasks& CommandFieldsMasks() {
  return CommandFieldResets().masks;
}

Device::Device() {
  PrepareEditingRecords();
}

void Device::PrepareEditingRecords() {
  words.fill(0);
  for (std::string& text : registerText) text.assign(4, ' ');
  // The texts are overwritten where they stand: after the first time no
  // string is made again.
  fields.resize(kFieldCount);
  for (FieldState& s : fields) {
    s.editValue = 0;
    s.text.assign(16, ' ');
    s.accessState = AccessState::NotShown;
  }
  levels = LevelSelections{};
}

void Device::FillValueStore(const RegisterValues& values) {
  words = values;
  for (const Register& r : Registers()) {
    AssignHexText(registerText[r.index], values[r.index], 4);
    for (const Field& f : r.fields) {
      FieldState& s = state(f);
      s.editValue = ExtractField(f, values[r.index]);
      // Within the room the blank text made (16 characters): nothing is allocated.
      AssignBinaryText(s.text, s.editValue, f.width);
      s.accessState = AccessState::NotShown;
    }
  }
}

}  // namespace rvx
