#include "app/cli/command_line.hpp"

#include <climits>
#include <cstddef>
#include <string_view>

#include "app/cli/generate.hpp"
#include "files/printable.hpp"

namespace rvx {
namespace {

// The option getopt stopped at: a short one by its letter (it may stand
// inside a group such as -xv, where the word is not the option), a long one
// as typed.
std::string OptionText(int shortOption, std::string_view argument) {
  if (argument.starts_with("--") || shortOption == 0) return std::string(argument);
  return std::string("-") + static_cast<char>(shortOption);
}

// The usage text's lines up to the one of --help and --version.
std::string_view Synopsis() {
  constexpr std::string_view kLastLine = "rvx --help | --version\n";
  const std::string_view usage = UsageText();
  const std::size_t last = usage.find(kLastLine);
  return last == std::string_view::npos ? usage : usage.substr(0, last + kLastLine.size());
}

}  // namespace

void PutMessage(std::ostream& err, std::string_view message) {
  err << "rvx: " << Printable(message) << "\n";
}

void PutUsageHint(std::ostream& err) {
  err << Synopsis() << "Try 'rvx --help' for more.\n";
}

int UsageError(std::ostream& err, std::string_view command, std::string_view message) {
  PutMessage(err, command.empty() ? std::string(message)
                                  : std::string(command) + ": " + std::string(message));
  PutUsageHint(err);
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
                          "option needs a value: " + Excerpt(OptionText(optopt, argv[optind - 1])));
      case '?':
        return UsageError(err, command,
                          "unknown option: " + Excerpt(OptionText(optopt, argv[optind - 1])));
      default:
        if (auto error = take(option, optarg)) return UsageError(err, command, *error);
    }
  }
}

std::string Excerpt(std::string_view value, std::size_t longest) {
  if (value.size() <= longest) return std::string(value);
  return std::string(value.substr(0, longest)) + "...";
}

std::string ExcerptPath(std::string_view path) {
  return Excerpt(path, PATH_MAX);
}

void PutLine(std::ostream& out, std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << "\n";
}

}  // namespace rvx
