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

TEST(Charset, EveryCodeHasAPrintableAsciiStandIn) {
  for (int code = 0; code < 256; ++code) {
    const char ch = pcToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << std::hex << "code 0x" << code;
  }
}

}  // namespace
}  // namespace rvx
