// Dialogue steps with fields and values named as the catalogue names them, so
// that a routine reads as its dialogue: SetNamed(d, "TxMode", "HDLC", "Set mode
// for the Transmitter").
#pragma once

#include <string_view>

#include "wizard/dialogue.hpp"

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

}  // namespace rvx
