#include "cli/command_line.hpp"

#include <cstddef>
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

// The length of the UTF-8 character at the start of `text` that prints (not
// a C1 control), or 0 when its first byte is not one.
std::size_t PrintingCharacterLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  // The sequence's length, the lead byte's bits, and the least code point
  // of that length (below it the form is overlong).
  struct Form {
    unsigned char first, last;
    std::size_t length;
    unsigned char bits;
    char32_t least;
  };
  constexpr Form kForms[] = {
      {0xC2, 0xDF, 2, 0x1F, 0x80}, {0xE0, 0xEF, 3, 0x0F, 0x800}, {0xF0, 0xF4, 4, 0x07, 0x10000}};
  const Form* form = nullptr;
  for (const Form& f : kForms)
    if (lead >= f.first && lead <= f.last) form = &f;
  if (form == nullptr) return 0;
  const std::size_t length = form->length;
  char32_t code = lead & form->bits;
  const char32_t least = form->least;
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code <= 0x9F) return 0;  // C1 controls
  return length;
}

// The usage text's lines up to the one of --help and --version.
std::string_view Synopsis() {
  constexpr std::string_view kLastLine = "rvx --help | --version\n";
  const std::string_view usage = UsageText();
  const std::size_t last = usage.find(kLastLine);
  return last == std::string_view::npos ? usage : usage.substr(0, last + kLastLine.size());
}

}  // namespace

std::string Printable(std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = PrintingCharacterLength(text);
    if (length > 0) {
      shown += text.substr(0, length);
      text.remove_prefix(length);
      continue;
    }
    const auto c = static_cast<unsigned char>(text.front());
    shown += "\\x";
    shown += kHex[c >> 4];
    shown += kHex[c & 0xF];
    text.remove_prefix(1);
  }
  return shown;
}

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
