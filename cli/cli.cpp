#include "cli/cli.hpp"

#include <cstdio>
#include <cstring>

namespace rvx {

int RunCommandLine(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("RVX Version 1.2");
    return 0;
  }
  std::puts("rvx: not yet interactive");
  return 0;
}

}  // namespace rvx
