// The program's command line: no argument starts the interactive program;
// `--help`, `--version` and the batch `generate` command run without a screen.
#pragma once

namespace rvx {

// Returns the process exit status.
int RunCommandLine(int argc, char** argv);

}  // namespace rvx
