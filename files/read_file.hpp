// Reading an input file for "Open" and the batch command, line by line, so
// that a file is refused at its first bad line without the rest being read.
// Only a regular file is read: a directory, a FIFO or a device (/dev/zero,
// say) is refused as a file that cannot be opened.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/byte_search.hpp"

namespace rvx {

struct ReadFailure {
  bool opened;         // the file was opened but could not be read
  std::string reason;  // the system's description of the error
};

// The most bytes a read hands over at once. Small enough that a short
// input touches little memory, large enough that a long one takes few reads.
inline constexpr std::size_t kReadPieceMost = 32 * 1024;

// Hands what the open descriptor `fd` reads to `piece`, in pieces of up to
// kReadPieceMost bytes, until `piece` returns false or the input ends; the
// system's description of a read error, or nullopt.
std::optional<std::string> ReadDescriptorPieces(int fd,
                                                const std::function<bool(std::string_view)>& piece);

// Hands the bytes of the regular file `path` to `piece` as they are read,
// in pieces of up to kReadPieceMost bytes, until `piece` returns false or the
// file ends.
std::optional<ReadFailure> ReadPieces(const std::string& path,
                                      const std::function<bool(std::string_view)>& piece);

// Cuts bytes that come piece by piece into lines: each line goes to a
// consumer without its "\n" (a "\r" before it stays). A line longer than
// `longest` bytes is handed over cut to `longest` + 1 bytes, so that it can
// be told from every line that fits, and the splitting then stops.
class LineSplitter {
 public:
  explicit LineSplitter(std::size_t longest) : m_longest(longest) {}

  // Hands over the lines that `bytes` completes; false once `line` returned
  // false or a line was cut, when no more bytes are wanted.
  template <typename Line>
  bool feed(std::string_view bytes, Line&& line) {
    return feed(
        bytes, [](std::string_view&) { return true; }, line);
  }
  // The same, offering the bytes to `run` first whenever they start at the
  // start of a line: `run` may take whole lines from the front of them
  // itself (lines it can read faster than one at a time), and returns false
  // when no more bytes are wanted.
  template <typename Run, typename Line>
  bool feed(std::string_view bytes, Run&& run, Line&& line) {
    while (!bytes.empty()) {
      if (m_pending.empty()) {
        if (!run(bytes)) return stop();
        if (bytes.empty()) break;
      }
      const std::size_t newline = FindNewline(bytes);
      const std::string_view piece = bytes.substr(0, newline);
      if (m_pending.size() + piece.size() > m_longest) {
        m_pending.append(piece.substr(0, m_longest + 1 - m_pending.size()));
        line(std::string_view(m_pending));
        return stop();
      }
      if (newline == std::string_view::npos) {
        m_pending.append(piece);
        return true;
      }
      bytes.remove_prefix(newline + 1);
      bool more;
      if (m_pending.empty()) {
        more = line(piece);
      } else {
        m_pending.append(piece);
        more = line(std::string_view(m_pending));
        m_pending.clear();
      }
      if (!more) return stop();
    }
    return true;
  }
  // At the end of the bytes: a last line without "\n" is handed over too.
  template <typename Line>
  void finish(Line&& line) {
    if (!m_stopped && !m_pending.empty()) line(std::string_view(m_pending));
  }

 private:
  bool stop() {
    m_stopped = true;
    return false;
  }
  // The first "\n" of `bytes`; the first 16 bytes are looked at without a
  // call, as the lines of the program's files are short.
  static std::size_t FindNewline(std::string_view bytes) {
    if (bytes.size() >= 16) {
      if (const std::uint64_t first = BytesEqualTo(bytes.data(), '\n'))
        return static_cast<std::size_t>(std::countr_zero(first)) / 8;
      if (const std::uint64_t second = BytesEqualTo(bytes.data() + 8, '\n'))
        return 8 + static_cast<std::size_t>(std::countr_zero(second)) / 8;
    }
    return bytes.find('\n');
  }

  std::size_t m_longest;
  // The start of a line whose end has not come yet; it never grows past
  // `longest` + 1 bytes.
  std::string m_pending;
  bool m_stopped = false;
};

// The lines of the regular file `path`, split as LineSplitter does, handed
// to `line` until it returns false or the file ends.
template <typename Line>
std::optional<ReadFailure> ReadLinesOf(const std::string& path, std::size_t longest, Line&& line) {
  return ReadLinesOf(
      path, longest, [](std::string_view&) { return true; }, line);
}
// The same with lines taken by `run` as LineSplitter::feed offers them.
template <typename Run, typename Line>
std::optional<ReadFailure> ReadLinesOf(const std::string& path, std::size_t longest, Run&& run,
                                       Line&& line) {
  LineSplitter splitter(longest);
  auto failure =
      ReadPieces(path, [&](std::string_view bytes) { return splitter.feed(bytes, run, line); });
  if (!failure) splitter.finish(line);
  return failure;
}

// The same with any callable.
std::optional<ReadFailure> ReadLines(const std::string& path, std::size_t longest,
                                     const std::function<bool(std::string_view)>& line);

}  // namespace rvx
