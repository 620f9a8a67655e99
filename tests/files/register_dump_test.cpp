// The register dump reader: lines read in blocks, each pair taken once, and
// every bad line named with its number.
#include "files/register_dump.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rvx
