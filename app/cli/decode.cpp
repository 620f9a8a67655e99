/*
 * Turns REG=VALUE pairs, from the arguments or from an input stream, into a field-by-field listing
 * of the registers named. A RegisterDumpReader collects words and errors from either source; only
 * when it holds no error is anything printed, as JSON or as text. The FIFO levels from the options
 * and the full set of words together decide how each field is shown.
 */
#include "app/cli/decode.hpp"

#include <unistd.h>

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command_line.hpp"
#include "app/cli/json_output.hpp"
#include "app/cli/level_options.hpp"
#include "app/cli/sequence_input.hpp"
#include "app/cli/standard_streams.hpp"
#include "app/cli/state_input.hpp"
#include "device/model.hpp"
#include "editor/display_lines.hpp"
#include "files/register_dump.hpp"

namespace rvx {
namespace {

void putErrors(const RegisterDumpReader& reader, std::ostream& err) {
  for (const DumpError& error : reader.errors())
    PutMessage(err, "decode: " + DumpErrorExcerpt(error));
}

}  // namespace

int RunDecode(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
  DumpOptions options;
  if (auto status = ReadDumpOptions(argc, argv, "decode", options, out, err)) return *status;

  RegisterDumpReader reader;
  // A lone "-" names standard input, as no words at all do.
  const bool fromInput = optind == argc || (optind + 1 == argc && IsStandardStream(argv[optind]));
  if (!fromInput) {
    for (int i = optind; i < argc; ++i) {
      const std::string_view pair = argv[i];
      if (pair.find('=') == std::string_view::npos) {
        // Faults in earlier words are printed first, because this return bypasses the call further
        // down.
        putErrors(reader, err);
        return UsageError(err, "decode", "REG=VALUE expected: " + Excerpt(pair));
      }
      reader.takePair(pair);
    }
  } else {
    // At a terminal nothing would show that the command waits for lines.
    if (&in == &StandardInput() && ::isatty(STDIN_FILENO) == 1)
      err << "rvx: decode: reading REG=VALUE lines from the terminal; end them with Ctrl-D\n";
    if (!ReadDump(in, reader)) {
      err << "rvx: decode: cannot read standard input\n";
      return 1;
    }
  }
  putErrors(reader, err);
  // Bad pairs among the arguments are a usage error; bad lines of a dump
  // are not.
  if (!reader.errors().empty() && !fromInput) PutUsageHint(err);
  // One bad pair suppresses the whole listing, so `out` never shows a partly understood dump.
  if (!reader.errors().empty()) return 2;
  const RegisterDump& dump = reader.dump();
  const LevelSelections& levels = options.levels;
  if (options.json) {
    PutRegistersJson(out, dump.words, dump.named, levels);
    return OutputStatus(out, err, "decode");
  }

  bool first = true;
  for (const Register& reg : Registers()) {
    // Registers not named are left out of the listing, yet their words still count when
    // IsAccessible judges a field below.
    if (!dump.named.test(reg.index)) continue;
    // The blank line goes between registers, so there is none before the first.
    if (!first) out << "\n";
    first = false;
    PutLine(out, RegisterHeaderText(reg));
    for (const Field& field : reg.fields) {
      // The value is written with as many binary digits as the field is wide.
      const std::string text =
          ToBinaryText(ExtractField(field, dump.words[reg.index]), field.width);
      PutLine(out, IsAccessible(field, dump.words, levels)
                       ? FieldLineText(field, text)
                       : InaccessibleFieldLineText(field, text));
    }
  }
  return OutputStatus(out, err, "decode");
}

}  // namespace rvx
