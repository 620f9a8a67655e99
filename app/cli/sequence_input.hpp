// What the batch commands that print share: reading the code sequence file
// they were given, with the checks of "Open", and the check that what they
// printed reached standard output.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "device/model.hpp"
#include "files/sequence_file.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

// The checked lines of the code sequence file `path`, or the message to print
// after "rvx: " when it cannot be read or is not a valid code sequence file.
std::variant<std::vector<SequenceFileLine>, std::string> ReadSequenceInput(const std::string& path);

// Loads `path` into `sequence`; "-" reads standard input. Returns nullopt when loaded, else the
// message to print after "rvx: " ("DEMO.RVX: cannot open: No such file or directory"). Given a
// writer, hands the sets to it instead as they are rebuilt (see ReadSequenceFileInto): its text is
// whole only when nullopt is returned.
std::optional<std::string> LoadSequenceFile(const std::string& path, CodeSequence& sequence,
                                            LevelSelections& levels, SetWriter* writer = nullptr);

// After printing: 0, or 1 with "rvx: COMMAND: cannot write standard output"
// on `err` when `out` failed (a full disk, a closed pipe), so that a listing
// cut short is not taken for a whole one.
int OutputStatus(std::ostream& out, std::ostream& err, const char* command);

}  // namespace rvx
