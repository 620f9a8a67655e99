#include "app/cli/cli.hpp"

#include <cstring>
#include <iostream>
#include <string>

#include "app/cli/baud.hpp"
#include "app/cli/check.hpp"
#include "app/cli/command_line.hpp"
#include "app/cli/decode.hpp"
#include "app/cli/diff.hpp"
#include "app/cli/generate.hpp"
#include "app/cli/show.hpp"
#include "app/shell/app.hpp"
#include "app/shell/texts.hpp"

namespace rvx {

int RunCommandLine(int argc, char** argv) {
  if (argc <= 1) return RunInteractive();
  const char* const command = argv[1];
  if (std::strcmp(command, "generate") == 0)
    return RunGenerate(argc - 1, argv + 1, std::cout, std::cerr);
  if (std::strcmp(command, "decode") == 0)
    return RunDecode(argc - 1, argv + 1, std::cin, std::cout, std::cerr);
  if (std::strcmp(command, "show") == 0) return RunShow(argc - 1, argv + 1, std::cout, std::cerr);
  if (std::strcmp(command, "baud") == 0) return RunBaud(argc - 1, argv + 1, std::cout, std::cerr);
  if (std::strcmp(command, "check") == 0)
    return RunCheck(argc - 1, argv + 1, std::cin, std::cout, std::cerr);
  if (std::strcmp(command, "diff") == 0)
    return RunDiff(argc - 1, argv + 1, std::cin, std::cout, std::cerr);
  const bool version = std::strcmp(command, "--version") == 0;
  const bool help = std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0;
  if (argc == 2 && version) {
    std::cout << "RVX Version " << kVersionText << "\n";
    return 0;
  }
  if (argc == 2 && help) {
    std::cout << UsageText();
    return 0;
  }
  // --help and --version stand alone: anything after them is unknown too.
  const char* const unknown = version || help ? argv[2] : command;
  return UsageError(std::cerr, "", std::string("unknown argument: ") + unknown);
}

}  // namespace rvx
