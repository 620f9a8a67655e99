/*
 * Picks what the program does from its first argument: none starts the interactive program,
 * "generate" goes to RunGenerate with argv moved on by one so that the command word takes the
 * program name's place, and an unmatched line prints the usage text and returns 2.
 */
#include "cli/cli.hpp"

#include <cstring>
#include <iostream>

#include "cli/generate.hpp"
#include "shell/app.hpp"
#include "shell/texts.hpp"

namespace rvx {

int RunCommandLine(int argc, char** argv) {
  if (argc <= 1) return RunInteractive();
  const char* const command = argv[1];
  if (std::strcmp(command, "generate") == 0)
    return RunGenerate(argc - 1, argv + 1, std::cout, std::cerr);
  const char* const unknown = argc > 2 ? argv[2] : command;
  if (argc == 2 && std::strcmp(command, "--version") == 0) {
    std::cout << "RVX Version " << kVersionText << "\n";
    return 0;
  }
  if (argc == 2 && (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0)) {
    std::cout << UsageText();
    return 0;
  }
  std::cerr << "rvx: unknown argument: " << unknown << "\n" << UsageText();
  return 2;
}

}  // namespace rvx
