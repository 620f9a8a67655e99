/*
 * Passes a file's bytes to a callback that can stop the reading early. ReadPieces opens and checks
 * the path, then leaves the loop to ReadDescriptorPieces; ReadLines comes back to ReadPieces
 * through the header's ReadLinesOf.
 */
#include "files/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace rvx {
namespace {

// Closes its descriptor on every return path; copying is deleted because two owners would close
// the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int get() const { return m_fd; }

 private:
  int m_fd;
};

}  // namespace

std::optional<std::string> ReadDescriptorPieces(
    int fd, const std::function<bool(std::string_view)>& piece) {
  // Left uninitialised: only what is read into it is touched.
  const std::unique_ptr<char[]> buffer(new char[kReadPieceMost]);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.get(), kReadPieceMost);
    if (n < 0) {
      // A signal came before any byte was read, so the read is repeated.
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    // The view points into the reused buffer, so `piece` must copy what it keeps.
    if (n == 0 || !piece(std::string_view(buffer.get(), static_cast<std::size_t>(n))))
      return std::nullopt;
  }
}

std::optional<ReadFailure> ReadPieces(const std::string& path,
                                      const std::function<bool(std::string_view)>& piece) {
  // Not blocking on a FIFO without a writer: it is refused below anyway.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return ReadFailure{false, std::strerror(errno)};
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return ReadFailure{true, std::strerror(errno)};
  // Opening a directory read-only succeeds, so it is turned away here, with `opened` false all the
  // same.
  if (S_ISDIR(info.st_mode)) return ReadFailure{false, std::strerror(EISDIR)};
  if (!S_ISREG(info.st_mode)) return ReadFailure{false, "not a regular file"};

  // A stop asked for by `piece` gives nullopt, just as the file's end does.
  if (auto error = ReadDescriptorPieces(fd.get(), piece)) return ReadFailure{true, *error};
  return std::nullopt;
}

std::optional<ReadFailure> ReadLines(const std::string& path, std::size_t longest,
                                     const std::function<bool(std::string_view)>& line) {
  return ReadLinesOf(path, longest, line);
}

}  // namespace rvx
