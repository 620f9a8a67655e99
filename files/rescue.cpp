/*
 * Streams the sequence to up to two candidate paths in turn, through an atomic write, until one
 * succeeds.
 */
#include "files/rescue.hpp"

#include <filesystem>

#include "files/atomic_write.hpp"
#include "files/sequence_file.hpp"

namespace rvx {

std::optional<std::string> WriteRescueFile(const CodeSequence& sequence, LevelSelections& levels,
                                           long pid, const char* home) {
  const std::string name = "rvx-rescue-" + std::to_string(pid) + ".RVX";
  std::string candidates[2] = {name, {}};
  // With a null or empty home the second candidate stays empty and is skipped below; joining an
  // empty home would only repeat the first.
  if (home != nullptr && *home != '\0')
    candidates[1] = (std::filesystem::path(home) / name).string();
  for (const std::string& path : candidates) {
    if (path.empty()) continue;
    // Streamed: the rescue may be written because memory ran out.
    const std::string paths[] = {path};
    const WriteResult result = WriteFilesAtomically(paths, [&](std::span<TextSink* const> sinks) {
      WriteSequenceFile(sequence, levels, path, *sinks[0]);
    });
    // The first candidate is a bare name, so it is resolved against the current directory.
    if (result.ok()) return std::filesystem::absolute(path).string();
  }
  return std::nullopt;
}

}  // namespace rvx
