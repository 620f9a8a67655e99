// Text written the way every file of the program is written: DOS line ends
// (each "\n" becomes CR LF). The text is built in memory, or, given a sink,
// handed to the sink in pieces of about 64 KiB as it grows, so that a long
// output needs no more memory than one piece.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rvx {

// Where a DosText's pieces go (an output file, for one).
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

class DosText {
 public:
  DosText() = default;
  explicit DosText(TextSink* sink) : m_sink(sink) {
    if (m_sink != nullptr) m_text.resize(kPiece + kPiece / 4);
  }

  // Appends `text`, turning each "\n" into "\r\n".
  DosText& put(std::string_view text) {
    for (;;) {
      const std::size_t newline = text.find('\n');
      if (newline == std::string_view::npos) {
        append(text);
        return spill();
      }
      append(text.substr(0, newline));
      append("\r\n");
      text.remove_prefix(newline + 1);
    }
  }
  DosText& put(char c) {
    if (c == '\n')
      append("\r\n");
    else
      *grab(1) = c;
    return spill();
  }
  // `text` as it is: its line ends already written as CR LF.
  DosText& putRaw(std::string_view text) {
    append(text);
    return spill();
  }
  // `text`, which holds no "\n", and a line end.
  DosText& putLine(std::string_view text) {
    append(text);
    append("\r\n");
    return spill();
  }
  // Room for up to `size` bytes written in place, as they are, with their
  // line ends as CR LF: write them from the pointer returned and hand the
  // end of what was written to commit() before anything else is put.
  char* room(std::size_t size) {
    ensure(size);
    return m_text.data() + m_size;
  }
  DosText& commit(const char* end) {
    m_size = static_cast<std::size_t>(end - m_text.data());
    return spill();
  }
  // `text` right-aligned in `width` columns ("%*s"); never cut.
  DosText& padLeft(std::string_view text, std::size_t width) {
    if (text.size() < width) blanks(width - text.size());
    return put(text);
  }
  // `text` left-aligned in `width` columns ("%-*s"); never cut.
  DosText& padRight(std::string_view text, std::size_t width) {
    put(text);
    if (text.size() < width) blanks(width - text.size());
    return spill();
  }
  // Hexadecimal digits of `value`, at least `minDigits` of them with leading zeros.
  DosText& hex(std::uint32_t value, bool upper, int minDigits = 1) {
    appendHex(value, upper, minDigits);
    return spill();
  }
  // "%-*x": lower-case hexadecimal left-aligned in `width` columns.
  DosText& hexPadRight(std::uint32_t value, std::size_t width) {
    const std::size_t written = appendHex(value, false, 1);
    if (written < width) blanks(width - written);
    return spill();
  }
  // Decimal digits of `value`, at least `minDigits` of them with leading zeros.
  DosText& decimal(std::uint32_t value, int minDigits = 1) {
    char digits[10];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    const int zeros = minDigits > n ? minDigits - n : 0;
    char* at = grab(static_cast<std::size_t>(zeros + n));
    for (int i = 0; i < zeros; ++i) *at++ = '0';
    while (n > 0) *at++ = digits[--n];
    return spill();
  }

  // The text not yet handed to a sink.
  std::string_view text() const { return std::string_view(m_text.data(), m_size); }
  std::string take() {
    m_text.resize(m_size);
    m_size = 0;
    return std::move(m_text);
  }
  void reserve(std::size_t size) { ensure(size > m_size ? size - m_size : 0); }
  // Hands what is left to the sink.
  void flush() {
    if (m_sink != nullptr && m_size != 0) {
      m_sink->write(text());
      m_size = 0;
    }
  }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;

  // The text is written in place into `m_text`, whose size is the room it
  // has; the first `m_size` bytes are the text.
  void ensure(std::size_t size) {
    if (m_text.size() - m_size < size) m_text.resize(std::max(2 * m_text.size(), m_size + size));
  }
  // `size` bytes at the end of the text, for the caller to fill.
  char* grab(std::size_t size) {
    ensure(size);
    char* const at = m_text.data() + m_size;
    m_size += size;
    return at;
  }
  void append(std::string_view text) {
    if (!text.empty()) std::memcpy(grab(text.size()), text.data(), text.size());
  }
  void blanks(std::size_t count) { std::memset(grab(count), ' ', count); }

  // Returns the number of characters appended.
  std::size_t appendHex(std::uint32_t value, bool upper, int minDigits) {
    char digits[8];
    int n = 0;
    const char* const alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
      digits[n++] = alphabet[value & 0xF];
      value >>= 4;
    } while (value != 0);
    const int zeros = minDigits > n ? minDigits - n : 0;
    const std::size_t count = static_cast<std::size_t>(zeros + n);
    char* at = grab(count);
    for (int i = 0; i < zeros; ++i) *at++ = '0';
    while (n > 0) *at++ = digits[--n];
    return count;
  }

  DosText& spill() {
    if (m_sink != nullptr && m_size >= kPiece) flush();
    return *this;
  }

  TextSink* m_sink = nullptr;
  std::string m_text;
  std::size_t m_size = 0;
};

// Two hexadecimal digits for each byte, from the sixteen `digits`, for
// writers that put a word's digits two at a time.
using HexPairs = std::array<std::array<char, 2>, 256>;
constexpr HexPairs MakeHexPairs(std::string_view digits) {
  HexPairs pairs{};
  for (std::size_t b = 0; b < 256; ++b) pairs[b] = {digits[b >> 4], digits[b & 0xF]};
  return pairs;
}
inline constexpr HexPairs kLowerHexPairs = MakeHexPairs("0123456789abcdef");
inline constexpr HexPairs kUpperHexPairs = MakeHexPairs("0123456789ABCDEF");

// The banner of every header and trailer: 70 dashes.
inline constexpr std::string_view kBanner =
    "----------------------------------------------------------------------";

}  // namespace rvx
