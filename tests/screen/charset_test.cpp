// The ASCII stand-ins of the line-drawing codes must draw the same shape as
// their Unicode characters, or frames come apart on terminals without UTF-8.
#include "screen/charset.hpp"

#include <gtest/gtest.h>

namespace rvx {
namespace {

// The ASCII stand-in that draws a box-drawing or block character's shape:
// straight lines keep their direction, every joint (corner, tee, cross)
// becomes '+', shades and blocks '#'. 0 for other characters.
char shapeOf(char32_t ch) {
  switch (ch) {
    case U'\u2502':  // light vertical
    case U'\u2551':  // double vertical
      return '|';
    case U'\u2500':  // light horizontal
    case U'\u2550':  // double horizontal
      return '-';
    default:
      break;
  }
  if (ch >= U'\u2500' && ch <= U'\u257F') return '+';
  if (ch >= U'\u2580' && ch <= U'\u259F') return '#';
  return 0;
}

TEST(Charset, LineDrawingStandInsHaveTheShapeOfTheirCharacters) {
  for (int code = 0xB0; code <= 0xDF; ++code) {
    const auto pc = static_cast<std::uint8_t>(code);
    const char shape = shapeOf(pcToUnicode(pc));
    ASSERT_NE(shape, 0) << std::hex << code << " is not a line-drawing character";
    EXPECT_EQ(pcToAscii(pc), shape) << std::hex << "code 0x" << code;
  }
}

// The alternate character set's lines, corners, tees and crosses, by the
// ASCII shape they draw.
char shapeOfAlternate(char ch) {
  switch (ch) {
    case 'x':
      return '|';
    case 'q':
      return '-';
    case 'l':
    case 'k':
    case 'm':
    case 'j':
    case 't':
    case 'u':
    case 'w':
    case 'v':
    case 'n':
      return '+';
    case 'a':
    case '0':
      return '#';
    default:
      return 0;
  }
}

TEST(Charset, LineDrawingCodesDrawTheirShapeInTheAlternateSet) {
  for (int code = 0xB0; code <= 0xDB; ++code) {
    const auto pc = static_cast<std::uint8_t>(code);
    EXPECT_EQ(shapeOfAlternate(pcToAlternate(pc)), pcToAscii(pc)) << std::hex << "code 0x" << code;
  }
  // Corners keep their corner: a frame drawn in the alternate set closes.
  EXPECT_EQ(pcToAlternate(0xDA), 'l');
  EXPECT_EQ(pcToAlternate(0xBB), 'k');
  EXPECT_EQ(pcToAlternate(0xD4), 'm');
  EXPECT_EQ(pcToAlternate(0xD9), 'j');
  EXPECT_EQ(pcToAlternate('A'), 0) << "ASCII draws as itself";
  EXPECT_EQ(pcToAlternate(0xDC), 0) << "a half block has no alternate";
}

TEST(Charset, EveryCodeHasAPrintableAsciiStandIn) {
  for (int code = 0; code < 256; ++code) {
    const char ch = pcToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << std::hex << "code 0x" << code;
  }
}

}  // namespace
}  // namespace rvx
