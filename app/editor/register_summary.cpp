/*
 * Shows register values as a page of text, taken either from the live device words or from
 * replaying the code sequence into a local set, which leaves the live words alone.
 */
#include "app/editor/register_summary.hpp"

#include <vector>

#include "editor/register_summary_text.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/replay.hpp"
#include "app/shell/app.hpp"
#include "app/shell/pages.hpp"

namespace rvx {
namespace {

// The summary as a page: its title box, then the 31 entries, whose texts live
// in `cells`.
std::vector<PageItem> summaryPage(const std::array<SummaryCell, kRegisterCount>& cells) {
  std::vector<PageItem> page{PageFrame(0, 29, 2, 48), PageText(1, 31, "Register Summary")};
  for (const SummaryCell& cell : cells) page.push_back(PageText(cell.row, cell.column, cell.text));
  return page;
}

}  // namespace

void ShowRegisterSummary(App& app, const std::optional<RegisterValues>& values) {
  // Kept in a local because the page's items use its texts until ShowPage returns.
  const auto cells = SummaryCells(values.value_or(app.device.words));
  ShowPage(app, summaryPage(cells));
}

void ShowRegisterSummaryAt(App& app, const SequenceEntry* target) {
  if (target == nullptr) {
    ShowRegisterSummary(app, std::nullopt);
    return;
  }
  RegisterValues values{};
  Replay replay(*app.sequence, app.device.levels);
  while (const SequenceEntry* entry = replay.ReplayEntry(values)) {
    // Tested after the entry is replayed, so a target in third place stops with three entries
    // applied. The match is by address; an equal copy would not stop the loop.
    if (entry == target) break;
  }
  ShowRegisterSummary(app, values);
}

void SummaryAtCurrent(App& app) {
  ShowRegisterSummaryAt(app, &app.sequence->current());
}

void SummaryLive(App& app) {
  ShowRegisterSummary(app, std::nullopt);
}

}  // namespace rvx
