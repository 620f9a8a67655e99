/*
 * Runs the line reader on real files and checks what its callback receives, when reading stops and
 * which paths are refused. The fixture gives each test a directory of its own, and its helpers
 * write a file and collect the lines handed over. The callback steers the reading: true asks for
 * the next line, false ends it.
 */
#include "files/read_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/sequence_file.hpp"

namespace rvx {
namespace {

namespace fs = std::filesystem;

class ReadLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests run at the same time don't remove each other's files.
    dir = fs::path(RVX_TEST_TMP) /
          ("read-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string put(const std::string& name, const std::string& text) {
    // Binary mode keeps the line ends exactly as the test gives them.
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  // The lines handed over until `stopAt` is.
  std::vector<std::string> lines(const std::string& path, std::size_t longest,
                                 const std::string& stopAt = "") {
    std::vector<std::string> seen;
    const auto failure = ReadLines(path, longest, [&](std::string_view line) {
      // Each line is copied into a string, so the list doesn't depend on how long the reader keeps
      // its buffer.
      seen.emplace_back(line);
      return line != stopAt;
    });
    EXPECT_FALSE(failure.has_value()) << failure->reason;
    return seen;
  }

  fs::path dir;
};

TEST_F(ReadLinesTest, HandsOverEachLineAndStopsWhenAsked) {
  const std::string path = put("A", "one\r\ntwo\nthree\nfour");
  // LF alone ends a line, so the CR stays; the last line counts without one.
  EXPECT_EQ(lines(path, 100), (std::vector<std::string>{"one\r", "two", "three", "four"}));
  EXPECT_EQ(lines(path, 100, "two"), (std::vector<std::string>{"one\r", "two"}));
  // Lines that straddle the reader's pieces come whole.
  std::string text;
  // About 169 KB in all, with lines of differing lengths.
  for (int i = 0; i < 30000; ++i) text += std::to_string(i) + "\n";
  const std::vector<std::string> many = lines(put("B", text), 100);
  ASSERT_EQ(many.size(), 30000u);
  EXPECT_EQ(many[12345], "12345");
}

TEST_F(ReadLinesTest, ALineLongerThanAllowedIsCutAndEndsTheReading) {
  // A file of one endless line is not read into memory whole.
  const std::string path = put("LONG", std::string(3'000'000, 'x') + "\nnext\n");
  const std::vector<std::string> seen = lines(path, 100);
  ASSERT_EQ(seen.size(), 1u);
  // One byte more than the 100 allowed is handed over, which tells a line that is too long from
  // one of exactly 100.
  EXPECT_EQ(seen[0], std::string(101, 'x'));
  // And a code sequence file of that shape is refused at its first line.
  const SequenceFileRead read = ReadSequenceFile(path);
  // The file could be read, so this is a parse error and not a read failure.
  ASSERT_FALSE(read.failure.has_value());
  ASSERT_TRUE(std::holds_alternative<SequenceFileError>(read.parsed));
  EXPECT_EQ(std::get<SequenceFileError>(read.parsed).line, 1);
}

TEST_F(ReadLinesTest, OnlyARegularFileIsRead) {
  ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0600), 0);
  fs::create_directory(dir / "SUB");
  // A pipe without a writer could block when opened, and /dev/zero has no end, so refusal must
  // come before any reading.
  for (const fs::path& path : {dir / "PIPE", dir / "SUB", fs::path("/dev/zero"), dir / "NONE"}) {
    bool called = false;
    const auto failure = ReadLines(path.string(), 100, [&](std::string_view) {
      called = true;
      return true;
    });
    ASSERT_TRUE(failure.has_value()) << path;
    EXPECT_FALSE(failure->opened) << path;
    EXPECT_FALSE(called) << path;
  }
}

}  // namespace
}  // namespace rvx
