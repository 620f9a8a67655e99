// The register dump reader: lines read in blocks, each pair taken once, and
// every bad line named with its number.
#include "files/register_dump.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "support/catalogue_support.hpp"

namespace rvx {
namespace {

using testing::RegisterNamed;

TEST(RegisterDump, LinesAcrossBlocksAreTakenWholeAndCounted) {
  // Comment lines up to just before a block boundary, so that the pair
  // after them is split between two blocks; the last line has no "\n".
  constexpr std::size_t kBlock = 64 * 1024;
  std::string text;
  int lines = 0;
  while (text.size() < kBlock - 40) {
    text += "# " + std::string(30, 'x') + "\n";
    ++lines;
  }
  text += std::string(kBlock - 4 - text.size(), ' ') + "cmr = 0x0606\r\n";
  text += "TXX=1\n";
  text += "icr 3e00";
  std::istringstream in(text);
  RegisterDumpReader reader;
  ASSERT_TRUE(ReadRegisterDump(in, reader));
  EXPECT_EQ(reader.dump().words[RegisterNamed("CMR")], 0x0606);
  EXPECT_EQ(reader.dump().words[RegisterNamed("ICR")], 0x3e00);
  EXPECT_EQ(reader.dump().named.count(), 2u);
  ASSERT_EQ(reader.errors().size(), 1u);
  EXPECT_EQ(DumpErrorText(reader.errors()[0]),
            "line " + std::to_string(lines + 2) + ": unknown register: TXX");
  // Registers not named keep their reset values.
  EXPECT_EQ(reader.dump().words[RegisterNamed("TMDR")], ResetValues()[RegisterNamed("TMDR")]);
}

TEST(RegisterDump, LinesLongerThanABlockAndEveryNameInAnyCase) {
  std::string text = std::string(200 * 1024, ' ') + "# long\n";
  for (const Register& reg : Registers()) {
    std::string lower(reg.name);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    text += lower + "=" + std::to_string(reg.index) + "\n";
  }
  text += std::string(150 * 1024, '\t') + "bcr=x\n";
  std::istringstream in(text);
  RegisterDumpReader reader;
  ASSERT_TRUE(ReadRegisterDump(in, reader));
  EXPECT_TRUE(reader.dump().named.all());
  // Decimal digits read as hexadecimal ones.
  EXPECT_EQ(reader.dump().words[RegisterNamed("TC1R")], 0x29);
  ASSERT_EQ(reader.errors().size(), 1u);
  EXPECT_EQ(DumpErrorText(reader.errors()[0]),
            "line " + std::to_string(kRegisterCount + 2) +
                ": bad value for BCR: x (1 to 4 hexadecimal digits)");
}

TEST(RegisterDump, ReadFromADescriptor) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string_view text = "cmr=0606\nXYZ=1\nicr 3e00";
  ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fds[1]);
  RegisterDumpReader reader;
  EXPECT_TRUE(ReadRegisterDump(fds[0], reader));
  ::close(fds[0]);
  EXPECT_EQ(reader.dump().words[RegisterNamed("CMR")], 0x0606);
  EXPECT_EQ(reader.dump().words[RegisterNamed("ICR")], 0x3e00);
  ASSERT_EQ(reader.errors().size(), 1u);
  EXPECT_EQ(DumpErrorText(reader.errors()[0]), "line 2: unknown register: XYZ");

  // A directory opens but cannot be read.
  const int directory = ::open(".", O_RDONLY);
  ASSERT_GE(directory, 0);
  RegisterDumpReader unread;
  EXPECT_FALSE(ReadRegisterDump(directory, unread));
  ::close(directory);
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
