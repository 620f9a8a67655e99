// `rvx decode` on any dump read from standard input, and on its lines given
// as arguments. Against the dump rules, written plainly below: every line
// that is neither blank nor a comment is a pair or gets one message; a dump
// without a faulty line prints exactly the registers it names, in register
// order. Messages and output hold no control bytes.
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/decode.hpp"
#include "device/model.hpp"
#include "editor/display_lines.hpp"
#include "fuzz_checks.hpp"
#include "support/batch_command.hpp"
#include "support/screen_lines.hpp"

namespace {

using namespace rvx;
using fuzz::Check;

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The register whose name is `name` in any case, or -1.
int RegisterOf(std::string_view name) {
  for (const Register& reg : Registers()) {
    const std::string_view own = reg.name;
    if (own.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < own.size(); ++i) same = same && Upper(name[i]) == own[i];
    if (same) return reg.index;
  }
  return -1;
}

// A pair is "NAME=VALUE" or, without "=", "NAME VALUE" (split at the first
// blank), blanks around either part ignored; NAME a register in any case,
// VALUE one to four hexadecimal digits after an optional 0x. The register, or
// -1 for a faulty pair.
int ReferencePair(std::string_view pair) {
  std::size_t split = pair.find('=');
  if (split == std::string_view::npos) split = pair.find_first_of(" \t");
  if (split == std::string_view::npos) return -1;
  const std::string_view name = Trim(pair.substr(0, split));
  std::string_view value = Trim(pair.substr(split + 1));
  const int reg = RegisterOf(name);
  if (reg < 0) return -1;
  if (value.size() > 2 && value[0] == '0' && Upper(value[1]) == 'X') value.remove_prefix(2);
  if (value.empty() || value.size() > 4) return -1;
  for (char c : value) {
    const char u = Upper(c);
    if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F'))) return -1;
  }
  return reg;
}

// Runs decode with `arguments`, `input` on standard input.
testing::CommandOutcome Decode(std::vector<std::string> arguments, const std::string& input) {
  std::istringstream in(input);
  return testing::RunBatchCommand("decode", std::move(arguments),
                                  [&](int argc, char** argv, std::ostream& out, std::ostream& err) {
                                    return RunDecode(argc, argv, in, out, err);
                                  });
}

void CheckPlain(const testing::CommandOutcome& run) {
  Check(fuzz::IsPlainText(run.out), "decode printed a control byte", run.out);
  Check(fuzz::IsPlainText(run.err), "decode's message holds a control byte", run.err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);

  // The dump's lines by the rules: a "#" starts a comment.
  std::set<int> named;
  std::vector<int> faultyLines;
  std::vector<std::string> pairs;
  int number = 0;
  for (const std::string& line : testing::LinesOf(input)) {
    ++number;
    const std::string_view text = Trim(std::string_view(line).substr(0, line.find('#')));
    if (text.empty()) continue;
    pairs.emplace_back(text);
    const int reg = ReferencePair(text);
    if (reg < 0)
      faultyLines.push_back(number);
    else
      named.insert(reg);
  }

  const auto dump = Decode({}, input);
  CheckPlain(dump);
  Check(dump.status == (faultyLines.empty() ? 0 : 2), "decode's exit status", dump.err);
  const std::vector<std::string> messages = testing::LinesOf(dump.err);
  Check(messages.size() == faultyLines.size(), "one message per faulty line", dump.err);
  for (std::size_t i = 0; i < messages.size(); ++i)
    Check(messages[i].starts_with("rvx: decode: line " + std::to_string(faultyLines[i]) + ": "),
          "a message names another line", dump.err);
  if (dump.status == 0) {
    // Each register's block starts with its header line, blocks apart by an
    // empty line.
    std::vector<std::string> headers;
    bool blockStart = true;
    for (const std::string& line : testing::LinesOf(dump.out)) {
      if (blockStart) headers.push_back(line);
      blockStart = line.empty();
    }
    std::vector<std::string> expected;
    for (const int reg : named)
      expected.push_back(testing::Trimmed(RegisterHeaderText(RegisterAt(reg))));
    Check(headers == expected, "decode shows other registers than the dump names", dump.out);
  } else {
    Check(dump.out.empty(), "decode printed registers of a faulty dump", dump.out);
  }

  // The same pairs as arguments (which hold no NUL byte). An argument that
  // starts with "-" is an option, so only the exit status and the texts are
  // checked then.
  if (pairs.size() <= 32 && input.find('\0') == std::string::npos) {
    const auto arguments = Decode(pairs, "");
    CheckPlain(arguments);
    bool options = false;
    bool allPairs = true;
    for (const std::string& pair : pairs) {
      options = options || pair.starts_with('-');
      allPairs = allPairs && pair.find('=') != std::string::npos;
    }
    if (!options && !pairs.empty()) {
      Check(arguments.status == (allPairs && faultyLines.empty() ? 0 : 2),
            "decode's exit status for arguments", arguments.err);
      if (arguments.status == 0)
        Check(arguments.out == dump.out, "arguments decode otherwise than a dump");
    } else {
      Check(arguments.status == 0 || arguments.status == 2, "decode's exit status for options",
            arguments.err);
    }
  }
  return 0;
}
