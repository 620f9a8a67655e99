#include "files/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace rvx {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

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

std::optional<ReadFailure> ReadLines(const std::string& path, std::size_t longest,
                                     const std::function<bool(std::string_view)>& line) {
  // Not blocking on a FIFO without a writer: it is refused below anyway.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return ReadFailure{false, std::strerror(errno)};
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return ReadFailure{true, std::strerror(errno)};
  if (S_ISDIR(info.st_mode)) return ReadFailure{false, std::strerror(EISDIR)};
  if (!S_ISREG(info.st_mode)) return ReadFailure{false, "not a regular file"};

  // `pending` holds the start of a line whose end has not been read yet; it
  // never grows past `longest` + 1 bytes.
  std::string pending;
  // Left uninitialised: only what is read into it is touched.
  const std::unique_ptr<char[]> buffer(new char[kChunk]);
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer.get(), kChunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return ReadFailure{true, std::strerror(errno)};
    }
    if (n == 0) break;
    std::string_view bytes(buffer.get(), static_cast<std::size_t>(n));
    while (!bytes.empty()) {
      const std::size_t newline = bytes.find('\n');
      const std::string_view piece = bytes.substr(0, newline);
      if (pending.size() + piece.size() > longest) {
        pending.append(piece.substr(0, longest + 1 - pending.size()));
        line(pending);
        return std::nullopt;
      }
      if (newline == std::string_view::npos) {
        pending.append(piece);
        break;
      }
      bytes.remove_prefix(newline + 1);
      bool more;
      if (pending.empty()) {
        more = line(piece);
      } else {
        pending.append(piece);
        more = line(pending);
        pending.clear();
      }
      if (!more) return std::nullopt;
    }
  }
  if (!pending.empty()) line(pending);
  return std::nullopt;
}

}  // namespace rvx
