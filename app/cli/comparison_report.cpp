/*
 * Builds the pieces of text that end a comparison report, each empty or silent when it has nothing
 * to tell, so callers can chain them unconditionally.
 */
#include "app/cli/comparison_report.hpp"

namespace rvx {

std::string QualifiedName(const Field& field) {
  return std::string(RegisterAt(field.registerIndex).name) + "." + std::string(field.name);
}

void PutRegisterList(std::ostream& out, std::string_view label,
                     const std::bitset<kRegisterCount>& which) {
  if (which.none()) return;
  out << label;
  // Names come out in the order of Registers(); the bit tested is the register's own index.
  for (const Register& reg : Registers())
    if (which.test(reg.index)) out << ' ' << reg.name;
  out << "\n";
}

std::string SummaryText(const Comparison& comparison) {
  const std::size_t differing = comparison.differing();
  return std::to_string(differing) + " of " + std::to_string(comparison.compared.size()) +
         " compared fields " + (differing == 1 ? "differs" : "differ");
}

// The leading "; " lets parts follow SummaryText directly.
std::string CountText(std::size_t count, std::string_view thing, std::string_view rest) {
  if (count == 0) return "";
  return "; " + std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s") + " " +
         std::string(rest);
}

}  // namespace rvx
