// Dialogue steps with fields and values named as the catalogue names them, so
// that a routine reads as its dialogue: SetNamed(d, "TxMode", "HDLC", "Set mode
// for the Transmitter").
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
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

// True when the user abandoned the question with Esc.
inline bool AskAborted(Dialogue& d, std::string_view field, std::string_view note) {
  return d.stepAskField(RoutineField(field), note) == StepEnd::Abort;
}
inline bool AskVariableAborted(Dialogue& d, int variable, std::string_view note) {
  return d.stepAskVariable(variable, note) == StepEnd::Abort;
}

// Whether the field's live value is the named one.
inline bool FieldIs(const Dialogue& d, std::string_view field, std::string_view value) {
  const Field& f = RoutineField(field);
  return d.fieldValue(f) == NamedCode(f, value);
}

// The index of a variable's choice by its name; the routines name only
// choices that exist.
inline std::uint32_t ChoiceNamed(int variable, std::string_view choice) {
  const InitVariableInfo& info = InitVariableTable()[static_cast<std::size_t>(variable)];
  for (std::size_t i = 0; i < info.choices.size(); ++i) {
    if (info.choices[i] == choice) return static_cast<std::uint32_t>(i);
  }
  throw std::logic_error(std::string(info.name) + " has no choice " + std::string(choice));
}

// Whether the variable holds the named choice (never while it is Undefined).
inline bool VariableIs(const Dialogue& d, int variable, std::string_view choice) {
  return d.value(variable) == ChoiceNamed(variable, choice);
}
inline bool VariableUndefined(const Dialogue& d, int variable) {
  return d.value(variable) == kUndefined;
}

inline void SetVariableNamed(Dialogue& d, int variable, std::string_view choice,
                             std::string_view note) {
  d.stepSetVariable(variable, ChoiceNamed(variable, choice), note);
}

}  // namespace rvx
