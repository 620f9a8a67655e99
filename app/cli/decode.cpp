#include "app/cli/decode.hpp"

#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// Register names are upper case ASCII; the user may type them in either case.
std::optional<int> registerNamed(std::string_view name) {
  char upper[16];
  if (name.size() > sizeof upper) return std::nullopt;  // longer than any name
  for (std::size_t i = 0; i < name.size(); ++i)
    upper[i] = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
  return FindRegister(std::string_view(upper, name.size()));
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

// Takes one "REG=VALUE" or "REG VALUE" pair; `line` is its line of standard
// input, which a message names (0 for an argument).
void take(Dump& dump, std::string_view pair, int line, std::ostream& err) {
  const auto fault = [&](const std::string& message) {
    PutMessage(err, "decode: " + (line > 0 ? "line " + std::to_string(line) + ": " : "") + message);
    dump.faulty = true;
  };
  std::size_t split = pair.find('=');
  if (split == std::string_view::npos) split = pair.find_first_of(" \t");
  if (split == std::string_view::npos) return fault("REG=VALUE expected: " + std::string(pair));
  const std::string_view name = trim(pair.substr(0, split));
  const std::string_view value = trim(pair.substr(split + 1));
  if (name.empty()) return fault("REG=VALUE expected: " + std::string(pair));
  const std::optional<int> index = registerNamed(name);
  if (!index) return fault("unknown register: " + std::string(name));
  const std::optional<std::uint16_t> word = wordFrom(value);
  if (!word)
    return fault("bad value for " + std::string(RegisterAt(*index).name) + ": " +
                 std::string(value) + " (1 to 4 hexadecimal digits)");
  dump.words[static_cast<std::size_t>(*index)] = *word;
  dump.named.set(static_cast<std::size_t>(*index));
}

// Takes the pairs of a dump, one per line of `in`, skipping blank lines and
// "#" comments. `in` is read in large blocks; false when it could not be read.
bool readDump(std::istream& in, Dump& dump, std::ostream& err) {
  constexpr std::size_t kBlock = 64 * 1024;
  // Left uninitialised: only what is read into it is touched.
  const std::unique_ptr<char[]> block(new char[kBlock]);
  std::string pending;  // the start of a line that goes on in the next block
  int number = 0;
  const auto line = [&](std::string_view text) {
    ++number;
    text = trim(text.substr(0, text.find('#')));
    if (!text.empty()) take(dump, text, number, err);
  };
  while (in.read(block.get(), kBlock) || in.gcount() > 0) {
    std::string_view bytes(block.get(), static_cast<std::size_t>(in.gcount()));
    for (std::size_t newline; (newline = bytes.find('\n')) != std::string_view::npos;) {
      if (pending.empty()) {
        line(bytes.substr(0, newline));
      } else {
        pending.append(bytes.substr(0, newline));
        line(pending);
        pending.clear();
      }
      bytes.remove_prefix(newline + 1);
    }
    pending.append(bytes);
  }
  if (!pending.empty()) line(pending);
  return !in.bad();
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
             " takes 1, 2 or 3: " + value;
    (option == 'r' ? levels.rx : levels.tx) = *level;
    return std::nullopt;
  };
  if (auto status = ReadOptions(argc, argv, "decode", ":h", kOptions, takeLevel, out, err))
    return *status;

  Dump dump;
  if (optind < argc) {
    for (int i = optind; i < argc; ++i) {
      const std::string_view pair = argv[i];
      if (pair.find('=') == std::string_view::npos)
        return UsageError(err, "decode", "REG=VALUE expected: " + std::string(pair));
      take(dump, pair, 0, err);
    }
    // Bad pairs among the arguments are a usage error; bad lines of a dump
    // are not.
    if (dump.faulty) PutUsageHint(err);
  } else {
    if (!readDump(in, dump, err)) {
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
