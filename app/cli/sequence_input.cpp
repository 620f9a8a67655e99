/*
 * Turns the outcome of reading a code sequence file into either the data or one message to print.
 * Named files go through the file readers and `describe`; standard input is collected whole, then
 * parsed from memory. OutputStatus comes last, once the command has printed everything.
 */
#include "app/cli/sequence_input.hpp"

#include <istream>
#include <string_view>

#include "app/cli/command_line.hpp"
#include "app/cli/standard_streams.hpp"
#include "files/sequence_file.hpp"

namespace rvx {
namespace {

// "PATH: cannot open: ..." or "PATH: line 3: ... (invalid code sequence file)".
std::optional<std::string> describe(const std::string& path, const SequenceFileRead& read) {
  // A read failure wins over a parse error; `opened` only picks the wording.
  if (read.failure)
    return ExcerptPath(path) + (read.failure->opened ? ": cannot read: " : ": cannot open: ") +
           read.failure->reason;
  if (auto* error = std::get_if<SequenceFileError>(&read.parsed))
    return DescribeError(ExcerptPath(path), *error) + " (invalid code sequence file)";
  return std::nullopt;
}

}  // namespace

std::variant<std::vector<SequenceFileLine>, std::string> ReadSequenceInput(
    const std::string& path) {
  SequenceFileRead read = ReadSequenceFile(path);
  if (auto message = describe(path, read)) return std::move(*message);
  // With no message the variant holds the lines, so std::get cannot throw.
  return std::move(std::get<std::vector<SequenceFileLine>>(read.parsed));
}

std::optional<std::string> LoadSequenceFile(const std::string& path, CodeSequence& sequence,
                                            LevelSelections& levels, SetWriter* writer) {
  if (IsStandardStream(path)) {
    // Read as a whole: the standard output may be the target, and cannot
    // take back what it was given should the input turn out faulty.
    std::string text;
    if (!ReadBlocks(StandardInput(), [&text](std::string_view block) {
          text.append(block);
          return true;
        }))
      return std::string("standard input: cannot read");
    if (auto error = LoadSequenceText(text, sequence, levels))
      return DescribeError("standard input", *error) + " (invalid code sequence file)";
    // Reached only once the whole text has loaded, so faulty input hands the writer nothing.
    if (writer != nullptr) {
      WriteSets(sequence, *writer);
      sequence.ClearCodeSequence();
    }
    return std::nullopt;
  }
  return describe(path, ReadSequenceFileInto(path, sequence, levels, writer));
}

int OutputStatus(std::ostream& out, std::ostream& err, const char* command) {
  // Flushing pushes out buffered text, so a write that fails late still gives status 1.
  if (out.flush()) return 0;
  err << "rvx: " << command << ": cannot write standard output\n";
  return 1;
}

}  // namespace rvx
