#include "files/atomic_write.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace rvx {
namespace {

constexpr std::size_t kLongestName = 255;  // a file name's bytes on the usual file systems
constexpr std::string_view kTemporaryMarks = ".XXXXXX";

struct TemporaryFile {
  std::string target;
  std::string path;  // empty once renamed or removed
};

// The mode a new file gets, or the existing target's mode.
mode_t ModeFor(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void RemoveAll(std::vector<TemporaryFile>& temporaries) {
  for (TemporaryFile& t : temporaries) {
    if (!t.path.empty()) ::unlink(t.path.c_str());
    t.path.clear();
  }
}

WriteResult Failure(WriteStatus status, const std::string& path, int error) {
  return {status, path, std::strerror(error)};
}

}  // namespace

WriteResult WriteFilesAtomically(std::span<const OutputFile> files) {
  std::vector<TemporaryFile> temporaries;
  temporaries.reserve(files.size());
  for (const OutputFile& file : files) {
    const std::filesystem::path target(file.path);
    std::filesystem::path directory = target.parent_path();
    if (directory.empty()) directory = ".";
    // A hidden name beside the target's, short enough for the longest name
    // the directory takes.
    std::string hidden(1, '.');
    hidden.append(target.filename().string().substr(0, kLongestName - kTemporaryMarks.size() - 1))
        .append(kTemporaryMarks);
    std::string pattern = (directory / hidden).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
      const int error = errno;
      RemoveAll(temporaries);
      return Failure(WriteStatus::OpenFailed, file.path, error);
    }
    temporaries.push_back({file.path, pattern});
    const bool written =
        ::fchmod(fd, ModeFor(file.path)) == 0 && WriteAll(fd, file.content) && ::fsync(fd) == 0;
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
      RemoveAll(temporaries);
      return Failure(WriteStatus::WriteFailed, file.path, written ? errno : error);
    }
  }
  // A directory in a target's place would refuse the rename: find out before
  // any file is replaced.
  for (const TemporaryFile& t : temporaries) {
    std::error_code error;
    if (std::filesystem::is_directory(t.target, error)) {
      RemoveAll(temporaries);
      return Failure(WriteStatus::WriteFailed, t.target, EISDIR);
    }
  }
  for (TemporaryFile& t : temporaries) {
    if (std::rename(t.path.c_str(), t.target.c_str()) != 0) {
      const int error = errno;
      RemoveAll(temporaries);
      return Failure(WriteStatus::WriteFailed, t.target, error);
    }
    t.path.clear();
  }
  return {};
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view content) {
  const OutputFile file{path, content};
  return WriteFilesAtomically(std::span<const OutputFile>(&file, 1));
}

bool FileExists(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  // A directory opens for reading here, but it is no file to overwrite.
  struct stat info {};
  const bool file = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  ::close(fd);
  return file;
}

}  // namespace rvx
