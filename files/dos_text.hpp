// Text written the way every file of the program is written: DOS line ends
// (each "\n" becomes CR LF), built in memory so that a file is only written
// once it is complete.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rvx {

class DosText {
 public:
  // Appends `text`, turning each "\n" into "\r\n".
  DosText& put(std::string_view text) {
    for (;;) {
      const std::size_t newline = text.find('\n');
      if (newline == std::string_view::npos) {
        m_text.append(text);
        return *this;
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
    return *this;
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
    return *this;
  }
  // Hexadecimal digits of `value`, at least `minDigits` of them with leading zeros.
  DosText& hex(std::uint32_t value, bool upper, int minDigits = 1) {
    char digits[8];
    int n = 0;
    const char* const alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
      digits[n++] = alphabet[value & 0xF];
      value >>= 4;
    } while (value != 0);
    for (int i = n; i < minDigits; ++i) m_text.push_back('0');
    while (n > 0) m_text.push_back(digits[--n]);
    return *this;
  }
  // "%-*x": lower-case hexadecimal left-aligned in `width` columns.
  DosText& hexPadRight(std::uint32_t value, std::size_t width) {
    const std::size_t start = m_text.size();
    hex(value, false);
    const std::size_t written = m_text.size() - start;
    if (written < width) m_text.append(width - written, ' ');
    return *this;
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
    return *this;
  }

  const std::string& text() const { return m_text; }
  std::string take() { return std::move(m_text); }
  void reserve(std::size_t size) { m_text.reserve(size); }

 private:
  std::string m_text;
};

// The banner of every header and trailer: 70 dashes.
inline constexpr std::string_view kBanner =
    "----------------------------------------------------------------------";

}  // namespace rvx
