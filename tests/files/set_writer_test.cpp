// Writing a sequence file's sets as the file is read, and writing the whole
// sequence once loaded, give the same bytes in every format.
#include "files/set_writer.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files/generators.hpp"
#include "files/sequence_file.hpp"
#include "sequence/sequence_test_support.hpp"

namespace rvx {
namespace {

using testing::Shape;

// Keeps everything written in memory, in order, so that two runs can be compared byte for byte.
class StringSink final : public TextSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// A writer into `sinks` (the second one for an include file).
using MakeWriter =
    std::function<std::unique_ptr<SetWriter>(LevelSelections&, StringSink&, StringSink&)>;

// The writer that make returns is handed references to the level selections and sinks, so callers
// declare those first and let them outlive it.
struct Format {
  const char* name;
  MakeWriter make;
};

// Builds six formats: the sequence file, the assembler table, and both C styles with and without
// an include file. The stamps are fixed, so the time of a run cannot make two outputs differ.
// Being static, they can be used by the lambdas without capture and after this function returns.
std::vector<Format> Formats() {
  static const Stamp kStamp{"03/07/91", "14:05:09.33"};
  static const IncludeFile kInclude{"S.H", {"04/07/91", "10:00:00.00"}};
  std::vector<Format> formats = {
      {"rvx", [](LevelSelections& levels, StringSink& out,
                 StringSink&) { return SequenceFileSetWriter(levels, "S.RVX", out); }},
      {"asm", [](LevelSelections& levels, StringSink& out,
                 StringSink&) { return AsmTableSetWriter(levels, "S.ASM", kStamp, out); }},
  };
  for (const CStyle style : {CStyle::Out, CStyle::Modify}) {
    for (const bool withInclude : {false, true}) {
      formats.push_back(
          {style == CStyle::Out ? (withInclude ? "c-out with include" : "c-out")
                                : (withInclude ? "c-mod with include" : "c-mod"),
           [style, withInclude](LevelSelections& levels, StringSink& c, StringSink& h) {
             // Without an include file both the include description and its sink are absent; the
             // include text then stays empty in both runs and still compares equal.
             return CSequenceSetWriter(levels, style, "S.C", kStamp,
                                       withInclude ? std::optional(kInclude) : std::nullopt, c,
                                       withInclude ? &h : nullptr);
           }});
    }
  }
  return formats;
}

// Files of random sets: random words in random registers, now and then a
// FIFO level selected (the accessibility of the level fields follows it) or
// a set that changes nothing.
std::string RandomFile(std::mt19937& random) {
  std::string text = "------ RVX file: S.RVX ------\r\n";
  // A line takes 10 characters, such as "016,6100" with CR and LF, plus the terminating null.
  char line[16];
  // Gives 0 to 39 sets, so a file without any set can occur too.
  for (int set = static_cast<int>(random() % 40); set > 0; --set) {
    // About one set in eight writes every register; in the others each register has a one in five
    // chance, so a set may hold no register line at all.
    const bool all = random() % 8 == 0;
    for (int r = 0; r < kRegisterCount; ++r) {
      if (!all && random() % 5 != 0) continue;
      // For registers 16 and 24, half the words get a top digit of 5, 6 or 7 and keep the rest:
      // 0x1234 with 6 drawn becomes 0x6234.
      unsigned word = random() & 0xFFFF;
      // RxCommand and TxCommand selecting a level.
      if ((r == 16 || r == 24) && random() % 2 == 0)
        word = (word & 0x0FFF) | (5 + random() % 3) << 12;
      std::snprintf(line, sizeof line, "%03d,%04x\r\n", r, word);
      text += line;
    }
    text += "998,ffff\r\n";
  }
  return text + "999,ffff\r\n" + std::string(70, '-') + "\r\n";
}

// For each file and format, the output of WriteSets on the loaded sequence is the reference for a
// second writer fed during reading.
TEST(SetWriter, WritingSetsAsTheFileIsReadGivesTheBytesOfLoadingItFirst) {
  const std::filesystem::path path = std::filesystem::path(RVX_TEST_TMP) / "STREAM.RVX";
  std::filesystem::create_directories(path.parent_path());
  // The fixed seed makes a failing trial repeatable.
  std::mt19937 random(20261221);
  std::vector<std::string> files = {
      "------ RVX file: S.RVX ------\r\n999,ffff\r\n",
      "------ RVX file: S.RVX ------\r\n009,0024\r\n021,001a\r\n998,ffff\r\n001,0606\r\n"
      "998,ffff\r\n999,ffff\r\n",
  };
  for (int trial = 0; trial < 150; ++trial) files.push_back(RandomFile(random));
  const std::vector<Format> formats = Formats();
  for (const std::string& file : files) {
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before it is read back. Binary mode keeps the CR LF pairs as they are.
    std::ofstream(path, std::ios::binary) << file;
    CodeSequence loaded;
    LevelSelections levels;
    ASSERT_FALSE(LoadSequenceText(file, loaded, levels).has_value()) << file;
    for (const Format& format : formats) {
      StringSink whole;
      StringSink wholeInclude;
      LevelSelections wholeLevels;
      // This writer is destroyed with the statement, before its text is compared.
      WriteSets(loaded, *format.make(wholeLevels, whole, wholeInclude));

      StringSink streamed;
      StringSink streamedInclude;
      LevelSelections writerLevels;
      const std::unique_ptr<SetWriter> writer =
          format.make(writerLevels, streamed, streamedInclude);
      CodeSequence sequence;
      // Starts away from the reset selections, so the comparison with levels below also shows that
      // reading does not build on what the caller passed in.
      LevelSelections readLevels{3, 3};
      const SequenceFileRead read =
          ReadSequenceFileInto(path.string(), sequence, readLevels, writer.get());
      ASSERT_FALSE(read.failure.has_value());
      ASSERT_TRUE(std::holds_alternative<std::vector<SequenceFileLine>>(read.parsed));
      ASSERT_EQ(streamed.text, whole.text) << format.name << "\n" << file;
      ASSERT_EQ(streamedInclude.text, wholeInclude.text) << format.name << "\n" << file;
      EXPECT_EQ(writerLevels, wholeLevels) << format.name;
      EXPECT_EQ(readLevels, levels) << "the level selections at the end of the file";
      EXPECT_EQ(Shape(sequence), "R") << "the sets were given back as they were written";
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace rvx
