// What every fuzz target needs besides its entry point: a check that stops
// the run as a finding, the input as a file for the commands that read one,
// and the test that a text shown to the user holds no control bytes.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rvx::fuzz {

// A broken promise: the message, then abort(), which libFuzzer reports as a
// crash and saves the input for.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty())
    std::fprintf(stderr, "----\n%.*s\n----\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void Check(bool condition, std::string_view what, std::string_view detail = {}) {
  if (!condition) Fail(what, detail);
}

// The bytes written to the file `name` of this process's own directory,
// overwritten by every call with that name; its path. The directory is made
// on first use in /dev/shm when there is one (a
// file in memory: ext4 starts writing a file back each time it is truncated
// and closed, which slows every input down) or else in $TMPDIR or /tmp, and
// removed at exit.
inline std::string InputFile(std::string_view bytes, std::string_view name = "INPUT.RVX") {
  static const std::string directory = [] {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, error) && ::access(memory.c_str(), W_OK | X_OK) == 0
            ? memory
            : std::filesystem::temp_directory_path();
    std::string dir = (base / "rvx-fuzz-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) Fail("cannot make a temporary directory");
    static const std::string made = dir;
    std::atexit([] { std::filesystem::remove_all(made); });
    return dir;
  }();
  const std::string path = directory + "/" + std::string(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("cannot write the input file");
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) Fail("cannot write the input file");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
  return path;
}

// Whether `text` reaches a terminal as plain text: valid UTF-8 without C0
// controls (other than the line end "\n"), DEL or C1 controls.
inline bool IsPlainText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\n') || c == 0x7F) return false;
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto more = static_cast<unsigned char>(text[i + k]);
      if ((more & 0xC0) != 0x80) return false;
      code = code << 6 | (more & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    if (code <= 0x9F) return false;  // a C1 control
    i += length;
  }
  return true;
}

// The input's bytes as arguments: split at NUL bytes, at most `most` of them.
inline std::vector<std::string> ArgumentsOf(std::string_view bytes, std::size_t most) {
  std::vector<std::string> arguments;
  while (!bytes.empty() && arguments.size() < most) {
    const std::size_t nul = bytes.find('\0');
    arguments.emplace_back(bytes.substr(0, nul));
    bytes.remove_prefix(nul == std::string_view::npos ? bytes.size() : nul + 1);
  }
  return arguments;
}

}  // namespace rvx::fuzz
