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
// The loaded sequence counts as saved (App::lastSaved).
CommandResult OpenSequenceFile(App& app);
// A file named on the command line, already read and checked, taken into the
// running program as "Open" takes the file it reads.
void OpenStartFile(App& app, const StartFile& file);
// "Save": the sequence written counts as saved.
CommandResult SaveSequenceFile(App& app);
// The generators, which do not count as saving the sequence: "Save C / OUT",
// "Save C / MOD", "Save ASM", "Save C (Reset)" (the register windows show the
// reset values from then on) and "Save C (Include)".
CommandResult GenerateCOut(App& app);
CommandResult GenerateCModify(App& app);
CommandResult GenerateAsm(App& app);
CommandResult GenerateCReset(App& app);
CommandResult GenerateCInclude(App& app);

}  // namespace rvx
