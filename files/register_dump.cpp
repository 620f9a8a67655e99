#include "files/register_dump.hpp"

#include <array>
#include <cstdint>
#include <cstring>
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

// Register names are upper case ASCII letters and digits; a dump may spell
// them in either case (folded without the locale, which no name needs). Each
// character that may stand in a name, folded to upper case; 0 for the others.
constexpr std::array<char, 256> kNameCharacters = [] {
  std::array<char, 256> folded{};
  for (char c = '0'; c <= '9'; ++c) folded[static_cast<unsigned char>(c)] = c;
  for (char c = 'A'; c <= 'Z'; ++c) {
    folded[static_cast<unsigned char>(c)] = c;
    folded[static_cast<unsigned char>(c - 'A' + 'a')] = c;
  }
  return folded;
}();

std::optional<int> registerNamed(std::string_view name) {
  if (name.empty() || name.size() > kLongestRegisterName) return std::nullopt;
  std::uint32_t key = 0;
  for (const char c : name) {
    const char folded = kNameCharacters[static_cast<unsigned char>(c)];
    if (folded == 0) return std::nullopt;
    key = (key << 8) | static_cast<unsigned char>(folded);
  }
  const int index = RegisterWithNameKey(key);
  if (index < 0) return std::nullopt;
  return index;
}

// 1 to 4 hexadecimal digits, with an optional 0x.
std::optional<std::uint16_t> wordFrom(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  if (text.empty() || text.size() > 4) return std::nullopt;
  return FromHexText(text);
}

// The usual line, "NAME=hhhh" with nothing around it, read in one pass from
// `p`: where it ends (its "\n", or `end`), or null for any other line, which
// the general reading then takes, faults and all. Nothing is read at or past
// `end`.
const char* takePlain(const char* p, const char* end, RegisterDump& dump) {
  std::uint32_t key = 0;
  const char* const name = p;
  for (;; ++p) {
    if (p == end) return nullptr;
    const char folded = kNameCharacters[static_cast<unsigned char>(*p)];
    if (folded == 0) break;
    if (static_cast<std::size_t>(p - name) == kLongestRegisterName) return nullptr;
    key = (key << 8) | static_cast<unsigned char>(folded);
  }
  if (*p != '=' || p == name) return nullptr;
  const char* const digits = ++p;
  unsigned word = 0;
  for (; p != end; ++p) {
    const unsigned digit = HexDigitValue(*p);
    if (digit > 15) break;
    if (p - digits == 4) return nullptr;
    word = word * 16 + digit;
  }
  if (p == digits || (p != end && *p != '\n')) return nullptr;
  const int index = RegisterWithNameKey(key);
  if (index < 0) return nullptr;
  dump.words[static_cast<std::size_t>(index)] = static_cast<std::uint16_t>(word);
  dump.named.set(static_cast<std::size_t>(index));
  return p;
}

}  // namespace

std::string DumpErrorText(const DumpError& error) {
  if (error.line == 0) return error.message;
  return "line " + std::to_string(error.line) + ": " + error.message;
}

void RegisterDumpReader::takeLine(std::string_view line) {
  ++m_lineNumber;
  const char* const end = line.data() + line.size();
  if (takePlain(line.data(), end, m_dump) != end) takeOther(line);
}

void RegisterDumpReader::takeLines(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end) {
    ++m_lineNumber;
    const char* lineEnd = takePlain(p, end, m_dump);
    if (lineEnd == nullptr) {
      lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (lineEnd == nullptr) lineEnd = end;
      takeOther(std::string_view(p, static_cast<std::size_t>(lineEnd - p)));
    }
    if (lineEnd == end) break;
    p = lineEnd + 1;
  }
}

void RegisterDumpReader::takeOther(std::string_view line) {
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
  // Whole lines are taken straight from the block; the start of a line that
  // goes on past it moves to the front and is completed by the next read. A
  // block that holds no line end grows.
  std::size_t size = 64 * 1024;
  // Left uninitialised: only what is read into it is touched.
  std::unique_ptr<char[]> block(new char[size]);
  std::size_t held = 0;  // bytes of an unfinished line at the front
  while (in.read(block.get() + held, static_cast<std::streamsize>(size - held)) ||
         in.gcount() > 0) {
    const std::size_t filled = held + static_cast<std::size_t>(in.gcount());
    const char* const last = static_cast<const char*>(::memrchr(block.get(), '\n', filled));
    if (last == nullptr) {
      held = filled;
      if (held == size) {
        std::unique_ptr<char[]> larger(new char[2 * size]);
        std::memcpy(larger.get(), block.get(), held);
        block = std::move(larger);
        size *= 2;
      }
      continue;
    }
    const auto whole = static_cast<std::size_t>(last - block.get()) + 1;
    reader.takeLines(std::string_view(block.get(), whole));
    held = filled - whole;
    std::memmove(block.get(), block.get() + whole, held);
  }
  if (held > 0) reader.takeLines(std::string_view(block.get(), held));
  return !in.bad();
}

}  // namespace rvx
