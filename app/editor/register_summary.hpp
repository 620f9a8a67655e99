// The Register Summary: the values of all 31 registers on one screen, shown in
// the help window until a key is pressed.
#pragma once

#include <optional>

#include "device/model.hpp"

namespace rvx {

struct App;
class SequenceEntry;

// The values replayed up to and including the code sequence's current entry
// (the main menu's F3 and the View menu's "Registers <F3>").
void SummaryAtCurrent(App& app);
// The live register values, edits not yet accepted included (F3 in the editors).
void SummaryLive(App& app);
// Shows `values` (the live values when none) and waits for a key.
void ShowRegisterSummary(App& app, const std::optional<RegisterValues>& values);
// The values replayed up to and including `entry` (to the end when the entry
// is not in the sequence); the live values when `entry` is null. For the Code
// Sequence window's F3 (its cursor entry).
void ShowRegisterSummaryAt(App& app, const SequenceEntry* entry);

}  // namespace rvx
