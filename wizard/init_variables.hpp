// The 21 initialization variables of the Function editor: their fixed
// descriptions (name, choices, explanation line) and their runtime values.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rvx {

inline constexpr int kInitVariableCount = 21;
// A variable's value when nothing has been chosen.
inline constexpr std::uint32_t kUndefined = 0xFFFFFFFF;
// Width of a variable's value text in the Initialization window.
inline constexpr int kVariableTextWidth = 14;

// The variables, in display order: row i of the Initialization window is the
// variable whose underlying value is i.
enum class InitVar : int {
  Configuration,
  Interface8,
  Interface16,
  Processor,
  IntAckPin,
  Protocol,
  ModemControl,
  BaudRate,
  ExtClockRate,
  ExtClockPin,
  ThisBaudRateFor,
  UseDPLL,
  DPLL_X,
  Async_X,
  CTR_X,
  BRG_X,
  TxMethod,
  StatusIntEnable,
  RxMethod,
  TSA,
  Enables,
};

// A variable's row in the window and the table, and the variable of a row.
constexpr int RowOf(InitVar variable) {
  return static_cast<int>(variable);
}
constexpr InitVar VariableAt(int row) {
  return static_cast<InitVar>(row);
}

class Dialogue;
// A variable's implementation routine: a straight dialogue, which abandons the
// implementation by throwing Abandoned (an ask ended with Esc does so).
using VariableRoutine = void (*)(Dialogue& dialogue);

struct InitVariableInfo {
  InitVar variable;       // the row's variable (the table is in their order)
  std::string_view name;  // at most 15 characters
  // For a choice variable the value is the index of the chosen name; a numeric
  // variable's names are example numbers and end with the "< Your Value >" entry.
  std::span<const std::string_view> choices;
  bool numeric;
  std::string_view explanation;
  // Null for a variable that only holds a value another routine asks for.
  VariableRoutine routine;
  std::uint16_t choiceCount() const { return static_cast<std::uint16_t>(choices.size()); }
};

// The variables in display order, indexed by row.
std::span<const InitVariableInfo, kInitVariableCount> InitVariableTable();
const InitVariableInfo& InfoOf(InitVar variable);

// The index of a variable's choice by its name; routines and tests name only
// choices that exist (anything else is a logic_error).
std::uint32_t ChoiceNamed(InitVar variable, std::string_view choice);

struct InitVariable {
  std::uint32_t value = kUndefined;
  std::string text = std::string(kVariableTextWidth, ' ');  // shown value, 14 characters
};

// The text a value shows: "Undefined", the number for a numeric variable, or
// the chosen name, left-aligned in 14 characters.
std::string VariableText(const InitVariableInfo& info, std::uint32_t value);

// The runtime values of all variables.
class InitVariables {
 public:
  InitVariable& operator[](InitVar variable) {
    return m_values[static_cast<std::size_t>(RowOf(variable))];
  }
  const InitVariable& operator[](InitVar variable) const {
    return m_values[static_cast<std::size_t>(RowOf(variable))];
  }
  // Stores the variable's value and the text that shows it.
  void set(InitVar variable, std::uint32_t value);
  // Every variable Undefined, its text showing so.
  void resetAll();

 private:
  std::array<InitVariable, kInitVariableCount> m_values{};
};

}  // namespace rvx
