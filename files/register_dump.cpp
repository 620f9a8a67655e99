#include "files/register_dump.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace rvx {
namespace {

std::string_view trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Register names are upper case ASCII; a dump may spell them in either case
// (folded without the locale, which no name needs).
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

// The usual line, "NAME=hhhh" with nothing around it, read at once: the
// register index and word, or nullopt for any other line (which the general
// reading then takes, faults and all).
std::optional<std::pair<int, std::uint16_t>> plainPair(std::string_view line) {
  std::size_t equals = 0;
  while (equals < line.size() && line[equals] != '=') {
    const char c = line[equals];
    if (c == ' ' || c == '\t' || c == '\r' || c == '#') return std::nullopt;
    ++equals;
  }
  const std::size_t digits = line.size() - equals - 1;
  if (equals == 0 || equals == line.size() || digits == 0 || digits > 4) return std::nullopt;
  const std::optional<std::uint16_t> word = FromHexText(line.substr(equals + 1));
  if (!word) return std::nullopt;
  const std::optional<int> index = registerNamed(line.substr(0, equals));
  if (!index) return std::nullopt;
  return std::pair{*index, *word};
}

}  // namespace

std::string DumpErrorText(const DumpError& error) {
  if (error.line == 0) return error.message;
  return "line " + std::to_string(error.line) + ": " + error.message;
}

void RegisterDumpReader::takeLine(std::string_view line) {
  ++m_lineNumber;
  if (const auto pair = plainPair(line)) {
    m_dump.words[static_cast<std::size_t>(pair->first)] = pair->second;
    m_dump.named.set(static_cast<std::size_t>(pair->first));
    return;
  }
  const std::string_view text = trim(line.substr(0, line.find('#')));
  if (!text.empty()) take(text, m_lineNumber);
}

void RegisterDumpReader::takePair(std::string_view pair) {
  take(pair, 0);
}

void RegisterDumpReader::take(std::string_view pair, int line) {
  const auto fault = [&](std::string message) { m_errors.push_back({line, std::move(message)}); };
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
  m_dump.words[static_cast<std::size_t>(*index)] = *word;
  m_dump.named.set(static_cast<std::size_t>(*index));
}

bool ReadRegisterDump(std::istream& in, RegisterDumpReader& reader) {
  constexpr std::size_t kBlock = 64 * 1024;
  // Left uninitialised: only what is read into it is touched.
  const std::unique_ptr<char[]> block(new char[kBlock]);
  std::string pending;  // the start of a line that goes on in the next block
  while (in.read(block.get(), kBlock) || in.gcount() > 0) {
    std::string_view bytes(block.get(), static_cast<std::size_t>(in.gcount()));
    for (std::size_t newline; (newline = bytes.find('\n')) != std::string_view::npos;) {
      if (pending.empty()) {
        reader.takeLine(bytes.substr(0, newline));
      } else {
        pending.append(bytes.substr(0, newline));
        reader.takeLine(pending);
        pending.clear();
      }
      bytes.remove_prefix(newline + 1);
    }
    pending.append(bytes);
  }
  if (!pending.empty()) reader.takeLine(pending);
  return !in.bad();
}

}  // namespace rvx
