/*
 * Shows every register's word in one window until a key is pressed. The words are either the
 * device's live ones or those found by replaying the code sequence up to its current entry.
 */
#include "editor/register_summary.hpp"

#include "editor/register_summary_text.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/replay.hpp"
#include "shell/app.hpp"

namespace rvx {
namespace {

WindowSpec helpSpec() {
  WindowSpec spec;
  spec.name = "W_Help";
  spec.top = 1;
  spec.left = 0;
  spec.bottom = 24;
  spec.right = 79;
  spec.border = BorderStyle::Single;
  spec.colours = {0x1B, 0x1B, 0x1F, 0x1F, 0x70, 0x1F};
  return spec;
}

}  // namespace

// Without values the live words are shown. If the window cannot be opened, it beeps and returns
// without waiting for a key.
void ShowRegisterSummary(App& app, const std::optional<RegisterValues>& values) {
  Screen& screen = app.screen;
  Window* window = screen.open(helpSpec());
  if (window == nullptr) {
    screen.beep();
    return;
  }
  window->box(0, 29, 2, 48);
  window->write(1, 31, "Register Summary");
  for (const SummaryCell& cell : SummaryCells(values.value_or(app.device.words))) {
    window->write(cell.row, cell.column, cell.text);
  }
  window->hideCursor();
  // Hot keys are off here, so F3 cannot open a second summary on top of this one.
  screen.readKeyNoHotKeys();
  screen.close(*window);
}

// Replay starts from all-zero words. The target is compared by address after its entry has been
// replayed, so the current entry's effect is included.
void SummaryAtCurrent(App& app) {
  RegisterValues values{};
  Replay replay(*app.sequence, app.device.levels);
  const SequenceEntry* const target = &app.sequence->current();
  while (const SequenceEntry* entry = replay.ReplayEntry(values)) {
    if (entry == target) break;
  }
  ShowRegisterSummary(app, values);
}

void SummaryLive(App& app) {
  ShowRegisterSummary(app, std::nullopt);
}

}  // namespace rvx
