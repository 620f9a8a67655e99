// The Files menu's file commands through the whole program: the menus, the
// file-name prompt in W_Files, the status line and the files in a real
// temporary directory (each test runs in a directory of its own).
#include "app/files/file_commands.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/editor/register_editor.hpp"
#include "screen/backend/headless.hpp"
#include "sequence/code_sequence.hpp"
#include "app/shell/app.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/startup.hpp"
#include "app/shell/windows.hpp"
#include "app/wizard/initialization_window.hpp"

namespace rvx {
namespace {

namespace fs = std::filesystem;

// Screen rows and columns of the prompt: W_Files' inner area starts at row 5,
// column 21.
constexpr int kPromptRow = 6;
constexpr int kExtensionRow = 7;
constexpr int kEntryCol = 42;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct Entry {
  EntryKind kind;
  const Field* field;
  std::uint16_t value;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(const CodeSequence& sequence) {
  std::vector<Entry> entries;
  for (const SequenceEntry& e : sequence) {
    const bool command = e.kind == EntryKind::COMMAND;
    entries.push_back(
        {e.kind, command ? e.field : nullptr, static_cast<std::uint16_t>(command ? e.value : 0)});
  }
  return entries;
}

// The program after start-up, holding two command sets: CMR's TxMode and
// RxMode on HDLC, then TC0R's time constant.
struct Program {
  Program() {
    StartUp(app);
    CodeSequence& sequence = *app.sequence;
    sequence.AppendCommand(*FindField("TxMode"), 6);
    sequence.AppendCommand(*FindField("RxMode"), 6);
    sequence.AppendApply();
    sequence.AppendCommand(*FindField("TimeConst0"), 0x1A);
    sequence.AppendApply();
  }
  // Runs the main menu on `keys` until they are used up; returns the screen.
  const HeadlessBackend& run(std::string_view keys) {
    screen.headless().addKeys(keys);
    EXPECT_THROW(RunMainMenu(app), ScriptExhausted);
    return screen.shown();
  }
  std::string indicator() { return screen.shown().text(0, 65, 15); }
  bool promptOpen() { return screen.shown().text(kPromptRow, 25, 15) == "Enter Filename:"; }

  HeadlessScreen screen;
  App app{screen};
};

class FilesMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(RVX_TEST_TMP) /
          ("files-ui-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    saved = fs::current_path();
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(saved);
    fs::remove_all(dir);
  }
  std::size_t filesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
  }

  fs::path dir;
  fs::path saved;
};

TEST_F(FilesMenuTest, ThePromptShowsItsLabelsAndFifteenColumnsOfTheText) {
  Program p;
  const auto& s = p.run("Enter S Enter \"ABCDEFGHIJKLMNOPQRST\"");
  EXPECT_EQ(s.text(kPromptRow, 25, 15), "Enter Filename:");
  EXPECT_EQ(s.text(kExtensionRow, 25, 25), "(default extension: .RVX)");
  // Twenty characters typed: the entry has scrolled so the cursor after the
  // last one shows in the 15th column.
  EXPECT_EQ(s.text(kPromptRow, kEntryCol, 15), "GHIJKLMNOPQRST ");
  EXPECT_EQ(s.text(kPromptRow, kEntryCol + 15, 2), "  ") << "nothing beyond 15 columns";
  EXPECT_EQ(s.cursor().row, kPromptRow);
  EXPECT_EQ(s.cursor().col, kEntryCol + 14);
  EXPECT_EQ(s.attr(kPromptRow, kEntryCol), 0x70);
  // Home shows the beginning again.
  Program home;
  const auto& t = home.run("Enter S Enter \"ABCDEFGHIJKLMNOPQRST\" Home");
  EXPECT_EQ(t.text(kPromptRow, kEntryCol, 15), "ABCDEFGHIJKLMNO");
}

TEST_F(FilesMenuTest, SaveWritesTheFileAndShowsItsName) {
  Program p;
  EXPECT_EQ(p.indicator(), " -- No File -- ");
  const auto& s = p.run("Enter S Enter \"DEMO\" Enter");
  EXPECT_EQ(Read(dir / "DEMO.RVX"),
            "------ RVX file: DEMO.RVX ------\r\n"
            "001,0606\r\n998,ffff\r\n021,001a\r\n998,ffff\r\n999,ffff\r\n" +
                std::string(70, '-') + "\r\n");
  EXPECT_EQ(p.indicator(), "\"DEMO.RVX\"     ");
  EXPECT_FALSE(p.promptOpen());
  EXPECT_EQ(s.rowText(24), "Save Code Sequence to File") << "back in the pull-down";
  EXPECT_EQ(s.bellCount(), 0);
}

TEST_F(FilesMenuTest, SavingAndLoadingAreAnnouncedBeforeTheWorkIsDone) {
  for (std::string_view keys : {"Enter S Enter \"DEMO\" Enter", "Enter O Enter y \"DEMO\" Enter"}) {
    Program p;
    bool announced = false;
    const bool saving = keys.find(" S ") != std::string_view::npos;
    p.screen.headless().setDrawObserver([&](const HeadlessBackend& shown) {
      if (shown.rowText(24).starts_with(saving ? "Saving..." : "Loading...")) announced = true;
    });
    p.run(keys);
    EXPECT_TRUE(announced) << keys << ": a frame showed the label while the file was written";
  }
}

TEST_F(FilesMenuTest, TheIndicatorShowsATypedExtensionAndIsCutToFifteenColumns) {
  Program typed;
  typed.run("Enter S Enter \"demo.seq\" Enter");
  EXPECT_TRUE(fs::exists(dir / "demo.seq"));
  EXPECT_EQ(typed.indicator(), "\"demo.seq\"     ");

  Program longName;
  longName.run("Enter S Enter \"SEQUENCE_OF_CMR\" Enter");
  EXPECT_TRUE(fs::exists(dir / "SEQUENCE_OF_CMR.RVX"));
  EXPECT_EQ(longName.indicator(), "\"SEQUENCE_OF_CM");
}

TEST_F(FilesMenuTest, OpenRestoresTheSavedSequenceAndUndefinesTheVariables) {
  Program saver;
  saver.run("Enter S Enter \"DEMO\" Enter");
  const std::vector<Entry> saved = Entries(*saver.app.sequence);

  HeadlessScreen screen;
  App app(screen);
  StartUp(app);
  app.initializationWindow->variables[InitVar::Configuration].value = 1;
  app.windows->get(WindowId::W_FctVars)->write(0, 19, "Changed       ");
  screen.headless().addKeys("Enter O Enter y \"DEMO\" Enter");
  EXPECT_THROW(RunMainMenu(app), ScriptExhausted);
  EXPECT_EQ(Entries(*app.sequence), saved);
  EXPECT_EQ(screen.shown().text(0, 65, 15), "\"DEMO.RVX\"     ");
  EXPECT_EQ(app.initializationWindow->variables[InitVar::Configuration].value, kUndefined);
  EXPECT_EQ(screen.shown().text(16, 36, 14), "Undefined     ") << "shown again";
  EXPECT_EQ(screen.shown().rowText(24), "Load Code Sequence from File");
  // The Register windows show the loaded sequence at its end at once.
  EXPECT_EQ(app.device.words[1], 0x0606);
  EXPECT_EQ(app.device.registerText[1], "0606");
  EXPECT_EQ(app.device.words[21], 0x001A);
}

TEST_F(FilesMenuTest, OpenOfABadOrMissingFileShowsWhyAndChangesNothing) {
  Put(dir / "BAD.RVX", "not a code sequence\r\n");
  // A register line after the last set end line: a set no save leaves open.
  Put(dir / "OPEN.RVX", "------ RVX file: OPEN.RVX ------\r\n001,0606\r\n999,ffff\r\n");
  Put(dir / "INDEX.RVX", "------ RVX file: INDEX.RVX ------\r\n045,0000\r\n998,ffff\r\n");
  fs::create_directory(dir / "SUB");
  fs::create_directory(dir / "DIR.RVX");
  ASSERT_EQ(::mkfifo((dir / "PIPE.RVX").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "ZERO.RVX");
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      // What the batch commands say of the file, cut to the status line.
      {"BAD", "Invalid code sequence file: line 1: not a code sequence file header"},
      {"OPEN", "Invalid code sequence file: line 3: expected the set end line 998 before 999"},
      {"INDEX", "Invalid code sequence file: line 2: register index 045 is not 0 to 30, 998 or 99"},
      {"NONE", "Unable to open file"},
      {"SUB/NONE.RVX", "Unable to open file"},
      {"DIR", "Unable to open file"},   // a directory
      {"PIPE", "Unable to open file"},  // no regular file: not waited for
      {"ZERO", "Unable to open file"},  // not read until memory runs out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Program p;
    p.app.initializationWindow->variables[InitVar::Configuration].value = 1;
    const std::vector<Entry> before = Entries(*p.app.sequence);
    // The script ends while the message waits for its key.
    const auto& s = p.run(std::string("Enter O Enter y \"") + c.typed + "\" Enter");
    EXPECT_EQ(s.rowText(24), c.message);
    EXPECT_EQ(Entries(*p.app.sequence), before);
    EXPECT_EQ(p.indicator(), " -- No File -- ");
    EXPECT_EQ(p.app.initializationWindow->variables[InitVar::Configuration].value, 1u);
    EXPECT_FALSE(p.promptOpen());
  }
  // The key ends the message; the status line is empty again.
  Program p;
  const auto& s = p.run("Enter O Enter y \"BAD\" Enter Space");
  EXPECT_EQ(s.rowText(24), "Load Code Sequence from File");
}

TEST_F(FilesMenuTest, OpenAnsweredNoAsksForNoName) {
  Program p;
  const auto& s = p.run("Enter O Enter n");
  EXPECT_FALSE(p.promptOpen());
  EXPECT_EQ(s.rowText(24), "Load Code Sequence from File");
}

TEST_F(FilesMenuTest, EscAtThePromptChangesNothing) {
  const char* const commands[] = {
      "Enter O Enter y", "Enter S Enter", "Enter t Enter", "Enter d Enter",
      "Enter m Enter",   "Enter r Enter", "Enter i Enter",
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    Program p;
    RegisterValues live = ResetValues();
    live[1] = 0x0606;
    p.app.registerEditor->loadValues(live);
    const std::vector<Entry> before = Entries(*p.app.sequence);
    const auto& s = p.run(std::string(command) + " \"DEMO\" Esc");
    EXPECT_FALSE(p.promptOpen());
    EXPECT_EQ(s.text(kPromptRow, 20, 41).find("Enter"), std::string::npos);
    EXPECT_EQ(filesInDir(), 0u);
    EXPECT_EQ(Entries(*p.app.sequence), before);
    EXPECT_EQ(p.indicator(), " -- No File -- ");
    EXPECT_EQ(p.app.device.words[1], 0x0606) << "live values unchanged";
  }
}

TEST_F(FilesMenuTest, ThePromptKeepsTheLastTextAndATypedKeyReplacesIt) {
  Program p;
  // The C file's name is taken again for the include file: Enter keeps it.
  p.run("Enter t Enter \"DEMO\" Enter y Enter Up Enter");
  EXPECT_TRUE(fs::exists(dir / "DEMO.C"));
  EXPECT_TRUE(fs::exists(dir / "DEMO.H"));
  EXPECT_TRUE(p.promptOpen()) << "the Save prompt";
  EXPECT_EQ(p.screen.shown().text(kPromptRow, kEntryCol, 15), "DEMO           ");
  EXPECT_EQ(p.screen.shown().text(kExtensionRow, 45, 4), ".RVX");

  Program q;
  q.run("Enter S Enter \"LONGERNAME\" Enter Enter \"B\" Enter");
  EXPECT_TRUE(fs::exists(dir / "LONGERNAME.RVX"));
  EXPECT_TRUE(fs::exists(dir / "B.RVX"));
  EXPECT_FALSE(fs::exists(dir / "BONGERNAME.RVX"));
}

TEST_F(FilesMenuTest, CtrlKAndCtrlUClearTheLastTextAtOnce) {
  // The prompt starts from the last text; Ctrl-K clears it from the cursor
  // on, Ctrl-U before the cursor.
  Program p;
  p.run("Enter S Enter \"FIRSTNAME\" Enter Enter Right Ctrl-K Enter");
  EXPECT_TRUE(fs::exists(dir / "FIRSTNAME.RVX"));
  EXPECT_TRUE(fs::exists(dir / "F.RVX"));
  Program q;
  q.run("Enter S Enter \"OLDNEW\" Enter Enter Right Right Right Ctrl-U Enter");
  EXPECT_TRUE(fs::exists(dir / "NEW.RVX"));
}

TEST_F(FilesMenuTest, ANameThatMakesNoUsablePathKeepsThePromptOpen) {
  // 256 characters, with ".RVX" one beyond the 259-character path.
  std::string fits;
  for (int i = 0; i < 127; ++i) fits += "./";
  fits += "A";
  const std::string tooLong = fits + "B";
  struct Case {
    std::string keys;
  };
  const Case cases[] = {
      {"Enter"},                      // nothing typed
      {"\"SUB/\" Enter"},             // a directory only
      {"\"h\x82llo\" Enter"},         // a code-page letter (e acute)
      {"\"" + tooLong + "\" Enter"},  // too long with the default extension
      {"\"" + tooLong + "\" Ctrl-Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.substr(0, 20));
    Program p;
    p.run("Enter S Enter " + c.keys);
    EXPECT_TRUE(p.promptOpen());
    EXPECT_EQ(filesInDir(), 0u);
  }
  // One character less fits: 255 + ".RVX" is 259.
  Program p;
  p.run("Enter S Enter \"" + fits + "\" Enter");
  EXPECT_FALSE(p.promptOpen());
  EXPECT_TRUE(fs::exists(dir / "A.RVX"));
  EXPECT_EQ(Read(dir / "A.RVX").substr(0, 17 + fits.size() + 4),
            "------ RVX file: " + fits + ".RVX");
}

TEST_F(FilesMenuTest, AnExistingFileIsOverwrittenOnlyAfterYes) {
  Put(dir / "DEMO.RVX", "old");
  {
    // No: the prompt again, with the same name.
    Program p;
    const auto& s = p.run("Enter S Enter \"DEMO\" Enter");
    EXPECT_EQ(s.rowText(24), "File already exists - Overwrite ? (Y/N) N");
    Program no;
    const auto& t = no.run("Enter S Enter \"DEMO\" Enter n");
    EXPECT_TRUE(no.promptOpen());
    EXPECT_EQ(t.text(kPromptRow, kEntryCol, 15), "DEMO           ");
    EXPECT_EQ(Read(dir / "DEMO.RVX"), "old");
  }
  {
    Program p;
    p.run("Enter S Enter \"DEMO\" Enter n Esc");
    EXPECT_EQ(Read(dir / "DEMO.RVX"), "old");
    EXPECT_EQ(p.indicator(), " -- No File -- ");
  }
  {
    // No, then Enter on the same name and Yes.
    Program p;
    p.run("Enter S Enter \"DEMO\" Enter n Enter y");
    EXPECT_EQ(Read(dir / "DEMO.RVX").substr(0, 32), "------ RVX file: DEMO.RVX ------");
    EXPECT_EQ(p.indicator(), "\"DEMO.RVX\"     ");
  }
}

TEST_F(FilesMenuTest, ADirectoryGivenAsFileNameIsRefusedAtThePrompt) {
  // A directory where the file should go: it is no file to overwrite (no
  // question), and it cannot be opened for writing.
  fs::create_directory(dir / "DEMO.RVX");
  {
    Program p;
    const auto& s = p.run("Enter S Enter \"DEMO\" Enter");
    EXPECT_EQ(s.rowText(24), "Unable to open file");
    EXPECT_TRUE(fs::is_directory(dir / "DEMO.RVX"));
    EXPECT_EQ(filesInDir(), 1u) << "no temporary file left";
    EXPECT_EQ(p.indicator(), " -- No File -- ") << "the sequence went nowhere";
  }
  // An include file that cannot be opened ends the command at its prompt;
  // the C file keeps its text.
  Put(dir / "OLD.C", "old C");
  fs::create_directory(dir / "OLD.H");
  {
    Program p;
    const auto& s = p.run("Enter t Enter \"OLD\" Enter y y Enter");
    EXPECT_EQ(s.rowText(24), "Unable to open file");
    EXPECT_EQ(Read(dir / "OLD.C"), "old C");
    EXPECT_EQ(filesInDir(), 3u);
  }
  // A directory that does not exist cannot be opened.
  {
    Program p;
    const auto& s = p.run("Enter S Enter \"NONE/DEMO\" Enter");
    EXPECT_EQ(s.rowText(24), "Unable to open file");
    EXPECT_EQ(p.indicator(), " -- No File -- ");
  }
}

TEST_F(FilesMenuTest, EveryGeneratorWritesItsFile) {
  struct Case {
    const char* keys;  // from the Files pull-down to the end of the command
    const char* file;
    const char* text;  // a line the file holds
  };
  const Case cases[] = {
      {"t Enter \"OUT\" Enter n", "OUT.C", "\r\nOUT (CMR_Offset,\r\n"},
      {"d Enter \"MOD\" Enter n", "MOD.C", "\r\nMODIFY (CMR_Offset,\r\n"},
      {"m Enter \"TABLE\" Enter", "TABLE.ASM", "\r\n    CMR, 00606h"},
      {"r Enter \"RESET\" Enter", "RESET.C", "/* Reset values for all registers\r\n"},
      {"i Enter \"ALL\" Enter", "ALL.H", "        #define CMR_Offset  0x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Program p;
    p.run(std::string("Enter ") + c.keys);
    EXPECT_NE(Read(dir / c.file).find(c.text), std::string::npos) << Read(dir / c.file);
    EXPECT_EQ(p.indicator(), " -- No File -- ") << "only code sequence files show";
  }
  EXPECT_EQ(filesInDir(), 5u);
}

// Quit warns while the code sequence differs from what was last opened or
// saved as a code sequence file (with no file: while it holds more than its
// reset entry); the generated files do not count as saving it.
TEST_F(FilesMenuTest, QuitWarnsWhileTheSequenceIsNotSaved) {
  const std::string plain = "Quit - Are you sure ? (Y/N) N";
  const std::string unsaved = "Quit - The code sequence is not saved - Quit ? (Y/N) N";
  {
    Program saver;  // leaves DEMO.RVX for the openings below
    saver.run("Enter S Enter \"DEMO\" Enter");
  }
  struct Case {
    const char* keys;  // from the bar of a program that holds only the reset entry
    const std::string& question;
  };
  // CCAR = 0400 sets ChannelReset: one command set and its apply entry.
  const Case cases[] = {
      {"", plain},
      {"F5 F5 Tab \"0400\" Ctrl-Enter Esc", unsaved},
      {"F5 F5 Tab \"0400\" Ctrl-Enter Esc Left Enter S Enter \"MINE\" Enter Esc", plain},
      {"F5 F5 Tab \"0400\" Ctrl-Enter Esc Left Enter t Enter \"MINE\" Enter n Esc", unsaved},
      {"Enter O Enter y \"DEMO\" Enter Esc", plain},
      {"Enter O Enter y \"DEMO\" Enter Esc F5 F5 Tab \"0400\" Ctrl-Enter Esc", unsaved},
      // The set deleted again in the Code Sequence window: back to what was
      // opened, nothing to lose.
      {"Enter O Enter y \"DEMO\" Enter Esc F5 F5 Tab \"0400\" Ctrl-Enter Esc Enter Down Enter "
       "End Up F7 y Enter Esc",
       plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    HeadlessScreen screen;
    App app(screen);
    StartUp(app);
    screen.headless().addKeys(std::string(c.keys) + " Esc");
    EXPECT_THROW(RunMainMenu(app), ScriptExhausted);
    EXPECT_EQ(screen.shown().rowText(24), c.question);
  }
}

TEST_F(FilesMenuTest, SaveCOutWithIncludeWritesBothFiles) {
  Program p;
  p.run("Enter t Enter \"DEMO\" Enter y \"DEMO\" Enter");
  const std::string c = Read(dir / "DEMO.C");
  const std::string h = Read(dir / "DEMO.H");
  EXPECT_NE(c.find("/* DEMO.C - "), std::string::npos);
  EXPECT_NE(c.find("#include \"DEMO.H\"\r\n"), std::string::npos);
  EXPECT_NE(c.find("    TxMode_HDLC  |\r\n"), std::string::npos) << c;
  EXPECT_NE(h.find("/* Definitions of symbolic constants for DEMO.C file\r\n"), std::string::npos);
  EXPECT_NE(h.find("TxMode_HDLC"), std::string::npos) << h;
  EXPECT_NE(h.find("        #define CMR_Offset  0x"), std::string::npos) << h;
  EXPECT_EQ(p.screen.shown().rowText(24),
            "Save Code Sequence using C function calls: OUT (Reg. Offset, Value)");
}

// Loading a file whose sequence does not fit in memory is abandoned with the
// low-memory notice; the sequence, the indicator and the program stay. Run
// in a child process whose address space is limited.
TEST_F(FilesMenuTest, OpenThatRunsOutOfMemoryShowsTheNoticeAndKeepsTheSequence) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  {
    std::ofstream big(dir / "BIG.RVX", std::ios::binary);
    big << "------ RVX file: BIG.RVX ------\r\n";
    char line[64];
    for (int i = 1; i <= 1200000; ++i) {
      std::snprintf(line, sizeof line, "001,%04x\r\n021,%04x\r\n998,ffff\r\n",
                    ((i % 7) << 8) | (i % 5), i & 0xFFFF);
      big << line;
    }
    big << "999,ffff\r\n" << std::string(70, '-') << "\r\n";
  }
  const pid_t child = ::fork();
  if (child == 0) {
    Program p;
    const std::vector<Entry> before = Entries(*p.app.sequence);
    // What the program uses so far, and 48 MB more: less than the sequence needs.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (48u << 20);
    const rlimit address{limit, limit};
    if (::setrlimit(RLIMIT_AS, &address) != 0) ::_exit(10);
    p.screen.headless().addKeys("Enter O Enter y \"BIG\" Enter");
    try {
      RunMainMenu(p.app);
    } catch (const ScriptExhausted&) {
    }
    const auto& s = p.screen.shown();
    if (s.rowText(5).find("Available memory exceeded") == std::string::npos) {
      for (int row = 0; row < 25; ++row) std::fprintf(stderr, "%s\n", s.rowText(row).c_str());
      ::_exit(11);
    }
    if (Entries(*p.app.sequence) != before) ::_exit(12);
    if (p.indicator() != " -- No File -- ") ::_exit(13);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 limit, 11 no notice, 12 sequence, 13 indicator";
#endif
}

TEST_F(FilesMenuTest, TheCFilesOwnNameIsRefusedAtTheIncludePrompt) {
  Put(dir / "KEEP.C", "old C");
  Program p;
  const auto& s = p.run("Enter t Enter \"KEEP\" Enter y y \"./KEEP.C\" Enter y");
  EXPECT_EQ(s.rowText(24), "The include file cannot be the C file");
  EXPECT_EQ(Read(dir / "KEEP.C"), "old C") << "nothing written";
  EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(FilesMenuTest, SaveCResetShowsTheResetValuesAfterwards) {
  Program p;
  RegisterValues live = ResetValues();
  live[1] = 0x0606;
  p.app.registerEditor->loadValues(live);
  p.run("Enter r Enter \"RESET\" Enter");
  EXPECT_EQ(p.app.device.words[1], ResetValues()[1]);
  EXPECT_EQ(p.app.device.registerText[1], "0000");
  EXPECT_NE(Read(dir / "RESET.C").find("\r\nOUT (  CMR_Offset,"), std::string::npos);
}

}  // namespace
}  // namespace rvx
