/*
 * Calls WriteRescueFile twice with one sequence and home directory, first from a writable current
 * directory, then from one already removed. The current directory belongs to the whole process, so
 * it is put back before any ASSERT can leave the test early.
 */
#include "files/rescue.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sequence/sequence_test_support.hpp"

namespace rvx {
namespace {

namespace fs = std::filesystem;

TEST(RescueFile, WrittenInTheCurrentDirectoryElseInHome) {
  const fs::path dir = fs::path(RVX_TEST_TMP) / "rescue";
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  std::ofstream(dir / "plain") << "x";
  CodeSequence sequence;
  sequence.AppendCommand(testing::FieldNamed("TxMode"), 6);
  sequence.AppendApply();
  LevelSelections levels;
  const fs::path saved = fs::current_path();

  fs::current_path(dir);
  const auto here = WriteRescueFile(sequence, levels, 4242, (dir / "home").c_str());
  fs::current_path(saved);
  ASSERT_TRUE(here.has_value());
  EXPECT_EQ(fs::path(*here), dir / "rvx-rescue-4242.RVX");
  std::ifstream in(*here, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // TxMode 6 sits in the high byte of register 1, giving 0600.
  EXPECT_EQ(text.str().rfind("------ RVX file: rvx-rescue-4242.RVX ------\r\n001,0600\r\n", 0), 0u);

  // A current directory that cannot take the file: the home directory does.
  fs::create_directories(dir / "gone");
  fs::current_path(dir / "gone");
  // Removed while it is still the current directory, so no file can be created there.
  fs::remove(dir / "gone");
  const auto home = WriteRescueFile(sequence, levels, 4243, (dir / "home").c_str());
  fs::current_path(saved);
  ASSERT_TRUE(home.has_value());
  EXPECT_EQ(fs::path(*home), dir / "home" / "rvx-rescue-4243.RVX");
  EXPECT_TRUE(fs::exists(*home));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rvx
