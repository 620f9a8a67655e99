#include <csignal>
#include <cstdio>
#include <new>

#include "app/cli/cli.hpp"

int main(int argc, char** argv) {
  // Past the file-size limit a write fails with EFBIG, which every file
  // command reports, instead of the signal killing the program with a
  // temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return rvx::RunCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    // A batch command that ran out of memory (the interactive program saves
    // its work and ends on its own); temporary files are gone by now.
    std::fputs("rvx: out of memory\n", stderr);
    return 1;
  }
}
