#include "cli/cli.hpp"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/generate.hpp"
#include "shell/app.hpp"

namespace rvx {

int RunCommandLine(int argc, char** argv) {
  if (argc <= 1) return RunInteractive();
  const char* const command = argv[1];
  if (std::strcmp(command, "--version") == 0) {
    std::puts("RVX Version 1.2");
    return 0;
  }
  if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
    std::cout << UsageText();
    return 0;
  }
  if (std::strcmp(command, "generate") == 0)
    return RunGenerate(argc - 1, argv + 1, std::cout, std::cerr);
  std::cerr << "rvx: unknown argument: " << command << "\n" << UsageText();
  return 2;
}

}  // namespace rvx
