#include "files/dos_text.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace rvx {
namespace {

class PieceSink final : public TextSink {
 public:
  void write(std::string_view bytes) override { pieces.emplace_back(bytes); }
  std::vector<std::string> pieces;
};

// Text put piece by piece and text written in place come out in order, with
// DOS line ends, whether the text is kept or handed to a sink as it grows.
TEST(DosText, PutAndWrittenInPlaceTextComesOutInOrderKeptOrHandedOver) {
  const auto write = [](DosText& out) {
    std::string expected;
    for (std::uint32_t i = 0; i < 20'000; ++i) {
      out.put("line\n").decimal(i, 3).put(' ').padLeft("x", 3).hex(i, true, 5);
      char* at = out.room(16);
      std::memcpy(at, "in place\r\n", 10);
      out.commit(at + 10);
      out.padRight("y", 2).hexPadRight(i & 0xFF, 3).putLine("!");
      char number[32];
      std::snprintf(number, sizeof number, "%03u   x%05X", i, i);
      char pads[16];
      std::snprintf(pads, sizeof pads, "%-2s%-3x", "y", i & 0xFF);
      expected += std::string("line\r\n") + number + "in place\r\n" + pads + "!\r\n";
    }
    return expected;
  };
  DosText kept;
  const std::string expected = write(kept);
  EXPECT_EQ(kept.take(), expected);

  PieceSink sink;
  DosText handed(&sink);
  write(handed);
  handed.flush();
  std::string joined;
  for (std::size_t i = 0; i < sink.pieces.size(); ++i) {
    joined += sink.pieces[i];
    if (i + 1 < sink.pieces.size()) {
      EXPECT_GE(sink.pieces[i].size(), 64u * 1024);
      EXPECT_LT(sink.pieces[i].size(), 64u * 1024 + 64);
    }
  }
  EXPECT_GT(sink.pieces.size(), 2u);
  EXPECT_EQ(joined, expected);
}

}  // namespace
}  // namespace rvx
