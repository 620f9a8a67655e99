#include "files/register_dump.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "files/byte_search.hpp"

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
  char folded[kLongestRegisterName];
  for (std::size_t i = 0; i < name.size(); ++i) {
    folded[i] = kNameCharacters[static_cast<unsigned char>(name[i])];
    if (folded[i] == 0) return std::nullopt;
  }
  const int index = RegisterWithNameKey(RegisterNameKey(std::string_view(folded, name.size())));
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

// No plain line is longer (NAME=hhhh), and plainLine reads this many bytes.
constexpr std::size_t kLongestPlainLine = kLongestRegisterName + 5;
constexpr std::size_t kPlainLineBytes = 16;

// The usual line, "NAME=hhhh" with nothing around it, the `length` bytes at
// `p` (a line without its "\n"), read at once from the 16 bytes there: the
// register's index times 0x10000 plus the word, or -1 for any other line
// (which the general reading then takes, faults and all).
//
// The bytes are taken eight at a time: the name is what comes before the
// first "=", folded to upper case in one step, and the digits the rest. A
// byte that is not a name's finds no register, and each digit is checked.
[[gnu::always_inline]] inline int plainLine(const char* p, std::size_t length) {
  if (length - 3 > kLongestPlainLine - 3) return -1;  // also when shorter than 3
  const std::uint64_t head = Load8(p);
  // 8 when there is no "=" among the eight bytes.
  const unsigned nameLength =
      static_cast<unsigned>(std::countr_zero(ZeroBytes(head ^ ('=' * kEachByte)))) / 8;
  const unsigned digitCount = static_cast<unsigned>(length) - nameLength - 1;
  if (nameLength - 1 >= kLongestRegisterName || digitCount - 1 >= 4) return -1;
  // Lower case letters lose their 0x20 bit; other bytes stay as they are.
  const std::uint64_t low = head & ~kHighBits;
  const std::uint64_t atLeastA = low + (0x80 - 'a') * kEachByte;
  const std::uint64_t pastZ = low + (0x80 - 'z' - 1) * kEachByte;
  const std::uint64_t lower = atLeastA & ~pastZ & ~head & kHighBits;
  const std::uint64_t nameMask = (std::uint64_t{1} << (8 * nameLength)) - 1;
  const std::uint64_t key = ((head ^ (lower >> 2)) & nameMask) | std::uint64_t{nameLength} << 32;

  // The digits right-aligned in four bytes, the first digit lowest, with
  // "0" before them.
  const unsigned pad = 8 * (4 - digitCount);
  const auto digits = static_cast<std::uint32_t>(Load8(p + nameLength + 1) << pad) |
                      (0x30303030u & ((1u << pad) - 1));
  const std::uint32_t seven = digits & 0x7f7f7f7fu;
  const std::uint32_t decimal = (seven + 0x50505050u) & ~(seven + 0x46464646u);  // 0-9
  const std::uint32_t folded = seven | 0x20202020u;
  const std::uint32_t letter = (folded + 0x1f1f1f1fu) & ~(folded + 0x19191919u);  // a-f
  if (((decimal | letter) & ~digits & 0x80808080u) != 0x80808080u) return -1;
  const std::uint32_t nibbles = (digits & 0x0f0f0f0fu) + ((letter >> 7) & 0x01010101u) * 9;
  // Two digits to a byte, then the two bytes.
  const std::uint32_t pairs = (nibbles << 4 | nibbles >> 8) & 0x00ff00ffu;
  const std::uint32_t word = (pairs & 0xff) << 8 | pairs >> 16;

  const int index = RegisterWithNameKey(key);
  if (index < 0) return -1;
  return index << 16 | static_cast<int>(word);
}

// plainLine on a line that need not be followed by more bytes: it is read
// from a copy.
int plainLineCopied(const char* p, std::size_t length) {
  if (length > kLongestPlainLine) return -1;
  char copy[kPlainLineBytes] = {};
  std::memcpy(copy, p, length);
  return plainLine(copy, length);
}

}  // namespace

std::string DumpErrorText(const DumpError& error) {
  if (error.line == 0) return error.message;
  return "line " + std::to_string(error.line) + ": " + error.message;
}

void RegisterDumpReader::takeLine(std::string_view line) {
  ++m_lineNumber;
  const int plain = plainLineCopied(line.data(), line.size());
  if (plain < 0) return takeOther(line, m_lineNumber);
  m_dump.words[static_cast<std::size_t>(plain >> 16)] = static_cast<std::uint16_t>(plain);
  m_dump.named.set(static_cast<std::size_t>(plain >> 16));
}

void RegisterDumpReader::takeLines(std::string_view text) {
  // The line ends are found eight bytes at a time, apart from the reading of
  // the lines, so that one line's reading need not wait for the one before.
  const char* const end = text.data() + text.size();
  int number = m_lineNumber;
  std::uint32_t named = 0;  // of the plain lines
  // `bytesFollow`: plainLine may read its 16 bytes at `line`.
  const auto takeAt = [&](const char* line, std::size_t length, bool bytesFollow) {
    ++number;
    const int plain = bytesFollow ? plainLine(line, length) : plainLineCopied(line, length);
    if (plain < 0) return takeOther(std::string_view(line, length), number);
    m_dump.words[static_cast<std::size_t>(plain >> 16)] = static_cast<std::uint16_t>(plain);
    named |= 1u << (plain >> 16);
  };
  const char* start = text.data();  // of the next line
  const char* bytes = text.data();
  // A line that ends in these eight bytes starts at least 16 bytes before
  // the end of the text.
  for (; end - bytes >= static_cast<std::ptrdiff_t>(8 + kPlainLineBytes); bytes += 8) {
    for (std::uint64_t newlines = BytesEqualTo(bytes, '\n'); newlines != 0;
         newlines &= newlines - 1) {
      const char* const newline = bytes + std::countr_zero(newlines) / 8;
      takeAt(start, static_cast<std::size_t>(newline - start), true);
      start = newline + 1;
    }
  }
  for (; bytes != end; ++bytes) {
    if (*bytes != '\n') continue;
    takeAt(start, static_cast<std::size_t>(bytes - start),
           end - start >= static_cast<std::ptrdiff_t>(kPlainLineBytes));
    start = bytes + 1;
  }
  // A last line without "\n".
  if (start != end) takeAt(start, static_cast<std::size_t>(end - start), false);
  m_lineNumber = number;
  m_dump.named |= std::bitset<kRegisterCount>(named);
}

bool RegisterDumpReader::takeBlock(std::string_view bytes) {
  return m_splitter.feed(
      bytes,
      [this](std::string_view& whole) {
        // The lines up to the block's last "\n" at once; the bytes after it
        // are the start of a line that the splitter keeps.
        const auto* const last =
            static_cast<const char*>(::memrchr(whole.data(), '\n', whole.size()));
        if (last != nullptr) {
          const auto length = static_cast<std::size_t>(last - whole.data()) + 1;
          takeLines(whole.substr(0, length));
          whole.remove_prefix(length);
        }
        return !m_tooLong;
      },
      [this](std::string_view line) {
        takeLine(line);
        return !m_tooLong;
      });
}

void RegisterDumpReader::endBlocks() {
  m_splitter.finish([this](std::string_view line) { takeLine(line); });
}

void RegisterDumpReader::takeOther(std::string_view line, int number) {
  // No plain line is too long.
  if (line.size() > m_longest) m_tooLong = true;
  const std::string_view text = trim(line.substr(0, line.find('#')));
  if (!text.empty()) take(text, number);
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

}  // namespace rvx
