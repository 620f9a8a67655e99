// Writing output files so that a failed or interrupted save never leaves a
// truncated file: each file is written to a temporary file in its own
// directory and renamed over its target only when every file of the command
// was written and flushed. On any error no temporary file is left behind and
// the targets keep what they held.
//
// Once renamed, the directory of each file is synced too, so that a save
// reported done survives a power loss. A signal handler may call
// RemoveTemporaryFiles to remove the temporary files of a save it cuts short.
//
// A target that is a symbolic link is written through: the link stays and
// the file it leads to is replaced in that file's directory. A target that
// is not a regular file (a directory, a FIFO, a device) or that the user may
// not write is refused before anything is written, as opening it for
// writing would be.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/dos_text.hpp"

namespace rvx {

struct OutputFile {
  std::string path;
  std::string_view content;
};

enum class WriteStatus { Written, OpenFailed, WriteFailed, Abandoned };

struct WriteResult {
  WriteStatus status = WriteStatus::Written;
  std::string failedPath;  // the file that failed
  std::string reason;      // the system's description of the error
  bool ok() const { return status == WriteStatus::Written; }
};

// Writes all files or none of them (should renaming itself fail half way,
// the files renamed before stay written). `produce` writes the text of
// paths[i] into sinks[i], all files at once; the text goes to the temporary
// files as it is produced.
using ProduceFiles = std::function<void(std::span<TextSink* const> sinks)>;
WriteResult WriteFilesAtomically(std::span<const std::string> paths, const ProduceFiles& produce);
// The same for a `produce` that may find half way that its text must not be
// written (its input was faulty): when it returns false, no target is
// replaced, no temporary file is left, and the result is Abandoned.
using ProduceOrAbandon = std::function<bool(std::span<TextSink* const> sinks)>;
WriteResult WriteFilesAtomicallyUnlessAbandoned(std::span<const std::string> paths,
                                                const ProduceOrAbandon& produce);
WriteResult WriteFilesAtomically(std::span<const OutputFile> files);
WriteResult WriteFileAtomically(const std::string& path, std::string_view content);

// Removes every temporary file of a save in progress. Safe to call from a
// signal handler (it only unlinks); the save it interrupts must not go on.
void RemoveTemporaryFiles() noexcept;

// Why `path` cannot be opened for writing as a target, or nullopt when it
// can: a directory or other file that is not a regular one, a file the user
// may not write, a directory to create it in that is missing or not writable.
std::optional<std::string> TargetRefusal(const std::string& path);

// Whether a regular file of that path can be opened for reading (the
// overwrite question); a directory, a FIFO or a device is not such a file.
bool FileExists(const std::string& path);

// Whether two paths name the same file: the same file itself when both exist
// (however they are spelled, through links too), else the same place.
bool SameFile(const std::string& a, const std::string& b);

// Writes all of `bytes` to the open descriptor `fd`, going on after a short
// write or an interrupted one; 0, or the error that stopped it.
int WriteDescriptor(int fd, std::string_view bytes);

}  // namespace rvx
