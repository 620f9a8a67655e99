/*
 * Translates the names used by routines into the codes and indices the dialogue works with, then
 * passes each step on. Fields go through RoutineField and NamedCode, variables through
 * choiceNamed; nothing is kept between calls.
 */
#include "wizard/routines/steps.hpp"

#include <stdexcept>
#include <string>

#include "wizard/init_variables.hpp"

namespace rvx {

// The value of a choice is its position in the variable's list, so the third choice gives 2 and
// reordering the list changes the values. The variable must be a valid table index.
std::uint32_t choiceNamed(int variable, std::string_view choice) {
  const InitVariableInfo& info = InitVariableTable()[static_cast<std::size_t>(variable)];
  for (std::size_t i = 0; i < info.choices.size(); ++i) {
    if (info.choices[i] == choice) return static_cast<std::uint32_t>(i);
  }
  throw std::logic_error(std::string(info.name) + " has no choice " + std::string(choice));
}

bool fieldIs(Dialogue& dialogue, std::string_view field, std::string_view valueName) {
  const Field& f = RoutineField(field);
  return dialogue.fieldValue(f) == NamedCode(f, valueName);
}

bool variableIs(Dialogue& dialogue, int variable, std::string_view choice) {
  return dialogue.value(variable) == choiceNamed(variable, choice);
}

bool variableUndefined(Dialogue& dialogue, int variable) {
  return dialogue.value(variable) == kUndefined;
}

void setField(Dialogue& dialogue, std::string_view field, std::string_view valueName,
              std::string_view note) {
  const Field& f = RoutineField(field);
  dialogue.stepSetField(f, NamedCode(f, valueName), note);
}

// Reduces the step's result to a bool: StepEnd::Abort gives true, any other end false.
bool askField(Dialogue& dialogue, std::string_view field, std::string_view note) {
  return dialogue.stepAskField(RoutineField(field), note) == StepEnd::Abort;
}

bool askVariable(Dialogue& dialogue, int variable, std::string_view note) {
  return dialogue.stepAskVariable(variable, note) == StepEnd::Abort;
}

// The choice is looked up before the step starts, so an unknown name throws with the variable
// still unchanged.
void setVariable(Dialogue& dialogue, int variable, std::string_view choice, std::string_view note) {
  dialogue.stepSetVariable(variable, choiceNamed(variable, choice), note);
}

}  // namespace rvx
