// What the batch commands that print share: reading the code sequence file
// they were given, with the checks of "Open", and the check that what they
// printed reached standard output.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

// Loads `path` into `sequence`. Returns nullopt when loaded, else the message
// to print after "rvx: " ("DEMO.RVX: cannot open: No such file or directory").
std::optional<std::string> LoadSequenceFile(const std::string& path, CodeSequence& sequence,
                                            LevelSelections& levels);

// After printing: 0, or 1 with "rvx: COMMAND: cannot write standard output"
// on `err` when `out` failed (a full disk, a closed pipe), so that a listing
// cut short is not taken for a whole one.
int OutputStatus(std::ostream& out, std::ostream& err, const char* command);

}  // namespace rvx
