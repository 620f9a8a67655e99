// Writing output files so that a failed or interrupted save never leaves a
// truncated file: each file is written to a temporary file in its own
// directory and renamed over its target only when every file of the command
// was written and flushed. On any error no temporary file is left behind and
// the targets keep what they held.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rvx {

struct OutputFile {
  std::string path;
  std::string_view content;
};

enum class WriteStatus { Written, OpenFailed, WriteFailed };

struct WriteResult {
  WriteStatus status = WriteStatus::Written;
  std::string failedPath;  // the file that failed
  std::string reason;      // the system's description of the error
  bool ok() const { return status == WriteStatus::Written; }
};

// Writes all files or none of them (should renaming itself fail half way,
// the files renamed before stay written).
WriteResult WriteFilesAtomically(std::span<const OutputFile> files);
WriteResult WriteFileAtomically(const std::string& path, std::string_view content);

// Whether a file of that path can be opened for reading (the overwrite
// question); a directory is not a file.
bool FileExists(const std::string& path);

}  // namespace rvx
