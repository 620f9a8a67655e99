// Dialogue steps with fields and values named as the catalogue names them, and
// variables' choices named as their pick lists do, so that a routine reads as
// its dialogue: SetNamed(d, "TxMode", "HDLC", "Set mode for the Transmitter").
// A variable's value is always compared by the name of its choice.
#pragma once

#include <cstdint>
#include <string_view>

#include "wizard/dialogue.hpp"
#include "wizard/init_variables.hpp"

namespace rvx {

inline void SetNamed(Dialogue& d, std::string_view field, std::string_view value,
                     std::string_view note) {
  const Field& f = RoutineField(field);
  d.stepSetField(f, NamedCode(f, value), note);
}

inline void SetNamedShown(Dialogue& d, std::string_view field, std::string_view value) {
  const Field& f = RoutineField(field);
  d.setFieldShown(f, NamedCode(f, value));
}

// Lets the user choose the field's value; Esc abandons.
inline void Ask(Dialogue& d, std::string_view field, std::string_view note) {
  d.stepAskField(RoutineField(field), note);
}

// Whether the field's live value is the named one.
inline bool FieldIs(const Dialogue& d, std::string_view field, std::string_view value) {
  const Field& f = RoutineField(field);
  return d.fieldValue(f) == NamedCode(f, value);
}

// Whether the variable holds the named choice (never while it is Undefined).
inline bool VariableIs(const Dialogue& d, InitVar variable, std::string_view choice) {
  return d.value(variable) == ChoiceNamed(variable, choice);
}
inline bool VariableUndefined(const Dialogue& d, InitVar variable) {
  return d.value(variable) == kUndefined;
}

inline void SetVariableNamed(Dialogue& d, InitVar variable, std::string_view choice,
                             std::string_view note) {
  d.stepSetVariable(variable, ChoiceNamed(variable, choice), note);
}
inline void SetVariableNamedShown(Dialogue& d, InitVar variable, std::string_view choice) {
  d.setVariableShown(variable, ChoiceNamed(variable, choice));
}

}  // namespace rvx
