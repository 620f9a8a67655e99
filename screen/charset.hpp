// How the PC character set looks on a terminal: each of the 256 codes as a
// Unicode character (box drawing for the line-drawing codes) and as plain
// ASCII for terminals without UTF-8; line drawing also as the VT100's
// alternate character set. No code maps to a replacement character.
#pragma once

#include <cstdint>
#include <string>

namespace rvx {

char32_t pcToUnicode(std::uint8_t code);
char pcToAscii(std::uint8_t code);
// The character that draws a code in the alternate character set of the
// VT100 (the names terminfo's acsc maps onto a terminal's own), or 0 when
// the set has nothing like it. Double lines draw as single ones.
char pcToAlternate(std::uint8_t code);
// Appends the UTF-8 encoding of one character.
void appendUtf8(std::string& out, char32_t ch);
// A row of PC character codes as UTF-8 text.
std::string pcToUtf8(std::string_view pcText);

}  // namespace rvx
