#include "app/cli/sequence_input.hpp"

#include "files/sequence_file.hpp"

namespace rvx {

std::optional<std::string> LoadSequenceFile(const std::string& path, CodeSequence& sequence,
                                            LevelSelections& levels) {
  const SequenceFileRead read = ReadSequenceFileInto(path, sequence, levels);
  if (read.failure)
    return path + (read.failure->opened ? ": cannot read: " : ": cannot open: ") +
           read.failure->reason;
  if (auto* error = std::get_if<SequenceFileError>(&read.parsed))
    return DescribeError(path, *error) + " (invalid code sequence file)";
  return std::nullopt;
}

int OutputStatus(std::ostream& out, std::ostream& err, const char* command) {
  if (out.flush()) return 0;
  err << "rvx: " << command << ": cannot write standard output\n";
  return 1;
}

}  // namespace rvx
