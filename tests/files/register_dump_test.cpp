// The register dump reader: lines read in blocks, each pair taken once, and
// every bad line named with its number.
#include "files/register_dump.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/catalogue_support.hpp"

namespace rvx {
namespace {

using testing::RegisterNamed;

constexpr std::size_t kBlock = 64 * 1024;

// `text` handed to `reader` in blocks of `size` bytes, as a file is read.
void readInBlocks(std::string_view text, std::size_t size, RegisterDumpReader& reader) {
  for (std::size_t at = 0; at < text.size(); at += size)
    if (!reader.takeBlock(text.substr(at, size))) break;
  reader.endBlocks();
}

TEST(RegisterDump, LinesAcrossBlocksAreTakenWholeAndCounted) {
  // Comment lines up to just before a block boundary, so that the pair
  // after them is split between two blocks; the last line has no "\n".
  std::string text;
  int lines = 0;
  while (text.size() < kBlock - 40) {
    text += "# " + std::string(30, 'x') + "\n";
    ++lines;
  }
  text += std::string(kBlock - 4 - text.size(), ' ') + "cmr = 0x0606\r\n";
  text += "TXX=1\n";
  text += "icr 3e00";
  // Blocks as a file gives them, and blocks that cut every line.
  for (const std::size_t size : {kBlock, std::size_t{1}, std::size_t{7}}) {
    SCOPED_TRACE(size);
    RegisterDumpReader reader;
    readInBlocks(text, size, reader);
    EXPECT_FALSE(reader.tooLong());
    EXPECT_EQ(reader.dump().words[RegisterNamed("CMR")], 0x0606);
    EXPECT_EQ(reader.dump().words[RegisterNamed("ICR")], 0x3e00);
    EXPECT_EQ(reader.dump().named.count(), 2u);
    ASSERT_EQ(reader.errors().size(), 1u);
    EXPECT_EQ(DumpErrorText(reader.errors()[0]),
              "line " + std::to_string(lines + 2) + ": unknown register: TXX");
    // Registers not named keep their reset values.
    EXPECT_EQ(reader.dump().words[RegisterNamed("TMDR")], ResetValues()[RegisterNamed("TMDR")]);
  }
}

TEST(RegisterDump, LinesLongerThanABlockAndEveryNameInAnyCase) {
  std::string text = std::string(200 * 1024, ' ') + "# long\n";
  for (const Register& reg : Registers()) {
    std::string lower(reg.name);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    text += lower + "=" + std::to_string(reg.index) + "\n";
  }
  text += std::string(150 * 1024, '\t') + "bcr=x\n";
  RegisterDumpReader reader;
  readInBlocks(text, kBlock, reader);
  EXPECT_TRUE(reader.dump().named.all());
  // Decimal digits read as hexadecimal ones.
  EXPECT_EQ(reader.dump().words[RegisterNamed("TC1R")], 0x29);
  ASSERT_EQ(reader.errors().size(), 1u);
  EXPECT_EQ(DumpErrorText(reader.errors()[0]),
            "line " + std::to_string(kRegisterCount + 2) +
                ": bad value for BCR: x (1 to 4 hexadecimal digits)");
}

TEST(RegisterDump, ALineLongerThanTheLongestStopsTheBlocks) {
  // The longest line is 12 bytes here.
  struct Case {
    std::string text;
    bool tooLong;
  };
  const Case cases[] = {
      {"CMR=1\n# 12 bytes..\nICR=2", false},
      {"CMR=1\n# 13 bytes...\nICR=2\n", true},
      {"CMR=1\nICR=2 #12345", false},
      {"CMR=1\nICR=2 #123456", true},
  };
  for (const Case& c : cases) {
    for (const std::size_t size : {kBlock, std::size_t{1}, std::size_t{5}}) {
      SCOPED_TRACE(c.text + " in blocks of " + std::to_string(size));
      RegisterDumpReader reader(12);
      readInBlocks(c.text, size, reader);
      EXPECT_EQ(reader.tooLong(), c.tooLong);
      if (!c.tooLong) {
        EXPECT_TRUE(reader.errors().empty());
        EXPECT_EQ(reader.dump().words[RegisterNamed("ICR")], 2);
      }
    }
  }
  // The bytes after a long line are not wanted, whether the line was whole
  // in one block or went on into the next.
  RegisterDumpReader whole(12);
  EXPECT_FALSE(whole.takeBlock("CMR=1\n# 13 bytes...\nICR=2"));
  RegisterDumpReader split(12);
  EXPECT_TRUE(split.takeBlock("CMR=1\n# 12 bytes.."));
  EXPECT_FALSE(split.takeBlock(".\nICR=2\n"));
  EXPECT_TRUE(split.tooLong());
}

TEST(RegisterDump, TextOfLinesIsTakenLineByLine) {
  // The last line need not end with "\n"; an empty text has no line.
  RegisterDumpReader reader;
  reader.takeLines("");
  reader.takeLines("CMR=1\n\nICR=2");
  reader.takeLines("XYZ=1\n");
  reader.takeLines("TC0R=12345");
  EXPECT_EQ(reader.dump().words[RegisterNamed("CMR")], 1);
  EXPECT_EQ(reader.dump().words[RegisterNamed("ICR")], 2);
  ASSERT_EQ(reader.errors().size(), 2u);
  EXPECT_EQ(DumpErrorText(reader.errors()[0]), "line 4: unknown register: XYZ");
  EXPECT_EQ(DumpErrorText(reader.errors()[1]),
            "line 5: bad value for TC0R: 12345 (1 to 4 hexadecimal digits)");
}

TEST(RegisterDump, PlainAndOtherLinesReadAlike) {
  struct Case {
    std::string_view line;
    std::uint16_t word;      // of CMR, when the line is taken
    std::string_view error;  // empty when the line is taken
  };
  const Case cases[] = {
      {"CMR=0606", 0x0606, ""},
      {"cmr=a", 0x000a, ""},
      {"Cmr=FfFf", 0xffff, ""},
      {"CMR=0x12", 0x0012, ""},
      {"CMR = 12\r", 0x0012, ""},
      {"CMR=12 # set", 0x0012, ""},
      {"CMR=", 0, "line 1: bad value for CMR:  (1 to 4 hexadecimal digits)"},
      {"CMR=12345", 0, "line 1: bad value for CMR: 12345 (1 to 4 hexadecimal digits)"},
      {"CMR=12g", 0, "line 1: bad value for CMR: 12g (1 to 4 hexadecimal digits)"},
      {"CMRX=1", 0, "line 1: unknown register: CMRX"},
      {"=1", 0, "line 1: REG=VALUE expected: =1"},
      {"CMR=0606\r", 0x0606, ""},
      {"CMR==1", 0, "line 1: bad value for CMR: =1 (1 to 4 hexadecimal digits)"},
      {"CMRCMR=1", 0, "line 1: unknown register: CMRCMR"},
      {"CMR=9aF0", 0x9af0, ""},
      {"CMR=/", 0, "line 1: bad value for CMR: / (1 to 4 hexadecimal digits)"},
      {"CMR=:", 0, "line 1: bad value for CMR: : (1 to 4 hexadecimal digits)"},
      {"CMR=@1", 0, "line 1: bad value for CMR: @1 (1 to 4 hexadecimal digits)"},
      {"CMR=1G", 0, "line 1: bad value for CMR: 1G (1 to 4 hexadecimal digits)"},
      {"CMR=`", 0, "line 1: bad value for CMR: ` (1 to 4 hexadecimal digits)"},
      {"CMR=\xb1", 0, "line 1: bad value for CMR: \xb1 (1 to 4 hexadecimal digits)"},
      {"\xc3MR=1", 0, "line 1: unknown register: \xc3MR"},
      {"CM{=1", 0, "line 1: unknown register: CM{"},
      {std::string_view("CMR\0=1", 6), 0, std::string_view("line 1: unknown register: CMR\0", 30)},
  };
  for (const Case& c : cases) {
    // The line on its own, and in a text that goes on after it.
    RegisterDumpReader alone;
    alone.takeLine(c.line);
    RegisterDumpReader inText;
    inText.takeLines(std::string(c.line) + "\n# and more to come\n");
    for (const RegisterDumpReader* reader : {&alone, &inText}) {
      SCOPED_TRACE(std::string(c.line) + (reader == &alone ? " alone" : " in a text"));
      if (c.error.empty()) {
        EXPECT_TRUE(reader->errors().empty());
        EXPECT_EQ(reader->dump().words[RegisterNamed("CMR")], c.word);
        EXPECT_TRUE(reader->dump().named.test(static_cast<std::size_t>(RegisterNamed("CMR"))));
      } else {
        ASSERT_EQ(reader->errors().size(), 1u);
        EXPECT_EQ(DumpErrorText(reader->errors()[0]), c.error);
        EXPECT_EQ(reader->dump().named.count(), 0u);
      }
    }
  }
}

}  // namespace
}  // namespace rvx
