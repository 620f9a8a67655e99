#include "files/atomic_write.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace rvx {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestName = 255;  // a file name's bytes on the usual file systems
constexpr std::string_view kTemporaryMarks = ".XXXXXX";
constexpr int kMostLinks = 40;  // links followed before a path counts as a loop

// The temporary files in existence, for RemoveTemporaryFiles to find from a
// signal handler: a fixed table of paths, each slot taken and given back
// atomically. A command writes a few files at a time; should the table ever
// be full, a file is written without the signal's clean-up.
constexpr std::size_t kLiveSlots = 16;
std::array<std::atomic<const char*>, kLiveSlots> s_livePaths{};
static_assert(std::atomic<const char*>::is_always_lock_free);

std::atomic<const char*>* Enlist(const char* path) {
  for (auto& slot : s_livePaths) {
    const char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, path)) return &slot;
  }
  return nullptr;
}

// The signals that end a batch command, held back while a temporary file is
// made and enlisted so that none is left unlisted.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
    ::pthread_sigmask(SIG_BLOCK, &held, &m_previous);
  }
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;
  ~TerminationSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

 private:
  sigset_t m_previous;
};

// Puts the names a directory holds on the disk, so that a file renamed into
// it is found after a power loss. A file system that cannot sync a
// directory (EINVAL) keeps its names by other means.
int SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// A path with its symbolic links followed to the file they lead to (which
// may not exist yet); nullopt with errno set when the links loop or cannot
// be read.
std::optional<std::string> FollowLinks(const std::string& path) {
  std::string resolved = path;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat info {};
    if (::lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return resolved;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(resolved.c_str(), target.data(), target.size());
    if (n < 0) return std::nullopt;
    target.resize(static_cast<std::size_t>(n));
    // A relative link leads from the link's own directory.
    const fs::path link(resolved);
    resolved = fs::path(target).is_absolute() ? target : (link.parent_path() / target).string();
  }
  errno = ELOOP;
  return std::nullopt;
}

std::string DirectoryOf(const std::string& path) {
  const fs::path directory = fs::path(path).parent_path();
  return directory.empty() ? std::string(".") : directory.string();
}

// The refusal of an already followed path.
std::optional<std::string> RefusalOf(const std::string& resolved) {
  struct stat info {};
  if (::stat(resolved.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(info.st_mode)) return std::string("not a regular file");
    if (::faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) != 0) return std::strerror(errno);
  } else if (errno != ENOENT) {
    return std::strerror(errno);
  }
  // The temporary file is created, and renamed, in the target's directory.
  const std::string directory = DirectoryOf(resolved);
  if (::stat(directory.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
  if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return std::strerror(errno);
  return std::nullopt;
}

// The mode a new file gets, or the existing target's mode.
mode_t ModeFor(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Buffered bytes into one temporary file; the first error is kept and
// everything after it dropped.
class TemporaryFile final : public TextSink {
 public:
  // Made from `pattern` (ending in XXXXXX) beside `target`; valid() tells
  // whether it was, openError() why not.
  TemporaryFile(std::string target, std::string pattern)
      : m_target(std::move(target)), m_path(std::move(pattern)) {
    const TerminationSignalsHeld held;
    m_fd = ::mkstemp(m_path.data());
    if (m_fd < 0) {
      m_error = errno;
      m_path.clear();
      return;
    }
    m_slot = Enlist(m_path.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() override {
    if (m_fd >= 0) ::close(m_fd);
    // Removed before it leaves the table: a signal in between removes it
    // twice, never not at all.
    if (!m_path.empty()) ::unlink(m_path.c_str());
    delist();
  }

  bool valid() const { return m_fd >= 0; }
  int openError() const { return m_error; }

  // The file is written in whole blocks, each at an offset that is a
  // multiple of its size, so that the page cache can take it in large
  // pages: a write ending inside a page leaves the file's pages small and
  // split, which makes writing the file, its sync, and freeing it when it is
  // replaced about twice as dear in the kernel. Pieces are gathered into a
  // block, or written straight from a piece that starts on a block's
  // boundary. The first megabyte goes in blocks of 64 KiB, so that a short
  // file touches no more of the block than that.
  void write(std::string_view bytes) override {
    while (!bytes.empty() && m_error == 0) {
      const std::size_t room = roomInBlock();
      if (m_filled == 0 && bytes.size() >= room) {
        put(bytes.substr(0, room));
        bytes.remove_prefix(room);
        continue;
      }
      // Left uninitialised: only what is copied into it is touched.
      if (!m_block) m_block.reset(new char[kBlock]);
      const std::size_t n = std::min(bytes.size(), room);
      std::memcpy(m_block.get() + m_filled, bytes.data(), n);
      m_filled += n;
      bytes.remove_prefix(n);
      if (n == room) putBlock();
    }
  }

  // Gives the file the target's mode and puts it on the disk; 0 or the error.
  int finish() {
    if (m_filled > 0) putBlock();
    if (m_error == 0 && ::fchmod(m_fd, ModeFor(m_target)) != 0) m_error = errno;
    if (m_error == 0 && ::fsync(m_fd) != 0) m_error = errno;
    const int closed = ::close(m_fd);
    if (m_error == 0 && closed != 0) m_error = errno;
    m_fd = -1;
    return m_error;
  }

  int rename() {
    if (std::rename(m_path.c_str(), m_target.c_str()) != 0) return errno;
    delist();
    m_path.clear();
    return 0;
  }

  const std::string& target() const { return m_target; }

 private:
  // The bytes that complete the block being gathered: up to the next
  // multiple of the block size in the file. Only whole blocks are written
  // before the end, so the file's length passes through kLargeBlocksFrom,
  // a multiple of kBlock, where the larger blocks start.
  std::size_t roomInBlock() const {
    const std::size_t size = m_written < kLargeBlocksFrom ? kFirstBlock : kBlock;
    return size - (m_written + m_filled) % size;
  }

  void putBlock() {
    put(std::string_view(m_block.get(), m_filled));
    m_filled = 0;
  }

  void put(std::string_view bytes) {
    if (m_error != 0) return;
    m_error = WriteDescriptor(m_fd, bytes);
    if (m_error != 0) return;
    m_written += bytes.size();
#if defined(SYNC_FILE_RANGE_WRITE)
    // The disk starts on a long file while the rest is being made, so that
    // the sync at the end has less left to wait for. Only a hint: its
    // failure is the sync's to report.
    // A file of less than half a megabyte is left whole to the sync at the
    // end: starting the disk on it in parts costs more (each start allocates
    // and submits apart) than the little waiting it would save. Longer
    // files are started in pieces that double, so that a long one takes few
    // calls.
    if (m_written - m_started >= m_startAfter) {
      ::sync_file_range(m_fd, static_cast<off_t>(m_started),
                        static_cast<off_t>(m_written - m_started), SYNC_FILE_RANGE_WRITE);
      m_started = m_written;
      m_startAfter = std::min(2 * m_startAfter, kStartEvery);
    }
#endif
  }

  void delist() {
    if (m_slot != nullptr) m_slot->store(nullptr);
    m_slot = nullptr;
  }

  std::string m_target;  // the file replaced, its links followed
  std::string m_path;    // empty once renamed
  static constexpr std::size_t kFirstBlock = 64u << 10;
  static constexpr std::size_t kBlock = 256u << 10;
  static constexpr std::size_t kLargeBlocksFrom = 1u << 20;
  static_assert(kLargeBlocksFrom % kBlock == 0 && kBlock % kFirstBlock == 0);
  std::unique_ptr<char[]> m_block;  // bytes not yet written, a block's at most
  std::size_t m_filled = 0;         // bytes in m_block
  static constexpr std::size_t kStartFirst = 512u << 10;
  static constexpr std::size_t kStartEvery = 4u << 20;
  std::size_t m_startAfter = kStartFirst;  // bytes after which the disk is started next
  int m_fd = -1;
  int m_error = 0;
  std::size_t m_written = 0;                   // bytes written so far
  std::size_t m_started = 0;                   // bytes the disk was asked to start on
  std::atomic<const char*>* m_slot = nullptr;  // its entry among the live paths
};

WriteResult Failure(WriteStatus status, const std::string& path, std::string reason) {
  return {status, path, std::move(reason)};
}

}  // namespace

std::optional<std::string> TargetRefusal(const std::string& path) {
  const std::optional<std::string> resolved = FollowLinks(path);
  if (!resolved) return std::strerror(errno);
  return RefusalOf(*resolved);
}

WriteResult WriteFilesAtomically(std::span<const std::string> paths, const ProduceFiles& produce) {
  return WriteFilesAtomicallyUnlessAbandoned(paths, [&produce](std::span<TextSink* const> sinks) {
    produce(sinks);
    return true;
  });
}

WriteResult WriteFilesAtomicallyUnlessAbandoned(std::span<const std::string> paths,
                                                const ProduceOrAbandon& produce) {
  std::vector<std::unique_ptr<TemporaryFile>> temporaries;
  temporaries.reserve(paths.size());
  for (const std::string& path : paths) {
    const std::optional<std::string> target = FollowLinks(path);
    if (!target) return Failure(WriteStatus::OpenFailed, path, std::strerror(errno));
    if (auto refusal = RefusalOf(*target)) return Failure(WriteStatus::OpenFailed, path, *refusal);
    // A hidden name beside the target's, short enough for the longest name
    // the directory takes.
    std::string hidden(1, '.');
    hidden
        .append(fs::path(*target).filename().string().substr(
            0, kLongestName - kTemporaryMarks.size() - 1))
        .append(kTemporaryMarks);
    auto temporary = std::make_unique<TemporaryFile>(
        *target, (fs::path(DirectoryOf(*target)) / hidden).string());
    if (!temporary->valid())
      return Failure(WriteStatus::OpenFailed, path, std::strerror(temporary->openError()));
    temporaries.push_back(std::move(temporary));
  }
  std::vector<TextSink*> sinks;
  for (const auto& t : temporaries) sinks.push_back(t.get());
  // The temporary files go with their objects.
  if (!produce(sinks)) return {WriteStatus::Abandoned, {}, {}};
  for (std::size_t i = 0; i < temporaries.size(); ++i) {
    if (const int error = temporaries[i]->finish())
      return Failure(WriteStatus::WriteFailed, paths[i], std::strerror(error));
  }
  // A directory put in a target's place meanwhile would refuse the rename:
  // find out before any file is replaced.
  for (std::size_t i = 0; i < temporaries.size(); ++i) {
    std::error_code error;
    if (fs::is_directory(temporaries[i]->target(), error))
      return Failure(WriteStatus::WriteFailed, paths[i], std::strerror(EISDIR));
  }
  for (std::size_t i = 0; i < temporaries.size(); ++i) {
    if (const int error = temporaries[i]->rename())
      return Failure(WriteStatus::WriteFailed, paths[i], std::strerror(error));
  }
  // The new names on the disk too, each directory once: until then a power
  // loss may leave the old file, or none, in a file's place.
  std::set<std::string> synced;
  for (std::size_t i = 0; i < temporaries.size(); ++i) {
    const std::string directory = DirectoryOf(temporaries[i]->target());
    if (!synced.insert(directory).second) continue;
    if (const int error = SyncDirectory(directory))
      return Failure(WriteStatus::WriteFailed, paths[i], std::strerror(error));
  }
  return {};
}

void RemoveTemporaryFiles() noexcept {
  for (auto& slot : s_livePaths) {
    if (const char* path = slot.exchange(nullptr)) ::unlink(path);
  }
}

WriteResult WriteFilesAtomically(std::span<const OutputFile> files) {
  std::vector<std::string> paths;
  for (const OutputFile& file : files) paths.push_back(file.path);
  return WriteFilesAtomically(paths, [&](std::span<TextSink* const> sinks) {
    for (std::size_t i = 0; i < files.size(); ++i) sinks[i]->write(files[i].content);
  });
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view content) {
  const OutputFile file{path, content};
  return WriteFilesAtomically(std::span<const OutputFile>(&file, 1));
}

bool FileExists(const std::string& path) {
  // Not blocking on a FIFO that has no writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  const bool file = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return file;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  const bool firstExists = ::stat(a.c_str(), &first) == 0;
  const bool secondExists = ::stat(b.c_str(), &second) == 0;
  if (firstExists && secondExists)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (firstExists != secondExists) return false;
  // Neither exists yet: the same place once links are followed.
  const std::optional<std::string> x = FollowLinks(a);
  const std::optional<std::string> y = FollowLinks(b);
  if (!x || !y) return a == b;
  std::error_code error;
  const fs::path px = fs::weakly_canonical(fs::absolute(*x, error), error);
  if (error) return a == b;
  const fs::path py = fs::weakly_canonical(fs::absolute(*y, error), error);
  if (error) return a == b;
  return px == py;
}

int WriteDescriptor(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace rvx
