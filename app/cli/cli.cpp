#include "app/cli/cli.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "app/cli/baud.hpp"
#include "app/cli/check.hpp"
#include "app/cli/command_line.hpp"
#include "app/cli/decode.hpp"
#include "app/cli/diff.hpp"
#include "app/cli/generate.hpp"
#include "app/cli/sequence_input.hpp"
#include "app/cli/show.hpp"
#include "app/cli/standard_streams.hpp"
#include "app/shell/app.hpp"
#include "app/shell/texts.hpp"

namespace rvx {

int RunCommandLine(int argc, char** argv) {
  if (argc <= 1) return RunInteractive();
  const char* const command = argv[1];
  if (std::strcmp(command, "generate") == 0)
    return RunGenerate(argc - 1, argv + 1, StandardOutput(), StandardError());
  if (std::strcmp(command, "decode") == 0)
    return RunDecode(argc - 1, argv + 1, StandardInput(), StandardOutput(), StandardError());
  if (std::strcmp(command, "show") == 0)
    return RunShow(argc - 1, argv + 1, StandardOutput(), StandardError());
  if (std::strcmp(command, "baud") == 0)
    return RunBaud(argc - 1, argv + 1, StandardOutput(), StandardError());
  if (std::strcmp(command, "check") == 0)
    return RunCheck(argc - 1, argv + 1, StandardInput(), StandardOutput(), StandardError());
  if (std::strcmp(command, "diff") == 0)
    return RunDiff(argc - 1, argv + 1, StandardInput(), StandardOutput(), StandardError());
  const bool version = std::strcmp(command, "--version") == 0;
  const bool help = std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0;
  // The two texts go out through the C library alone: the C++ streams are
  // not worth setting up for them.
  if (argc == 2 && version) {
    std::printf("rvx %.*s\n", static_cast<int>(kVersionText.size()), kVersionText.data());
    return 0;
  }
  if (argc == 2 && help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  // rvx FILE: the program with that code sequence file loaded. The file is
  // read and checked before the screen starts, so that a fault is reported
  // as the batch commands report it.
  if (command[0] != '-') {
    if (argc > 2)
      return UsageError(StandardError(), "", "unexpected argument: " + Excerpt(argv[2]));
    auto input = ReadSequenceInput(command);
    if (auto* message = std::get_if<std::string>(&input)) {
      PutMessage(StandardError(), *message);
      return 1;
    }
    const StartFile file{command, std::move(std::get<std::vector<SequenceFileLine>>(input))};
    return RunInteractive(&file);
  }
  // --help and --version stand alone: anything after them is unknown too.
  const char* const unknown = version || help ? argv[2] : command;
  return UsageError(StandardError(), "", "unknown argument: " + Excerpt(unknown));
}

}  // namespace rvx
