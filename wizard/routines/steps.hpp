// The dialogue steps in the form the routines use them: fields, values and
// variable choices named as the catalogue and the variable table name them.
#pragma once

#include <cstdint>
#include <string_view>

#include "wizard/dialogue.hpp"
#include "wizard/init_variables.hpp"

namespace rvx {

// A routine's results.
inline constexpr int kDone = 0;
inline constexpr int kAbandoned = 1;

// The index of a variable's choice; the routines name only choices that
// exist (throws std::logic_error otherwise).
std::uint32_t choiceNamed(int variable, std::string_view choice);

// Whether the live value of the field is the named value.
bool fieldIs(Dialogue& dialogue, std::string_view field, std::string_view valueName);
// Whether the variable holds the named choice (never true while Undefined).
bool variableIs(Dialogue& dialogue, int variable, std::string_view choice);
bool variableUndefined(Dialogue& dialogue, int variable);

// stepSetField with the value given by its name.
void setField(Dialogue& dialogue, std::string_view field, std::string_view valueName,
              std::string_view note);
// stepAskField; true when the user left with Esc.
bool askField(Dialogue& dialogue, std::string_view field, std::string_view note);
// stepAskVariable; true when the user left with Esc.
bool askVariable(Dialogue& dialogue, int variable, std::string_view note);
// stepSetVariable with the choice given by its name.
void setVariable(Dialogue& dialogue, int variable, std::string_view choice, std::string_view note);

}  // namespace rvx
