// Reading an input file for "Open" and the batch command, line by line, so
// that a file is refused at its first bad line without the rest being read.
// Only a regular file is read: a directory, a FIFO or a device (/dev/zero,
// say) is refused as a file that cannot be opened.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rvx {

struct ReadFailure {
  bool opened;         // the file was opened but could not be read
  std::string reason;  // the system's description of the error
};

// Hands each line of the regular file `path` to `line`, without its "\n"
// (a "\r" before it stays), until `line` returns false or the file ends. A
// last line without "\n" is handed over too. A line longer than `longest`
// bytes is handed over cut to `longest` + 1 bytes, so that it can be told
// from every line that fits, and reading then stops.
std::optional<ReadFailure> ReadLines(const std::string& path, std::size_t longest,
                                     const std::function<bool(std::string_view)>& line);

}  // namespace rvx
