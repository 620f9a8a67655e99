// Editing the register values at a point of the code sequence.
#pragma once

namespace rvx {

struct App;

// Runs the Register editor on the values at the sequence's current entry and
// records the outcome as a command set there (a command's whole set is replaced).
void EditAtCurrent(App& app);
// "Registers <F5>": current = the last entry, then EditAtCurrent.
void EditAtEnd(App& app);

}  // namespace rvx
