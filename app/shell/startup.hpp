// Start-up and shut-down of the interactive program. The order of start-up
// matters: later steps draw into windows opened by earlier ones, and the
// Register editor is built from the reset values.
#pragma once

#include <cstdint>

namespace rvx {

struct App;

// The Register Detail window's content must stay below 32768 cells.
inline constexpr std::uint32_t kFieldsSurfaceLimit = 32768;

// Everything up to the main menu: colour sets, editing records, code sequence,
// version line, permanent windows, menus, bell, hot-key dispatcher. Throws
// FatalStop when the program cannot start.
void StartUp(App& app);
// Closes every window, draws the closing panel (it stays on the screen) and
// returns the exit status.
int ShutDown(App& app);
// StartUp, the main menu until Quit is confirmed, ShutDown.
int RunProgram(App& app);

// The low-memory notice: shown instead of a help screen, the register summary or
// the Code Sequence window when its window cannot be opened; waits for a key.
void ShowMemoryExceeded(App& app);

}  // namespace rvx
