// Reading a whole file for "Open" and the batch command: a path that cannot
// be opened or read (a missing file, a directory, a read error) is told apart
// from a file that was read.
#pragma once

#include <optional>
#include <string>

namespace rvx {

struct ReadFailure {
  bool opened;         // the file was opened but could not be read
  std::string reason;  // the system's description of the error
};

struct ReadResult {
  std::optional<std::string> text;  // the file's bytes, when read
  ReadFailure failure{};            // when not
};

ReadResult ReadWholeFile(const std::string& path);

}  // namespace rvx
