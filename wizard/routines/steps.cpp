#include "wizard/routines/steps.hpp"

#include <stdexcept>
#include <string>

#include "wizard/init_variables.hpp"

namespace rvx::routines {

const Field& fieldNamed(std::string_view name) {
  const Field* field = FindField(name);
  if (field == nullptr) throw std::logic_error("no field " + std::string(name));
  return *field;
}

std::uint16_t codeNamed(const Field& field, std::string_view valueName) {
  const auto code = ValueCode(field, valueName);
  if (!code) {
    throw std::logic_error(std::string(field.name) + " has no value " + std::string(valueName));
  }
  return *code;
}

std::uint32_t choiceNamed(int variable, std::string_view choice) {
  const InitVariableInfo& info = InitVariableTable()[static_cast<std::size_t>(variable)];
  for (std::size_t i = 0; i < info.choices.size(); ++i) {
    if (info.choices[i] == choice) return static_cast<std::uint32_t>(i);
  }
  throw std::logic_error(std::string(info.name) + " has no choice " + std::string(choice));
}

bool fieldIs(Dialogue& dialogue, std::string_view field, std::string_view valueName) {
  const Field& f = fieldNamed(field);
  return dialogue.device().FieldValue(f) == codeNamed(f, valueName);
}

bool variableIs(Dialogue& dialogue, int variable, std::string_view choice) {
  return dialogue.value(variable) == choiceNamed(variable, choice);
}

bool variableUndefined(Dialogue& dialogue, int variable) {
  return dialogue.value(variable) == kUndefined;
}

void setField(Dialogue& dialogue, std::string_view field, std::string_view valueName,
              std::string_view note) {
  const Field& f = fieldNamed(field);
  dialogue.stepSetField(f, codeNamed(f, valueName), note);
}

bool askField(Dialogue& dialogue, std::string_view field, std::string_view note) {
  return dialogue.stepAskField(fieldNamed(field), note) == StepEnd::Abort;
}

bool askVariable(Dialogue& dialogue, int variable, std::string_view note) {
  return dialogue.stepAskVariable(variable, note) == StepEnd::Abort;
}

void setVariable(Dialogue& dialogue, int variable, std::string_view choice, std::string_view note) {
  dialogue.stepSetVariable(variable, choiceNamed(variable, choice), note);
}

}  // namespace rvx::routines
