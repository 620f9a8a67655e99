#include "app/cli/decode.hpp"

#include <unistd.h>

#include <iostream>

#include <bitset>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command_line.hpp"
#include "app/cli/sequence_input.hpp"
#include "device/model.hpp"
#include "editor/display_lines.hpp"

namespace rvx {
namespace {

std::string_view trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Register names are upper case; the user may type them in either case.
std::optional<int> registerNamed(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return FindRegister(upper);
}

// 1 to 4 hexadecimal digits, with an optional 0x.
std::optional<std::uint16_t> wordFrom(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  if (text.empty() || text.size() > 4) return std::nullopt;
  return FromHexText(text);
}

// The words given so far over the reset values; a register given again takes
// its last word.
struct Dump {
  RegisterValues words = ResetValues();
  std::bitset<kRegisterCount> named;
  bool faulty = false;
};

// Takes one "REG=VALUE" or "REG VALUE" pair. `where` prefixes a message (the
// line of standard input, empty for an argument).
void take(Dump& dump, std::string_view pair, const std::string& where, std::ostream& err) {
  const auto fault = [&](const std::string& message) {
    PutMessage(err, "decode: " + where + message);
    dump.faulty = true;
  };
  std::size_t split = pair.find('=');
  if (split == std::string_view::npos) split = pair.find_first_of(" \t");
  if (split == std::string_view::npos) return fault("REG=VALUE expected: " + Excerpt(pair));
  const std::string_view name = trim(pair.substr(0, split));
  const std::string_view value = trim(pair.substr(split + 1));
  if (name.empty()) return fault("REG=VALUE expected: " + Excerpt(pair));
  const std::optional<int> index = registerNamed(name);
  if (!index) return fault("unknown register: " + Excerpt(name));
  const std::optional<std::uint16_t> word = wordFrom(value);
  if (!word)
    return fault("bad value for " + std::string(RegisterAt(*index).name) + ": " +
                 Excerpt(value) + " (1 to 4 hexadecimal digits)");
  dump.words[static_cast<std::size_t>(*index)] = *word;
  dump.named.set(static_cast<std::size_t>(*index));
}

std::optional<std::uint16_t> levelFrom(std::string_view text) {
  if (text == "1") return 1;
  if (text == "2") return 2;
  if (text == "3") return 3;
  return std::nullopt;
}

}  // namespace

int RunDecode(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
  static const option kOptions[] = {{"rx-level", required_argument, nullptr, 'r'},
                                    {"tx-level", required_argument, nullptr, 't'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  LevelSelections levels;
  const auto takeLevel = [&](int option, const char* value) -> std::optional<std::string> {
    const std::optional<std::uint16_t> level = levelFrom(value);
    if (!level)
      return std::string(option == 'r' ? "--rx-level" : "--tx-level") +
             " takes 1, 2 or 3: " + Excerpt(value);
    (option == 'r' ? levels.rx : levels.tx) = *level;
    return std::nullopt;
  };
  if (auto status = ReadOptions(argc, argv, "decode", ":h", kOptions, takeLevel, out, err))
    return *status;

  Dump dump;
  // A lone "-" names standard input, as no words at all do.
  const bool fromInput = optind == argc || (optind + 1 == argc && IsStandardStream(argv[optind]));
  if (!fromInput) {
    for (int i = optind; i < argc; ++i) {
      const std::string_view pair = argv[i];
      if (pair.find('=') == std::string_view::npos)
        return UsageError(err, "decode", "REG=VALUE expected: " + Excerpt(pair));
      take(dump, pair, "", err);
    }
    // Bad pairs among the arguments are a usage error; bad lines of a dump
    // are not.
    if (dump.faulty) PutUsageHint(err);
  } else {
    // At a terminal nothing would show that the command waits for lines.
    if (&in == &std::cin && ::isatty(STDIN_FILENO) == 1)
      err << "rvx: decode: reading REG=VALUE lines from the terminal; end them with Ctrl-D\n";
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::string_view text = line;
      text = trim(text.substr(0, text.find('#')));
      if (!text.empty()) take(dump, text, "line " + std::to_string(number) + ": ", err);
    }
    if (in.bad()) {
      err << "rvx: decode: cannot read standard input\n";
      return 1;
    }
  }
  if (dump.faulty) return 2;

  bool first = true;
  for (const Register& reg : Registers()) {
    if (!dump.named.test(reg.index)) continue;
    if (!first) out << "\n";
    first = false;
    PutLine(out, RegisterHeaderText(reg));
    for (const Field& field : reg.fields) {
      const std::string text =
          ToBinaryText(ExtractField(field, dump.words[reg.index]), field.width);
      PutLine(out, IsAccessible(field, dump.words, levels)
                       ? FieldLineText(field, text)
                       : InaccessibleFieldLineText(field, text));
    }
  }
  return OutputStatus(out, err, "decode");
}

}  // namespace rvx
