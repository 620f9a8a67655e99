// The rescue file written when the terminal goes away (SIGHUP / SIGTERM):
// the code sequence as a code sequence file named rvx-rescue-PID.RVX, in the
// current directory or, failing that, in the home directory.
#pragma once

#include <optional>
#include <string>

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

// The path written, or nullopt when neither place could take the file.
// `home` is the home directory ($HOME), or null.
std::optional<std::string> WriteRescueFile(const CodeSequence& sequence, LevelSelections& levels,
                                           long pid, const char* home);

}  // namespace rvx
