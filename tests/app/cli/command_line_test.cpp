// What the batch commands share: how their messages show what the user gave.
#include "app/cli/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace rvx {
namespace {

TEST(Printable, EscapesEveryByteThatWouldNotPrintAsItself) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"CMR=0606 ./out/A.RVX ~!", "CMR=0606 ./out/A.RVX ~!"},
      {"", ""},
      {"\x1b[2J\x1b]0;pwned\x07", "\\x1b[2J\\x1b]0;pwned\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
      // UTF-8 letters print; C1 controls (U+009B is CSI) do not.
      {"h\xc3\xa9llo\xe2\x82\xac \xf0\x9f\x98\x80", "h\xc3\xa9llo\xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},
      {"\xc2\xa0", "\xc2\xa0"},
      // Bytes that are no UTF-8: a code-page letter, a cut or overlong
      // sequence, a surrogate, beyond U+10FFFF.
      {"h\x82llo", "h\\x82llo"},
      {"\xe2\x82", "\\xe2\\x82"},
      {"\xe2\x82x", "\\xe2\\x82x"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"\xff\xfe", "\\xff\\xfe"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

TEST(UsageError, ShowsTheMessageTheSynopsisAndWhereToLookFurther) {
  std::ostringstream err;
  EXPECT_EQ(UsageError(err, "baud", "bad RATE: \x1b[2J"), 2);
  const std::string text = err.str();
  EXPECT_EQ(text.substr(0, text.find('\n')), "rvx: baud: bad RATE: \\x1b[2J");
  EXPECT_EQ(text.find("\nUsage: rvx "), text.find('\n'));
  const std::string tail = "       rvx --help | --version\nTry 'rvx --help' for more.\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  std::ostringstream bare;
  UsageError(bare, "", "unknown argument: x");
  EXPECT_EQ(bare.str().substr(0, bare.str().find('\n')), "rvx: unknown argument: x");
}

}  // namespace
}  // namespace rvx
