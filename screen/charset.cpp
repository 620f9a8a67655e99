#include "screen/charset.hpp"

#include <array>
#include <string_view>

namespace rvx {
namespace {

// Codes 0-31 are the PC's glyphs (code 0 shows as a blank), 127 the house.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by code - 128, sixteen codes to each marked row. Code 0xB3 gives index 51, the fourth
// entry of the 0xB0 row, U+2502.
constexpr std::array<char32_t, 128> kHighGlyphs = {
    // 0x80
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    // 0x90
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    // 0xA0
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    // 0xB0
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    // 0xC0
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    // 0xD0
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    // 0xE0
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    // 0xF0 (0xFF, the non-breaking blank, shows as a blank)
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U' '};

// ASCII stand-ins, index = code for 0-31 and code - 96 for 128-255.
constexpr std::string_view kLowAscii = " oo*****oooo****><|!PS_|^v><L-^v";
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2# ";

// Box drawing, shades, blocks and symbols by their shape, with the
// alternate-set character that draws them.
struct Alternate {
  // Both ends of the range are included; a single character has the same value in both.
  char32_t from;
  char32_t to;
  char ch;
};
// The ranges do not overlap, so their order does not change a result. A range of three covers
// neighbouring double and mixed forms of one shape: U+2552 to U+2554 all draw as 'l'.
constexpr Alternate kAlternates[] = {
    {U'\u2500', U'\u2500', 'q'}, {U'\u2550', U'\u2550', 'q'},  // horizontal
    {U'\u2502', U'\u2502', 'x'}, {U'\u2551', U'\u2551', 'x'},  // vertical
    {U'\u250C', U'\u250C', 'l'}, {U'\u2552', U'\u2554', 'l'},  // top left
    {U'\u2510', U'\u2510', 'k'}, {U'\u2555', U'\u2557', 'k'},  // top right
    {U'\u2514', U'\u2514', 'm'}, {U'\u2558', U'\u255A', 'm'},  // bottom left
    {U'\u2518', U'\u2518', 'j'}, {U'\u255B', U'\u255D', 'j'},  // bottom right
    {U'\u251C', U'\u251C', 't'}, {U'\u255E', U'\u2560', 't'},  // left tee
    {U'\u2524', U'\u2524', 'u'}, {U'\u2561', U'\u2563', 'u'},  // right tee
    {U'\u252C', U'\u252C', 'w'}, {U'\u2564', U'\u2566', 'w'},  // top tee
    {U'\u2534', U'\u2534', 'v'}, {U'\u2567', U'\u2569', 'v'},  // bottom tee
    {U'\u253C', U'\u253C', 'n'}, {U'\u256A', U'\u256C', 'n'},  // cross
    {U'\u2591', U'\u2593', 'a'}, {U'\u2588', U'\u2588', '0'},  // shades, block
    {U'\u00B0', U'\u00B0', 'f'}, {U'\u00B1', U'\u00B1', 'g'}, {U'\u2264', U'\u2264', 'y'},
    {U'\u2265', U'\u2265', 'z'}, {U'\u03C0', U'\u03C0', '{'}, {U'\u00A3', U'\u00A3', '}'},
    {U'\u00B7', U'\u00B7', '~'}, {U'\u2219', U'\u2219', '~'}, {U'\u2666', U'\u2666', '`'},
    {U'\u2192', U'\u2192', '+'}, {U'\u2190', U'\u2190', ','}, {U'\u2191', U'\u2191', '-'},
    {U'\u2193', U'\u2193', '.'},
};

}  // namespace

char32_t pcToUnicode(std::uint8_t code) {
  if (code < 32) return kLowGlyphs[code];
  // Tested before the ASCII range below, which would return 127 itself, a control character and
  // not a glyph.
  if (code == 127) return U'\u2302';
  if (code < 128) return code;
  return kHighGlyphs[code - 128];
}

char pcToAscii(std::uint8_t code) {
  if (code < 32) return kLowAscii[code];
  if (code == 127) return '^';
  if (code < 128) return static_cast<char>(code);
  return kHighAscii[code - 128];
}

char pcToAlternate(std::uint8_t code) {
  // This also covers 127. Codes below 32 go on to the search, since some have a match: code 24 is
  // U+2191 and gives '-'.
  if (code < 0x80 && code >= 0x20) return 0;  // ASCII draws as itself
  const char32_t ch = pcToUnicode(code);
  for (const Alternate& a : kAlternates) {
    if (ch >= a.from && ch <= a.to) return a.ch;
  }
  return 0;
}

// The size of the value decides the number of bytes, and each byte after the first carries six
// bits. U+2502 takes three bytes: 0xE2, 0x94, 0x82.
void appendUtf8(std::string& out, char32_t ch) {
  const auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
  const auto c = static_cast<unsigned>(ch);
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

std::string pcToUtf8(std::string_view pcText) {
  std::string out;
  // A lower bound: a code takes one to three bytes, since the glyphs all lie below U+10000.
  out.reserve(pcText.size());
  for (char ch : pcText) appendUtf8(out, pcToUnicode(static_cast<std::uint8_t>(ch)));
  return out;
}

}  // namespace rvx
