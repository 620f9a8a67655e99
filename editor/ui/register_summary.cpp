/*
 * Shows a table of register values, either the device's own or those reached at a chosen sequence
 * entry, and waits for a key before closing it.
 */
#include "editor/ui/register_summary.hpp"

#include "editor/register_summary_text.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/replay.hpp"
#include "shell/app.hpp"
#include "shell/windows.hpp"

namespace rvx {
void ShowRegisterSummary(App& app, const std::optional<RegisterValues>& values) {
  Screen& screen = app.screen;
  // Without a window the low-memory notice has been shown instead.
  Window* window = app.windows->openOptional(WindowId::W_Help);
  if (window == nullptr) return;
  window->box(0, 29, 2, 48);
  window->write(1, 31, "Register Summary");
  for (const SummaryCell& cell : SummaryCells(values.value_or(app.device.words))) {
    window->write(cell.row, cell.column, cell.text);
  }
  window->hideCursor();
  screen.readKeyNoHotKeys();
  app.windows->close(WindowId::W_Help);
}

void ShowRegisterSummaryAt(App& app, const SequenceEntry* target) {
  if (target == nullptr) {
    ShowRegisterSummary(app, std::nullopt);
    return;
  }
  // Rebuilds the values by replaying the sequence from all zeros. The target is compared after the
  // replay call, so the step that returns it has already run. A target that is never met leaves
  // the values of the whole sequence.
  RegisterValues values{};
  Replay replay(*app.sequence, app.device.levels);
  while (const SequenceEntry* entry = replay.ReplayEntry(values)) {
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
