// Small helpers shared by the code sequence tests.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx::testing {

inline const Field& FieldNamed(std::string_view name) {
  const Field* field = FindField(name);
  if (field == nullptr) ADD_FAILURE() << "no field " << name;
  return *field;
}

inline int RegisterNamed(std::string_view name) {
  auto index = FindRegister(name);
  if (!index) ADD_FAILURE() << "no register " << name;
  return index.value_or(0);
}

// The named value's code of a field, right-aligned.
inline std::uint16_t Code(const Field& field, std::string_view valueName) {
  for (const NamedValue& v : field.choices)
    if (v.name == valueName) return FromBinaryText(v.code);
  ADD_FAILURE() << field.name << " has no value " << valueName;
  return 0;
}

inline RegisterValues With(RegisterValues values, const Field& field, std::uint16_t value) {
  values[field.registerIndex] = InsertField(field, value, values[field.registerIndex]);
  return values;
}

// The kinds of all entries, head first, as a compact text: R reset, C command, A apply.
inline std::string Shape(const CodeSequence& sequence) {
  std::string shape;
  for (const SequenceEntry& e : sequence)
    shape += e.kind == EntryKind::RESET_VALUES ? 'R' : e.kind == EntryKind::COMMAND ? 'C' : 'A';
  return shape;
}

// The commands of the sequence as "Field=value" texts.
inline std::vector<std::string> Commands(const CodeSequence& sequence) {
  std::vector<std::string> commands;
  for (const SequenceEntry& e : sequence)
    if (e.isCommand())
      commands.push_back(std::string(e.field->name) + "=" + std::to_string(e.value));
  return commands;
}

}  // namespace rvx::testing
