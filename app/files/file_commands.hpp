// The Files menu's file commands on the running program: each builds the
// command's context from the application's code sequence and device state,
// asks through the screen dialogue and writes or reads its files.
//
// Each returns Done when the command went through and Cancelled when it was
// cancelled or its file could not be read or written.
#pragma once

#include "screen/menu.hpp"

namespace rvx {

struct App;
struct StartFile;

// "Open": after a loaded sequence every initialization variable is Undefined.
CommandResult LoadCodeSequence(App& app);
// A file named on the command line, already read and checked, taken into the
// running program as "Open" takes the file it reads.
void OpenStartFile(App& app, const StartFile& file);
// "Save".
CommandResult SaveCodeSequence(App& app);
// "Save C / OUT" and "Save C / MOD".
CommandResult SaveCOut(App& app);
CommandResult SaveCModify(App& app);
// "Save ASM".
CommandResult SaveAsm(App& app);
// "Save C (Reset)": the register windows show the reset values from then on.
CommandResult SaveCReset(App& app);
// "Save C (Include)".
CommandResult SaveCInclude(App& app);

}  // namespace rvx
