/*
 * Walks the register table once, sorting fields into compared or not shown; the scope decides
 * which fields count and what makes one differ.
 */
#include "device/comparison.hpp"

#include <algorithm>

namespace rvx {

// Gives 0 when nothing was compared, so same() also holds if every register was unknown.
std::size_t Comparison::differing() const {
  return static_cast<std::size_t>(std::count_if(
      compared.begin(), compared.end(), [](const FieldComparison& c) { return c.differs; }));
}

Comparison CompareStates(const RegisterState& a, const RegisterState& b, CompareScope scope) {
  Comparison result;
  result.unknownInA = ~a.known;
  result.unknownInB = ~b.known;
  for (const Register& reg : Registers()) {
    // One unknowing side leaves out the whole register: its fields enter neither list.
    if (!a.known.test(reg.index) || !b.known.test(reg.index)) continue;
    for (const Field& field : reg.fields) {
      const FieldComparison c{&field,
                              ExtractField(field, a.words[reg.index]),
                              ExtractField(field, b.words[reg.index]),
                              IsAccessible(field, a.words, a.levels),
                              IsAccessible(field, b.words, b.levels),
                              false};
      if (scope == CompareScope::Every) {
        FieldComparison every = c;
        // Values 2 and 3 do not differ if the field applies on neither side; equal values do if it
        // applies on one.
        every.differs = c.accessibleA != c.accessibleB || (c.accessibleA && c.a != c.b);
        result.compared.push_back(every);
        continue;
      }
      if (field.access != Access::RW || !c.accessibleA) continue;
      // Only the level rules read the selections, so this asks whether `b`
      // holds the field's FIFO level.
      if (!IsAccessible(field, a.words, b.levels)) {
        result.notShown.push_back(&field);
        continue;
      }
      FieldComparison programmed = c;
      // accessibleB has no say here: equal bits match even where b's own words make the field
      // inapplicable.
      programmed.differs = c.a != c.b;
      result.compared.push_back(programmed);
    }
  }
  return result;
}

}  // namespace rvx
