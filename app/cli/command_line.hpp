// What the batch commands share in reading their command line: the usage
// error, the scan of their options, and the lines they print.
#pragma once

#include <getopt.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "files/printable.hpp"

namespace rvx {

// "rvx: message" and a line end on `err`, through Printable.
void PutMessage(std::ostream& err, std::string_view message);

// "rvx: COMMAND: message" (just "rvx: message" without a command), the
// synopsis lines of the usage text and a pointer to --help on `err`; returns
// 2, the exit status of a usage error.
int UsageError(std::ostream& err, std::string_view command, std::string_view message);

// The end of a usage error after its message lines: the synopsis and the
// pointer to --help.
void PutUsageHint(std::ostream& err);

// Takes one option, by its `val`, with its value (nullptr when it has none).
// Returns the usage error's message when the value is not one it takes.
using OptionTaker = std::function<std::optional<std::string>(int option, const char* value)>;

// Reads the options of `argv` (argv[0] is COMMAND) from the start, as
// getopt_long does with `shortOptions` (which begins with ':') and `options`.
// -h and --help print the usage text on `out`; every other option goes to
// `take`. Returns nothing when all were taken (the operands start at
// argv[optind]); otherwise the exit status: 0 after the help, 2 after a
// usage error naming the option as typed.
std::optional<int> ReadOptions(int argc, char** argv, const char* command, const char* shortOptions,
                               const option* options, const OptionTaker& take, std::ostream& out,
                               std::ostream& err);

// A value typed by the user as a message quotes it: at most its first
// `longest` bytes, then "..." when there was more.
std::string Excerpt(std::string_view value, std::size_t longest = 40);
// A file name as a message quotes it: whole, unless it is longer than any
// path the system takes.
std::string ExcerptPath(std::string_view path);

// "-" for a file operand: standard input (or, for an output, standard output).
constexpr bool IsStandardStream(std::string_view path) {
  return path == "-";
}

// Writes `line` without its trailing blanks.
void PutLine(std::ostream& out, std::string line);

}  // namespace rvx
