// Reading the code sequence file a batch command was given, with the checks
// of "Open", and the message the batch commands print when that fails.
#pragma once

#include <optional>
#include <string>

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

// Loads `path` into `sequence`. Returns nullopt when loaded, else the message
// to print after "rvx: " ("DEMO.RVX: cannot open: No such file or directory").
std::optional<std::string> LoadSequenceFile(const std::string& path, CodeSequence& sequence,
                                            LevelSelections& levels);

}  // namespace rvx
