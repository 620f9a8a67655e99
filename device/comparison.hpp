// Two register states compared field by field: a board's dump against what a
// code sequence programs, or any two states against each other.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/model.hpp"

namespace rvx {

// One side of a comparison: the words, the FIFO-level selections they are
// read with, and which registers are known (a dump names only some).
struct RegisterState {
  RegisterValues words = ResetValues();
  LevelSelections levels;
  std::bitset<kRegisterCount> known;
};

enum class CompareScope {
  // Against the programmed state `a`: the RW fields that apply in `a`. WO
  // fields cannot be read back, RO fields are status and WOC fields are
  // commands, so none of them says whether the chip was programmed as meant.
  Programmed,
  // Every field; a field differs when it applies on one side only, or on
  // both with different values.
  Every,
};

struct FieldComparison {
  const Field* field;
  std::uint16_t a;  // right-aligned values
  std::uint16_t b;
  bool accessibleA;
  bool accessibleB;
  bool differs;
};

struct Comparison {
  // The fields compared, in register-table and field-list order.
  std::vector<FieldComparison> compared;
  // Programmed only: fields that apply in `a` but whose bits `b` holds for
  // another FIFO level, so `b` does not show them.
  std::vector<const Field*> notShown;
  // Registers left out because a side does not know them.
  std::bitset<kRegisterCount> unknownInA;
  std::bitset<kRegisterCount> unknownInB;

  std::size_t differing() const;
  bool same() const { return differing() == 0; }
};

Comparison CompareStates(const RegisterState& a, const RegisterState& b, CompareScope scope);

}  // namespace rvx
