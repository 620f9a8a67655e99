#include "files/atomic_write.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/file_name.hpp"
#include "files/stamp.hpp"

namespace rvx {
namespace {

namespace fs = std::filesystem;

class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::path(RVX_TEST_TMP) /
        ("atomic-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Put(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::size_t EntriesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
  }

  fs::path dir;
};

TEST_F(AtomicWriteTest, WritesAndReplacesFiles) {
  const std::string path = (dir / "A.C").string();
  Put(path, "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(WriteFileAtomically(path, "new text").ok());
  EXPECT_EQ(Read(path), "new text");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntriesInDir(), 1u);
  EXPECT_TRUE(FileExists(path));
  EXPECT_FALSE(FileExists((dir / "none").string()));
  EXPECT_FALSE(FileExists(dir.string())) << "a directory is no file";
}

TEST_F(AtomicWriteTest, ANameOfTheLongestLengthIsWritten) {
  // The temporary file's name must fit too, beside the target's.
  const fs::path path = dir / (std::string(251, 'n') + ".RVX");
  ASSERT_TRUE(WriteFileAtomically(path.string(), "text").ok());
  EXPECT_EQ(Read(path), "text");
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(AtomicWriteTest, APathThatCannotBeCreatedFailsToOpen) {
  Put(dir / "plain", "x");  // a regular file where a directory is needed
  const WriteResult result = WriteFileAtomically((dir / "plain" / "A.C").string(), "text");
  EXPECT_EQ(result.status, WriteStatus::OpenFailed);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_EQ(Read(dir / "plain"), "x");
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(AtomicWriteTest, ARenameOntoADirectoryFailsAndLeavesNothingBehind) {
  const fs::path c = dir / "A.C";
  Put(c, "old C");
  fs::create_directory(dir / "A.H");
  const OutputFile files[] = {{c.string(), "new C"}, {(dir / "A.H").string(), "new H"}};
  const WriteResult result = WriteFilesAtomically(files);
  EXPECT_EQ(result.status, WriteStatus::WriteFailed);
  EXPECT_EQ(result.failedPath, (dir / "A.H").string());
  EXPECT_EQ(EntriesInDir(), 2u);
  EXPECT_EQ(Read(c), "old C");
  EXPECT_TRUE(fs::is_directory(dir / "A.H"));
}

TEST_F(AtomicWriteTest, AWriteErrorKeepsTheOldFileAndRemovesTheTemporary) {
  const fs::path c = dir / "A.C";
  const fs::path h = dir / "A.H";
  Put(c, "old C");
  Put(h, "old H");
  // A file size limit makes the second, longer write fail even for root.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 1000;
  auto* const previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string big(5000, 'x');
  const OutputFile files[] = {{c.string(), "new C"}, {h.string(), big}};
  const WriteResult result = WriteFilesAtomically(files);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result.status, WriteStatus::WriteFailed);
  EXPECT_EQ(Read(c), "old C") << "nothing is renamed until every file is written";
  EXPECT_EQ(Read(h), "old H");
  EXPECT_EQ(EntriesInDir(), 2u);
}

TEST(FileName, SplitsAddsTheDefaultExtensionAndRefusesWhatDoesNotFit) {
  struct Case {
    std::string typed;
    std::optional<ChosenFile> expected;
  };
  const Case cases[] = {
      {"DEMO", ChosenFile{"DEMO.C", "DEMO", ".C"}},
      {"DEMO.RVX", ChosenFile{"DEMO.RVX", "DEMO", ".RVX"}},
      {"out/dir/demo.h   rest", ChosenFile{"out/dir/demo.h", "demo", ".h"}},
      {"/abs/x.tar.gz", ChosenFile{"/abs/x.tar.gz", "x.tar", ".gz"}},
      {"../up", ChosenFile{"../up.C", "up", ".C"}},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"dir/", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"out/..", std::nullopt},
      {".hidden", ChosenFile{".hidden.C", ".hidden", ".C"}},
      {std::string(258, 'n'), std::nullopt},  // 258 + ".C" > 259
      {std::string(257, 'n') + ".x",
       ChosenFile{std::string(257, 'n') + ".x", std::string(257, 'n'), ".x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildFileName(c.typed, ".C"), c.expected) << c.typed;
}

TEST(FileName, IndicatorShowsNameAndExtensionInQuotesCutToItsWidth) {
  EXPECT_EQ(FileNameIndicator({"a/DEMO.RVX", "DEMO", ".RVX"}), "\"DEMO.RVX\"");
  EXPECT_EQ(FileNameIndicator({"LONGERNAME12.RVX", "LONGERNAME12", ".RVX"}), "\"LONGERNAME12.R");
  EXPECT_EQ(kNoFileIndicator.size(), kFileNameIndicatorWidth);
}

TEST(Stamp, FormatsWithLeadingZeros) {
  EXPECT_EQ(FormatStamp(1991, 3, 7, 14, 5, 9, 33), (Stamp{"03/07/91", "14:05:09.33"}));
  EXPECT_EQ(FormatStamp(2005, 12, 31, 0, 0, 0, 0), (Stamp{"12/31/05", "00:00:00.00"}));
}

TEST(Stamp, SourceDateEpochIsReadInUtc) {
  EXPECT_EQ(StampFromEpochText("668354709"), (Stamp{"03/07/91", "14:05:09.00"}));
  EXPECT_EQ(StampFromEpochText("0"), (Stamp{"01/01/70", "00:00:00.00"}));
  EXPECT_FALSE(StampFromEpochText("").has_value());
  EXPECT_FALSE(StampFromEpochText("12x").has_value());
  EXPECT_FALSE(StampFromEpochText("-5").has_value());
  ASSERT_EQ(setenv("SOURCE_DATE_EPOCH", "668354709", 1), 0);
  EXPECT_EQ(CurrentStamp(), (Stamp{"03/07/91", "14:05:09.00"}));
  unsetenv("SOURCE_DATE_EPOCH");
  const Stamp now = CurrentStamp();
  EXPECT_EQ(now.date.size(), 8u);
  EXPECT_EQ(now.time.size(), 11u);
}

}  // namespace
}  // namespace rvx
