// The register states that `check` and `diff` compare, read from the files
// they were given: a code sequence file's state at its end, or a register
// dump, from a file or from standard input ("-").
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "device/comparison.hpp"

namespace rvx {

// The messages of what could not be read, each to be printed after "rvx: ".
using InputErrors = std::vector<std::string>;

// Prints each of `errors` as a message on `err`; returns 2, the exit status
// of an input that cannot be compared.
int PutInputErrors(const InputErrors& errors, std::ostream& err);

struct DumpError;
class RegisterDumpReader;

// Every line of `in` from where it stands into `reader`, read in blocks
// (see ReadBlocks); false when `in` could not be read.
bool ReadDump(std::istream& in, RegisterDumpReader& reader);

// A fault of a dump as the messages quote it: "line 3: ..." with a long bad
// value cut short.
std::string DumpErrorExcerpt(const DumpError& error);

// What a code sequence file programs: the state after its whole sequence,
// every register known, with the sequence's last level selections. "-" reads
// the file from `in`.
InputErrors LoadSequenceState(const std::string& path, std::istream& in, const std::string& command,
                              RegisterState& state);

// A dump read from `path`, or from `in` for "-": the registers it names are
// known. A bad line is named as "PATH: line 3: ..." (for standard input
// "COMMAND: line 3: ..."); a dump that names no register is refused too.
InputErrors LoadDumpState(const std::string& path, std::istream& in, const std::string& command,
                          RegisterState& state);

// Either of the two, told apart by the first line: a code sequence file
// starts with its header line. `isSequence` says which was read.
InputErrors LoadAnyState(const std::string& path, std::istream& in, const std::string& command,
                         RegisterState& state, bool& isSequence);

}  // namespace rvx
