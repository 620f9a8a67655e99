/*
 * Formats each register's word as fixed-width text and assigns it a place in one of two columns,
 * without touching a window.
 */
#include "editor/register_summary_text.hpp"

#include <cstdio>

namespace rvx {

std::array<SummaryCell, kRegisterCount> SummaryCells(const RegisterValues& values) {
  constexpr int kEntryWidth = 12;
  constexpr int kGap = 10;
  // Centres both columns on column 38: 38 - (24 + 10) / 2 = 21.
  constexpr int kLeft = 38 - (2 * kEntryWidth + kGap) / 2;
  std::array<SummaryCell, kRegisterCount> cells;
  for (int i = 0; i < kRegisterCount; ++i) {
    char text[32];
    // 5 for the name, 3 for " = " and 4 for the digits make up kEntryWidth; a longer name would
    // widen the entry.
    std::snprintf(text, sizeof text, "%-*s = %*x", 5, std::string(RegisterAt(i).name).c_str(), 4,
                  static_cast<unsigned>(values[static_cast<std::size_t>(i)]));
    const int column = i < 16 ? kLeft : kLeft + kEntryWidth + kGap;
    // Register 20 lands in row 4 + 4 = 8 of the second column.
    cells[static_cast<std::size_t>(i)] = {4 + i % 16, column, text};
  }
  return cells;
}

}  // namespace rvx
