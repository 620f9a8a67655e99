// Text written the way every file of the program is written: DOS line ends
// (each "\n" becomes CR LF). The text is built in memory, or, given a sink,
// handed to the sink in pieces of about 64 KiB as it grows, so that a long
// output needs no more memory than one piece.
#pragma once

#include <cstdint>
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
    if (m_sink != nullptr) m_text.reserve(kPiece + kPiece / 4);
  }

  // Appends `text`, turning each "\n" into "\r\n".
  DosText& put(std::string_view text) {
    for (;;) {
      const std::size_t newline = text.find('\n');
      if (newline == std::string_view::npos) {
        m_text.append(text);
        return spill();
      }
      m_text.append(text.substr(0, newline));
      m_text.append("\r\n");
      text.remove_prefix(newline + 1);
    }
  }
  DosText& put(char c) {
    if (c == '\n')
      m_text.append("\r\n");
    else
      m_text.push_back(c);
    return spill();
  }
  // `text` as it is: its line ends already written as CR LF.
  DosText& putRaw(std::string_view text) {
    m_text.append(text);
    return spill();
  }
  // `text`, which holds no "\n", and a line end.
  DosText& putLine(std::string_view text) {
    m_text.append(text);
    m_text.append("\r\n");
    return spill();
  }
  // `text` right-aligned in `width` columns ("%*s"); never cut.
  DosText& padLeft(std::string_view text, std::size_t width) {
    if (text.size() < width) m_text.append(width - text.size(), ' ');
    return put(text);
  }
  // `text` left-aligned in `width` columns ("%-*s"); never cut.
  DosText& padRight(std::string_view text, std::size_t width) {
    put(text);
    if (text.size() < width) m_text.append(width - text.size(), ' ');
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
    if (written < width) m_text.append(width - written, ' ');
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
    for (int i = n; i < minDigits; ++i) m_text.push_back('0');
    while (n > 0) m_text.push_back(digits[--n]);
    return spill();
  }

  const std::string& text() const { return m_text; }
  std::string take() { return std::move(m_text); }
  void reserve(std::size_t size) { m_text.reserve(size); }
  // Hands what is left to the sink.
  void flush() {
    if (m_sink != nullptr && !m_text.empty()) {
      m_sink->write(m_text);
      m_text.clear();
    }
  }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;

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
    m_text.append(static_cast<std::size_t>(zeros), '0');
    const std::size_t count = static_cast<std::size_t>(zeros + n);
    while (n > 0) m_text.push_back(digits[--n]);
    return count;
  }

  DosText& spill() {
    if (m_sink != nullptr && m_text.size() >= kPiece) flush();
    return *this;
  }

  TextSink* m_sink = nullptr;
  std::string m_text;
};

// The banner of every header and trailer: 70 dashes.
inline constexpr std::string_view kBanner =
    "----------------------------------------------------------------------";

}  // namespace rvx
