// Helpers shared by tests that name registers, fields and values of the catalogue.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "device/model.hpp"

namespace rvx::testing {

// The field of that name; a misspelt name fails the test at once.
inline const Field& FieldNamed(std::string_view name) {
  const Field* field = FindField(name);
  if (field == nullptr) throw std::invalid_argument("no field " + std::string(name));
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

}  // namespace rvx::testing
