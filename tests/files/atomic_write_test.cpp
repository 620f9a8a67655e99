/*
 * Exercises the file-writing functions on a real directory and then compares contents, permission
 * bits, links and the number of directory entries. The fixture gives its tests an empty directory
 * each, so the entry count doubles as the check for leftover temporary files. Failures are
 * provoked through the operating system: a directory or a FIFO as target, links that loop, a
 * lowered file size limit, or a child process running as another user. The plain tests at the end
 * check the splitting of typed file names and the formatting of stamps, and need no directory.
 */
#include "files/atomic_write.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "files/dos_text.hpp"
#include "files/file_name.hpp"
#include "files/stamp.hpp"

namespace rvx {
namespace {

namespace fs = std::filesystem;

class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name is part of the path, so tests of this fixture running in parallel
    // processes do not delete each other's files.
    dir =
        fs::path(RVX_TEST_TMP) /
        ("atomic-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was killed never reached TearDown; its leftovers would upset the entry counts.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A file that cannot be opened reads as an empty string, so a missing file and an empty one look
  // alike here.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the test goes on.
  void Put(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Counts direct children, a subdirectory as one; the iterator leaves out "." and "..".
  std::size_t EntriesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
  }

  fs::path dir;
};

TEST_F(AtomicWriteTest, WritesAndReplacesFiles) {
  const std::string path = (dir / "A.C").string();
  Put(path, "old");
  // Mode 0640 is neither the 0600 that mkstemp gives nor the 0644 of a new file under the common
  // umask 022, so the check below shows that the replacement took over the old file's mode.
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
  // 251 + 4 = 255 bytes, the usual limit for one name on Linux file systems. A temporary name
  // formed by adding a suffix to the target's would be too long.
  ASSERT_TRUE(WriteFileAtomically(path.string(), "text").ok());
  EXPECT_EQ(Read(path), "text");
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(AtomicWriteTest, APathThatCannotBeCreatedFailsToOpen) {
  Put(dir / "plain", "x");  // a regular file where a directory is needed
  // A path through a regular file fails for root as well, which a directory without write
  // permission would not.
  const WriteResult result = WriteFileAtomically((dir / "plain" / "A.C").string(), "text");
  EXPECT_EQ(result.status, WriteStatus::OpenFailed);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_EQ(Read(dir / "plain"), "x");
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(AtomicWriteTest, ADirectoryTargetIsRefusedAndNothingIsLeftBehind) {
  const fs::path c = dir / "A.C";
  Put(c, "old C");
  fs::create_directory(dir / "A.H");
  // The good target comes first, so a writer that finished one file before looking at the next
  // would already have replaced A.C when A.H is refused.
  const OutputFile files[] = {{c.string(), "new C"}, {(dir / "A.H").string(), "new H"}};
  const WriteResult result = WriteFilesAtomically(files);
  EXPECT_EQ(result.status, WriteStatus::OpenFailed);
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
  // The soft limit alone is lowered, because an unprivileged process can raise it again up to the
  // hard limit. The 5 bytes of "new C" fit under 1000, the 5000 of the second file do not.
  limited.rlim_cur = 1000;
  // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns the error EFBIG instead.
  auto* const previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string big(5000, 'x');
  const OutputFile files[] = {{c.string(), "new C"}, {h.string(), big}};
  const WriteResult result = WriteFilesAtomically(files);
  // Limit and signal handling belong to the whole process, so they are put back before anything
  // else, such as a test log, is written.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result.status, WriteStatus::WriteFailed);
  EXPECT_EQ(Read(c), "old C") << "nothing is renamed until every file is written";
  EXPECT_EQ(Read(h), "old H");
  EXPECT_EQ(EntriesInDir(), 2u);
}

TEST_F(AtomicWriteTest, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItIs) {
  const fs::path fifo = dir / "PIPE.C";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing normally blocks until a reader appears, so a target opened without
  // a look at its type could hang the test here.
  const WriteResult result = WriteFileAtomically(fifo.string(), "text");
  EXPECT_EQ(result.status, WriteStatus::OpenFailed);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(EntriesInDir(), 1u) << "no temporary file left";
  EXPECT_FALSE(FileExists(fifo.string())) << "and no overwrite question that blocks on it";
  // A device is refused before anything is written, also for root.
  EXPECT_TRUE(TargetRefusal("/dev/null").has_value());
  // No value means that the target is accepted, and a file that does not exist yet is.
  EXPECT_FALSE(TargetRefusal((dir / "NEW.C").string()).has_value());
}

TEST_F(AtomicWriteTest, ASymbolicLinkIsWrittenThrough) {
  fs::create_directory(dir / "real");
  const fs::path file = dir / "real" / "A.C";
  Put(file, "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  // A relative link from another directory, and a link to that link.
  fs::create_directory(dir / "links");
  // A relative link is resolved from the directory that holds it: B.C leads to links/A.C, and from
  // links the text ../real/A.C leads to real/A.C. Resolving it from the working directory would
  // miss the file.
  fs::create_symlink("../real/A.C", dir / "links" / "A.C");
  fs::create_symlink("links/A.C", dir / "B.C");
  ASSERT_TRUE(WriteFileAtomically((dir / "B.C").string(), "new").ok());
  // A rename onto the typed path would replace the link itself with a regular file, so both links
  // must still be links.
  EXPECT_TRUE(fs::is_symlink(dir / "B.C"));
  EXPECT_TRUE(fs::is_symlink(dir / "links" / "A.C"));
  EXPECT_EQ(Read(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), {}), 1)
      << "the temporary file was in the file's own directory and is gone";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "links"), {}), 1);

  // A link to a file not there yet creates that file.
  fs::create_symlink("real/NEW.C", dir / "N.C");
  ASSERT_TRUE(WriteFileAtomically((dir / "N.C").string(), "made").ok());
  EXPECT_EQ(Read(dir / "real" / "NEW.C"), "made");
  EXPECT_TRUE(fs::is_symlink(dir / "N.C"));
  // Links that loop are refused.
  fs::create_symlink("L2", dir / "L1");
  fs::create_symlink("L1", dir / "L2");
  EXPECT_EQ(WriteFileAtomically((dir / "L1").string(), "x").status, WriteStatus::OpenFailed);
}

// Runs `test` in a child process as a user other than root (nobody when the
// tests run as root); the child's exit status is the result: 0 passed, 77
// the user could not be changed, anything else failed.
int AsOrdinaryUser(const std::function<bool()>& test) {
  // A process that gives up root cannot simply take it back, so the change of user happens in a
  // child. Failures recorded by the test framework there would not reach the parent, hence the
  // bool turned into an exit status. _exit also skips the exit handlers and stream buffers copied
  // from the parent.
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      // The group is changed first; after setuid the process would no longer have the right to do
      // it.
      if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
        ::_exit(77);
    }
    ::_exit(test() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which the caller counts as a failure and not as a skip.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AtomicWrite, AWriteProtectedFileIsRefused) {
  // A directory every user can reach and make files in: only the file itself
  // forbids the write.
  std::string made = (fs::temp_directory_path() / "rvx-protected-XXXXXX").string();
  // mkdtemp fills in the six X in place, so made holds the real path afterwards.
  ASSERT_NE(::mkdtemp(made.data()), nullptr);
  const fs::path dir(made);
  // mkdtemp creates the directory with mode 0700, which would keep the other user out.
  fs::permissions(dir, fs::perms::all);
  const fs::path file = dir / "RO.C";
  std::ofstream(file) << "keep";
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const int result = AsOrdinaryUser([&] {
    if (::access(file.c_str(), R_OK) != 0) ::_exit(77);  // the file must be reachable
    // A rename needs write permission on the directory, not on the file it replaces, so here the
    // system alone would let the replacement through. The refusal has to come from a check of the
    // file itself.
    return TargetRefusal(file.string()).has_value() &&
           WriteFileAtomically(file.string(), "new").status == WriteStatus::OpenFailed;
  });
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const auto entries = std::distance(fs::directory_iterator(dir), {});
  // The results are collected before the directory goes, and it goes before the skip, because
  // GTEST_SKIP returns from the test.
  fs::remove_all(dir);
  if (result == 77) GTEST_SKIP() << "cannot run as a user without the right to write";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(entries, 1);
}

TEST_F(AtomicWriteTest, SameFileComparesTheFilesThemselves) {
  Put(dir / "A.RVX", "a");
  Put(dir / "B.RVX", "b");
  fs::create_symlink("A.RVX", dir / "L.RVX");
  // No resolving of links turns H.RVX into A.RVX; what the two names share is the device and inode
  // number.
  fs::create_hard_link(dir / "A.RVX", dir / "H.RVX");
  const std::string a = (dir / "A.RVX").string();
  struct Case {
    std::string other;
    bool same;
  };
  const Case cases[] = {
      {a, true},
      {(dir / "." / "A.RVX").string(), true},
      {(dir / "L.RVX").string(), true},
      {(dir / "H.RVX").string(), true},
      {(dir / "B.RVX").string(), false},
      {(dir / "NEW.RVX").string(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameFile(a, c.other), c.same) << c.other;
  // Neither there yet: the same place.
  EXPECT_TRUE(SameFile((dir / "X.C").string(), (dir / "sub" / ".." / "X.C").string()));
  EXPECT_FALSE(SameFile((dir / "X.C").string(), (dir / "X.H").string()));
}

TEST_F(AtomicWriteTest, TextIsHandedToTheFilesAsItIsMade) {
  const std::string paths[] = {(dir / "A.C").string(), (dir / "A.H").string()};
  std::size_t pieces = 0;
  const WriteResult result = WriteFilesAtomically(paths, [&](std::span<TextSink* const> sinks) {
    DosText c(sinks[0]);
    DosText h(sinks[1]);
    for (int i = 0; i < 100000; ++i) {
      c.put("line\n");
      h.hex(static_cast<std::uint32_t>(i), false, 4).put('\n');
      // Never more than a piece held in memory.
      EXPECT_LT(c.text().size(), 70u * 1024);
      // An empty buffer right after a line means that the text so far has been handed on. More
      // than one such moment shows that it left in pieces and not all at the end.
      pieces += c.text().empty() ? 1 : 0;
    }
    c.flush();
    h.flush();
  });
  ASSERT_TRUE(result.ok());
  EXPECT_GT(pieces, 1u);
  // Four letters and the newline written as CR LF make 6 bytes, times 100000 lines.
  EXPECT_EQ(fs::file_size(paths[0]), 600000u);
  EXPECT_EQ(Read(paths[1]).substr(0, 12), "0000\r\n0001\r\n");
  EXPECT_EQ(EntriesInDir(), 2u);
}

// Pieces of every size, small and large, landing on and across the file's
// block boundaries and its change of block size, arrive in order and whole.
TEST_F(AtomicWriteTest, PiecesOfAnySizeMakeTheFileInOrder) {
  std::string text(3'500'000, '\0');
  // The i / 4099 term shifts the letters from time to time. With i * 7 alone the text would repeat
  // after 26 bytes, and a block displaced by a multiple of 26 would go unnoticed.
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char>('a' + (i * 7 + i / 4099) % 26);
  // The first two pieces fill 65536 bytes exactly, and the single byte after them pushes the next
  // 65536 across a boundary. One round is 2,610,777 bytes, so the list starts again and the last
  // piece is cut to the remaining 327,047.
  const std::size_t sizes[] = {1,     65535, 1,       65536, 65557,     3,      300'000,
                               65536, 7,     786'432, 20,    1'000'005, 262'144};
  const std::string path = (dir / "A.RVX").string();
  Put(path, "old");
  const WriteResult result =
      WriteFilesAtomically(std::span<const std::string>(&path, 1), [&](auto sinks) {
        std::string_view rest = text;
        for (std::size_t i = 0; !rest.empty(); ++i) {
          const std::size_t n = std::min(rest.size(), sizes[i % std::size(sizes)]);
          sinks[0]->write(rest.substr(0, n));
          rest.remove_prefix(n);
        }
      });
  ASSERT_TRUE(result.ok());
  // EXPECT_EQ would print both long strings on a mismatch.
  EXPECT_TRUE(Read(path) == text);
  EXPECT_EQ(EntriesInDir(), 1u);
}

// A write that fails half way through a long file, not at its end, keeps
// the old file and leaves no temporary one.
TEST_F(AtomicWriteTest, AWriteErrorHalfWayKeepsTheOldFile) {
  const std::string path = (dir / "A.RVX").string();
  Put(path, "old");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  // 200,000 lines of eight characters are at least 1.6 million bytes, so the limit is met while
  // most of the text is still to come.
  limited.rlim_cur = 200'000;
  auto* const previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const WriteResult result =
      WriteFilesAtomically(std::span<const std::string>(&path, 1), [&](auto sinks) {
        DosText text(sinks[0]);
        for (int i = 0; i < 200'000; ++i) text.putLine("001,ffff");
        text.flush();
      });
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(result.status, WriteStatus::WriteFailed);
  // The reason is the system's text for the write that failed, so the clean-up that follows must
  // not replace it with an error of its own.
  EXPECT_EQ(result.reason, std::strerror(EFBIG));
  EXPECT_EQ(Read(path), "old");
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST(FileName, SplitsAddsTheDefaultExtensionAndRefusesWhatDoesNotFit) {
  struct Case {
    std::string typed;
    std::optional<ChosenFile> expected;
  };
  // The typed text ends at the first blank, and the last dot starts the extension unless it is the
  // first character of the name: x.tar.gz splits into x.tar and .gz, while .hidden gets the
  // default added. The length limit applies to the finished path, so 257 + 2 = 259 characters
  // still fit.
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
      {"A\nB", std::nullopt},  // a control character would break the header line
      {"A\tB.RVX", std::nullopt},
      {"A\x7f", std::nullopt},
      // Code-page letters (0x82 is e acute) are not the bytes the screen shows.
      {"h\x82llo", std::nullopt},
      {"dir\x80/x.RVX", std::nullopt},
      {"A\xff", std::nullopt},
      {"~a_b-c+1=!", ChosenFile{"~a_b-c+1=!.C", "~a_b-c+1=!", ".C"}},
      {"A\n B", std::nullopt},
      {std::string(258, 'n'), std::nullopt},  // 258 + ".C" > 259
      {std::string(257, 'n') + ".x",
       ChosenFile{std::string(257, 'n') + ".x", std::string(257, 'n'), ".x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildFileName(c.typed, ".C"), c.expected) << c.typed;
}

TEST(FileName, IndicatorShowsNameAndExtensionInQuotesCutToItsWidth) {
  EXPECT_EQ(FileNameIndicator({"a/DEMO.RVX", "DEMO", ".RVX"}), "\"DEMO.RVX\"");
  // The width of 15 includes the opening quote: 1 + 12 + 2 characters fit, and the closing quote
  // is cut off with the rest.
  EXPECT_EQ(FileNameIndicator({"LONGERNAME12.RVX", "LONGERNAME12", ".RVX"}), "\"LONGERNAME12.R");
  EXPECT_EQ(kNoFileIndicator.size(), kFileNameIndicatorWidth);
}

TEST(Stamp, FormatsWithLeadingZeros) {
  EXPECT_EQ(FormatStamp(1991, 3, 7, 14, 5, 9, 33), (Stamp{"03/07/91", "14:05:09.33"}));
  EXPECT_EQ(FormatStamp(2005, 12, 31, 0, 0, 0, 0), (Stamp{"12/31/05", "00:00:00.00"}));
}

TEST(Stamp, SourceDateEpochIsReadInUtc) {
  // 668354709 is 7735 days of 86400 seconds plus 50709 seconds, which is 14:05:09. Whole seconds
  // leave the hundredths at 00.
  EXPECT_EQ(StampFromEpochText("668354709"), (Stamp{"03/07/91", "14:05:09.00"}));
  EXPECT_EQ(StampFromEpochText("0"), (Stamp{"01/01/70", "00:00:00.00"}));
  EXPECT_FALSE(StampFromEpochText("").has_value());
  EXPECT_FALSE(StampFromEpochText("12x").has_value());
  EXPECT_FALSE(StampFromEpochText("-5").has_value());
  // While the variable is set it takes the place of the clock; it is removed again so that the
  // call below reads the real time.
  ASSERT_EQ(setenv("SOURCE_DATE_EPOCH", "668354709", 1), 0);
  EXPECT_EQ(CurrentStamp(), (Stamp{"03/07/91", "14:05:09.00"}));
  unsetenv("SOURCE_DATE_EPOCH");
  const Stamp now = CurrentStamp();
  // The current time is not known here, so the lengths of MM/DD/YY and HH:MM:SS.hh are checked
  // instead.
  EXPECT_EQ(now.date.size(), 8u);
  EXPECT_EQ(now.time.size(), 11u);
}

}  // namespace
}  // namespace rvx
