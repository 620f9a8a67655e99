// `rvx show`: a code sequence file listed as the Code Sequence window lists it.
#include "app/cli/show.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/sequence_file.hpp"
#include "screen/backend/headless.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/listing.hpp"
#include "app/sequence/code_sequence_window.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "app/shell/windows.hpp"
#include "support/batch_command.hpp"
#include "support/screen_lines.hpp"
#include "support/shell.hpp"

namespace rvx {
namespace {

namespace fs = std::filesystem;
using testing::At;
using testing::LinesOf;
using testing::Trimmed;

using Outcome = testing::CommandOutcome;

// A file's text with DOS line ends, from its lines.
std::string rvxFile(std::initializer_list<const char*> lines) {
  std::string text = "------ RVX file: T.RVX ------\r\n";
  for (const char* line : lines) text += std::string(line) + "\r\n";
  text += std::string(70, '-') + "\r\n";
  return text;
}

const std::string kDemo =
    rvxFile({"009,0024", "021,001a", "998,ffff", "001,0606", "998,ffff", "999,ffff"});

// Several sets: the second changes nothing and folds away when loaded, as
// does the fourth, which sets only bits of fields that do not apply; CMR is
// commanded in two groups, in the first and the last set.
const std::string kSeveral =
    rvxFile({"001,0600", "009,0024", "998,ffff", "998,ffff", "003,8000", "998,ffff", "003,8300",
             "998,ffff", "001,0606", "021,1234", "998,ffff", "999,ffff"});

const std::string kResetOnly = rvxFile({"999,ffff"});

class ShowTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing::FreshTestDirectory("show"); }
  void TearDown() override { fs::remove_all(dir); }

  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  Outcome show(std::vector<std::string> arguments) {
    return testing::RunBatchCommand("show", std::move(arguments), RunShow);
  }

  fs::path dir;
};

const std::string kReset(kResetBanner);
const std::string kApply(kApplyBanner);

// W_Cmds' inner area on the screen: content row 0 is blank and the head is
// on content row 1.
constexpr int kCmdsTop = 2;
constexpr int kCmdsLeft = 1;
constexpr int kCmdsWidth = 78;
constexpr int kCmdsRows = 22;

// The Code Sequence window's lines for the file's sequence, loaded as Open
// loads it and drawn by the headless backend ("View Code Sequence").
std::vector<std::string> windowRows(const std::string& text) {
  HeadlessScreen screen;
  App app(screen);
  StartUp(app);
  EXPECT_FALSE(LoadSequenceText(text, *app.sequence, app.device.levels));
  const std::size_t rows = app.sequence->CountEntries();
  EXPECT_LT(rows, static_cast<std::size_t>(kCmdsRows)) << "the sequence must fit the window";
  // The window waits for its first key: the script has none.
  EXPECT_THROW(RunCodeSequenceWindow(app, false), ScriptExhausted);
  EXPECT_TRUE(app.windows->isOpen(WindowId::W_Cmds));
  std::vector<std::string> lines;
  for (std::size_t row = 1; row <= rows; ++row) {
    lines.push_back(
        Trimmed(screen.headless().text(kCmdsTop + static_cast<int>(row), kCmdsLeft, kCmdsWidth)));
  }
  // Nothing below the tail.
  EXPECT_EQ(screen.headless().text(kCmdsTop + static_cast<int>(rows) + 1, kCmdsLeft, kCmdsWidth),
            std::string(kCmdsWidth, ' '));
  return lines;
}

TEST_F(ShowTest, ListsTheDemoSequenceAtTheWindowsColumns) {
  const Outcome run = show({write("DEMO.RVX", kDemo)});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  const std::vector<std::string> expected = {
      At({{10, kReset}}),
      At({{10, "IOCR"}, {15, ":"}, {18, "TxC_PinControl"}, {35, "="}, {37, "BRG0_Output"}}),
      At({{18, "RxC_PinControl"},
          {35, "="},
          {37, "BRG0_Output"},
          {55, "IOCR"},
          {61, "="},
          {63, "0x0024"}}),
      At({{10, "TC0R"},
          {15, ":"},
          {18, "TimeConst0"},
          {35, "="},
          {37, "0x1A"},
          {55, "TC0R"},
          {61, "="},
          {63, "0x001A"}}),
      At({{10, kApply}}),
      At({{10, "CMR"}, {15, ":"}, {18, "TxMode"}, {35, "="}, {37, "HDLC"}}),
      At({{18, "RxMode"}, {35, "="}, {37, "HDLC"}, {55, "CMR"}, {61, "="}, {63, "0x0606"}}),
      At({{10, kApply}}),
  };
  EXPECT_EQ(LinesOf(run.out), expected);
}

TEST_F(ShowTest, PrintsTheLinesOfTheCodeSequenceWindow) {
  for (const std::string* text : {&kDemo, &kSeveral, &kResetOnly}) {
    const Outcome run = show({write("T.RVX", *text)});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(LinesOf(run.out), windowRows(*text)) << *text;
    for (const std::string& line : LinesOf(run.out))
      EXPECT_TRUE(line.empty() || line.back() != ' ') << "'" << line << "'";
  }
  // The set that changed nothing is gone; CMR stands in two groups, each
  // with its own value line.
  const std::vector<std::string> several = LinesOf(show({write("S.RVX", kSeveral)}).out);
  int banners = 0;
  int cmrGroups = 0;
  for (const std::string& line : several) {
    banners += line.find("APPLY COMMANDS") != std::string::npos;
    cmrGroups += line.rfind(At({{10, "CMR"}, {15, ":"}}), 0) == 0;
  }
  EXPECT_EQ(banners, 3);
  EXPECT_EQ(cmrGroups, 2);
  EXPECT_EQ(LinesOf(show({write("R.RVX", kResetOnly)}).out),
            std::vector<std::string>{At({{10, kReset}})});
}

TEST_F(ShowTest, ValuesAddTheSummaryAtTheEnd) {
  const std::string path = write("DEMO.RVX", kDemo);
  const Outcome plain = show({path});
  const Outcome run = show({"--values", path});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out.rfind(plain.out, 0), 0u);
  const std::vector<std::string> summary = LinesOf(run.out.substr(plain.out.size()));
  ASSERT_EQ(summary.size(), 19u);
  EXPECT_EQ(summary[0], "");
  EXPECT_EQ(summary[1], At({{31, "Register Summary"}}));
  EXPECT_EQ(summary[2], "");
  EXPECT_EQ(summary[3], At({{21, "CCAR  =    0"}, {43, "RCSR  =  100"}}));
  EXPECT_EQ(summary[4], At({{21, "CMR   =  606"}, {43, "RICR  =    0"}}));
  EXPECT_EQ(summary[12], At({{21, "IOCR  =   24"}, {43, "TICR  =    0"}}));
  EXPECT_EQ(summary[17], At({{21, "RDR   =    0"}, {43, "BCR   =    0"}}));
  EXPECT_EQ(summary[18], At({{21, "RMR   =    0"}}));
  // The option may follow the file too.
  EXPECT_EQ(show({path, "--values"}).out, run.out);
}

// The program writes a long listing to its standard output in whole pieces
// of its own, straight to the descriptor: to a file, appended to one and
// through a pipe, it is every row's line in order, a line cut across pieces
// whole again, then the summary.
TEST_F(ShowTest, ALongListingGoesOutWholeToAFileAndThroughAPipe) {
  std::string text = "------ RVX file: LONG.RVX ------\r\n";
  char line[64];
  for (int i = 1; i <= 3000; ++i) {
    std::snprintf(line, sizeof line, "001,%04x\r\n009,%04x\r\n021,%04x\r\n998,ffff\r\n",
                  ((i % 7) << 8) | (i % 5), i % 64, (i * 37) & 0xFFFF);
    text += line;
  }
  text += "999,ffff\r\n" + std::string(70, '-') + "\r\n";
  const std::string path = write("LONG.RVX", text);

  CodeSequence sequence;
  LevelSelections levels;
  ASSERT_FALSE(LoadSequenceText(text, sequence, levels));
  LevelSelections listingLevels;
  const SequenceListing listing(sequence, listingLevels);
  std::string rows;
  for (std::size_t row = 1; row <= listing.rowCount(); ++row) rows += listing.rowLine(row) + "\n";
  ASSERT_GT(rows.size(), std::size_t{300} << 10) << "the listing spans many pieces";

  const Outcome inProcess = show({"--values", path});
  ASSERT_EQ(inProcess.status, 0) << inProcess.err;
  ASSERT_EQ(inProcess.out.compare(0, rows.size(), rows), 0);
  EXPECT_NE(inProcess.out.find("Register Summary", rows.size()), std::string::npos);

  const std::string rvx = std::string("'") + RVX_BINARY + "'";
  const std::string in = "cd '" + dir.string() + "' && ";
  EXPECT_EQ(testing::RunShell(in + rvx + " show --values LONG.RVX > file.txt").status, 0);
  EXPECT_TRUE(testing::ReadFile(dir / "file.txt") == inProcess.out);
  const testing::ShellResult piped = testing::RunShell(in + rvx + " show --values LONG.RVX | cat");
  EXPECT_EQ(piped.status, 0);
  EXPECT_TRUE(piped.out == inProcess.out);
  // Appended after what is in the file already.
  EXPECT_EQ(testing::RunShell(in + "echo before > appended.txt && " + rvx +
                              " show LONG.RVX >> appended.txt")
                .status,
            0);
  EXPECT_TRUE(testing::ReadFile(dir / "appended.txt") == "before\n" + rows);
  // generate writes to standard output in pieces too.
  EXPECT_EQ(testing::RunShell(in + rvx + " generate rvx LONG.RVX -o OUT.RVX").status, 0);
  const testing::ShellResult generated =
      testing::RunShell(in + rvx + " generate rvx LONG.RVX -o - | cat");
  EXPECT_EQ(generated.status, 0);
  const std::string file = testing::ReadFile(dir / "OUT.RVX");
  ASSERT_GT(file.size(), std::size_t{100} << 10) << "more than one piece";
  // The header names the file written, "-" for standard output.
  EXPECT_EQ(generated.out.rfind("------ RVX file: - ------\r\n", 0), 0u);
  EXPECT_TRUE(generated.out.substr(generated.out.find('\n')) == file.substr(file.find('\n')));
}

TEST_F(ShowTest, RefusesWhatOpenRefuses) {
  write("BAD.RVX", "------ RVX file: BAD.RVX ------\r\n009,0024\r\n032,0001\r\n999,ffff\r\n");
  write("SHORT.RVX", "------ RVX file: SHORT.RVX ------\r\n009,0024\r\n");
  write("OPEN.RVX", rvxFile({"001,0606", "999,ffff"}));
  fs::create_directory(dir / "SUB.RVX");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;  // the start of standard error
  };
  const Case cases[] = {
      {{(dir / "MISSING.RVX").string()},
       1,
       "rvx: " + (dir / "MISSING.RVX").string() + ": cannot open: "},
      {{(dir / "SUB.RVX").string()}, 1, "rvx: " + (dir / "SUB.RVX").string() + ": cannot open: "},
      {{(dir / "BAD.RVX").string()}, 1, "rvx: " + (dir / "BAD.RVX").string() + ": line 3: "},
      {{(dir / "SHORT.RVX").string()}, 1, "rvx: " + (dir / "SHORT.RVX").string() + ": "},
      {{(dir / "OPEN.RVX").string()},
       1,
       "rvx: " + (dir / "OPEN.RVX").string() + ": line 3: expected the set end line 998"},
      {{}, 2, "rvx: show: SEQUENCE missing"},
      {{"A.RVX", "B.RVX"}, 2, "rvx: show: unexpected argument: B.RVX"},
      {{"--verbose", "A.RVX"}, 2, "rvx: show: unknown option: --verbose"},
      {{"-xv", "A.RVX"}, 2, "rvx: show: unknown option: -x\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = show(c.arguments);
    const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(run.status, c.status) << what;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << what << "\n" << run.err;
  }
}

TEST_F(ShowTest, AListingThatCannotBeWrittenIsNotReportedAsDone) {
  const std::string path = write("DEMO.RVX", kDemo);
  const std::string command = std::string("'") + RVX_BINARY + "' show '" + path +
                              "' --values >/dev/full 2>'" + (dir / "err").string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(dir / "err");
  std::string message;
  std::getline(in, message);
  EXPECT_EQ(message, "rvx: show: cannot write standard output");
}

// The README's set-up for reviewing .RVX files: git diff shows listings.
TEST_F(ShowTest, GitDiffShowsListingsThroughTheTextconv) {
  if (testing::RunShell("git --version >/dev/null 2>&1").status != 0)
    GTEST_SKIP() << "git is not installed";
  const std::string repo = (dir / "repo").string();
  fs::create_directories(repo);
  // A private home and no system configuration, so that nothing of the
  // user's git set-up takes part.
  const std::string git = "cd '" + repo + "' && HOME='" + dir.string() +
                          "' GIT_CONFIG_NOSYSTEM=1 git -c user.name=T -c user.email=t@example.com ";
  ASSERT_EQ(testing::RunShell(git + "init -q").status, 0);
  std::ofstream(fs::path(repo) / ".gitattributes") << "*.RVX diff=rvx\n";
  ASSERT_EQ(
      testing::RunShell(git + "config diff.rvx.textconv \"'" + RVX_BINARY + "' show\"").status, 0);
  std::ofstream(fs::path(repo) / "BOARD.RVX", std::ios::binary) << kDemo;
  ASSERT_EQ(testing::RunShell(git + "add -A && " + git + "commit -qm one").status, 0);
  // The second set now programs the receiver's RMR instead of CMR.
  std::string changed = kDemo;
  changed.replace(changed.find("001,0606"), 8, "015,0006");
  std::ofstream(fs::path(repo) / "BOARD.RVX", std::ios::binary) << changed;

  const auto [status, diff] = testing::RunShell(git + "diff --no-color");
  ASSERT_EQ(status, 0);
  EXPECT_NE(
      diff.find("\n-" + At({{10, "CMR"}, {15, ":"}, {18, "TxMode"}, {35, "="}, {37, "HDLC"}})),
      std::string::npos)
      << diff;
  EXPECT_NE(diff.find("\n+" + At({{10, "RMR"}, {15, ":"}, {18, "RxCharLength"}})),
            std::string::npos)
      << diff;
  EXPECT_EQ(diff.find("001,0606"), std::string::npos) << diff;
  // git log -p reads the committed version the same way.
  ASSERT_EQ(testing::RunShell(git + "commit -qam two").status, 0);
  const auto [logStatus, log] = testing::RunShell(git + "log -p --no-color -1");
  EXPECT_EQ(logStatus, 0);
  EXPECT_NE(log.find("\n+" + At({{10, "RMR"}, {15, ":"}})), std::string::npos) << log;
}

}  // namespace
}  // namespace rvx
