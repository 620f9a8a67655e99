#include <csignal>

#include "cli/cli.hpp"

int main(int argc, char** argv) {
  // Past the file-size limit a write fails with EFBIG, which every file
  // command reports, instead of the signal killing the program with a
  // temporary file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  return rvx::RunCommandLine(argc, argv);
}
