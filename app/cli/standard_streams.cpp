#include "app/cli/standard_streams.hpp"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "files/atomic_write.hpp"
#include "files/read_file.hpp"

#if __has_include(<ext/stdio_sync_filebuf.h>)
#include <ext/stdio_sync_filebuf.h>
#else
#include <iostream>
#endif

namespace rvx {

#if __has_include(<ext/stdio_sync_filebuf.h>)

namespace {

// Streams over the C library's stdin, stdout and stderr, made as std::cin,
// std::cout and std::cerr are: each operation goes through the C stream with
// its buffering, input and error output flush the output first, and error
// output is flushed after each operation.
struct Streams {
  __gnu_cxx::stdio_sync_filebuf<char> inputBuffer{stdin};
  __gnu_cxx::stdio_sync_filebuf<char> outputBuffer{stdout};
  __gnu_cxx::stdio_sync_filebuf<char> errorBuffer{stderr};
  std::istream input{&inputBuffer};
  std::ostream output{&outputBuffer};
  std::ostream error{&errorBuffer};

  Streams() {
    input.tie(&output);
    error.tie(&output);
    error.setf(std::ios_base::unitbuf);
  }
};

Streams& streams() {
  static Streams made;
  return made;
}

}  // namespace

std::istream& StandardInput() {
  return streams().input;
}
std::ostream& StandardOutput() {
  return streams().output;
}
std::ostream& StandardError() {
  return streams().error;
}

#else

// Without the C++ library's streams over C streams, the standard ones.
std::istream& StandardInput() {
  return std::cin;
}
std::ostream& StandardOutput() {
  return std::cout;
}
std::ostream& StandardError() {
  return std::cerr;
}

#endif

void WriteBlock(std::ostream& out, std::string_view bytes) {
  if (&out != &StandardOutput() || !out.flush()) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return;
  }
  if (WriteDescriptor(STDOUT_FILENO, bytes) != 0) out.setstate(std::ios_base::badbit);
}

bool ReadBlocks(std::istream& in, const std::function<bool(std::string_view)>& block) {
  if (&in == &StandardInput()) return !ReadDescriptorPieces(STDIN_FILENO, block);
  // A stream of a test.
  constexpr std::size_t kBlock = kReadPieceMost;
  const std::unique_ptr<char[]> buffer(new char[kBlock]);
  for (;;) {
    in.read(buffer.get(), static_cast<std::streamsize>(kBlock));
    if (in.bad()) return false;
    const auto count = static_cast<std::size_t>(in.gcount());
    if (count == 0 || !block(std::string_view(buffer.get(), count))) return true;
  }
}

}  // namespace rvx
