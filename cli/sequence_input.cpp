/*
 * Loads a sequence file for the commands, turning a read or parse failure into one message text,
 * and reports whether the output reached its stream.
 */
#include "cli/sequence_input.hpp"

#include "files/read_file.hpp"
#include "files/sequence_file.hpp"

namespace rvx {

std::optional<std::string> LoadSequenceFile(const std::string& path, CodeSequence& sequence,
                                            LevelSelections& levels) {
  const ReadResult read = ReadWholeFile(path);
  if (!read.text)
    return path + (read.failure.opened ? ": cannot read: " : ": cannot open: ") +
           read.failure.reason;
  if (auto error = LoadSequenceText(*read.text, sequence, levels))
    return DescribeError(path, *error) + " (invalid code sequence file)";
  return std::nullopt;
}

int OutputStatus(std::ostream& out, std::ostream& err, const char* command) {
  // Buffered text may fail only when it is flushed; a failure from an earlier write also stays set
  // in the stream and is caught here.
  if (out.flush()) return 0;
  err << "rvx: " << command << ": cannot write standard output\n";
  return 1;
}

}  // namespace rvx
