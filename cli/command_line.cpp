#include "cli/command_line.hpp"

#include <string_view>

#include "cli/generate.hpp"

namespace rvx {
namespace {

// The option getopt stopped at: a short one by its letter (it may stand
// inside a group such as -xv, where the word is not the option), a long one
// as typed.
std::string OptionText(int shortOption, std::string_view argument) {
  if (argument.starts_with("--") || shortOption == 0) return std::string(argument);
  return std::string("-") + static_cast<char>(shortOption);
}

}  // namespace

int UsageError(std::ostream& err, const char* command, const std::string& message) {
  err << "rvx: " << command << ": " << message << "\n" << UsageText();
  return 2;
}

std::optional<int> ReadOptions(int argc, char** argv, const char* command, const char* shortOptions,
                               const option* options, const OptionTaker& take, std::ostream& out,
                               std::ostream& err) {
  optind = 0;  // a fresh scan, also when called more than once
  opterr = 0;
  for (;;) {
    const int option = getopt_long(argc, argv, shortOptions, options, nullptr);
    if (option == -1) return std::nullopt;
    switch (option) {
      case 'h':
        out << UsageText();
        return 0;
      case ':':
        return UsageError(err, command,
                          "option needs a value: " + OptionText(optopt, argv[optind - 1]));
      case '?':
        return UsageError(err, command, "unknown option: " + OptionText(optopt, argv[optind - 1]));
      default:
        if (auto error = take(option, optarg)) return UsageError(err, command, *error);
    }
  }
}

void PutLine(std::ostream& out, std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << "\n";
}

}  // namespace rvx
