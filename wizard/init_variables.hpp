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

// The variables' positions in the table, by name: var::Protocol is 5.
namespace var {
inline constexpr int Configuration = 0;
inline constexpr int Interface8 = 1;
inline constexpr int Interface16 = 2;
inline constexpr int Processor = 3;
inline constexpr int IntAckPin = 4;
inline constexpr int Protocol = 5;
inline constexpr int ModemControl = 6;
inline constexpr int BaudRate = 7;
inline constexpr int ExtClockRate = 8;
inline constexpr int ExtClockPin = 9;
inline constexpr int ThisBaudRateFor = 10;
inline constexpr int UseDPLL = 11;
inline constexpr int DPLL_X = 12;
inline constexpr int Async_X = 13;
inline constexpr int CTR_X = 14;
inline constexpr int BRG_X = 15;
inline constexpr int TxMethod = 16;
inline constexpr int StatusIntEnable = 17;
inline constexpr int RxMethod = 18;
inline constexpr int TSA = 19;
inline constexpr int Enables = 20;
}  // namespace var

struct InitVariableInfo {
  std::string_view name;  // at most 15 characters
  // For a choice variable the value is the index of the chosen name; a numeric
  // variable's names are example numbers and end with the "< Your Value >" entry.
  std::span<const std::string_view> choices;
  bool numeric;
  std::string_view explanation;
  std::uint16_t choiceCount() const { return static_cast<std::uint16_t>(choices.size()); }
};

// The variables in display order (row i of the Initialization window is variable i).
std::span<const InitVariableInfo, kInitVariableCount> InitVariableTable();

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
  InitVariable& operator[](int index) { return m_values[static_cast<std::size_t>(index)]; }
  const InitVariable& operator[](int index) const {
    return m_values[static_cast<std::size_t>(index)];
  }
  // Stores the variable's value and the text that shows it.
  void set(int index, std::uint32_t value);
  // Every variable Undefined, its text showing so.
  void resetAll();

 private:
  std::array<InitVariable, kInitVariableCount> m_values{};
};

}  // namespace rvx
