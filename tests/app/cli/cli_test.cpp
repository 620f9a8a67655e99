// The batch command line, run as a user runs it: the built program with
// arguments, its exit status, standard error and the files it writes.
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

#include "support/shell.hpp"

namespace {

namespace fs = std::filesystem;

// Standard output and standard error together, with the exit status.
using Result = rvx::testing::ShellResult;

// Gives each test a directory of its own, made before the test and removed after it. A test puts
// its input there with write(), starts the program there through rvx(), then checks the status,
// the merged output, and the files left behind with read(). Since the program runs inside that
// directory, the short file names in the arguments and in the expected messages are relative to
// it. The tests that need resource limits go through RunLimited() instead, which starts the
// program without a shell.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = rvx::testing::FreshTestDirectory("cli"); }
  void TearDown() override { fs::remove_all(dir); }

  // The arguments are pasted into the shell command unquoted, so a test can use quotes, '' and
  // $(printf ...) and must itself quote what has to stay one word. The fixed SOURCE_DATE_EPOCH
  // makes dates in generated files repeatable. The cd comes first, so a relative RVX_BINARY would
  // be looked up inside dir.
  Result rvx(const std::string& arguments) {
    const std::string command = "cd '" + dir.string() + "' && SOURCE_DATE_EPOCH=668354709 '" +
                                RVX_BINARY + "' " + arguments + " 2>&1";
    return rvx::testing::RunShell(command);
  }
  std::string read(const std::string& name) { return rvx::testing::ReadFile(dir / name); }
  // Binary mode keeps the \r\n line ends as given. The temporary stream is closed at the end of
  // the statement, so the text is on disk before the program is started.
  void write(const std::string& name, std::string_view text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }

  fs::path dir;
};

// One set that changes two registers. Each line is a decimal register index and a hexadecimal
// word: 009 is IOCR and 021 is TC0R, as the generated files below show. 998 ends the set and 999
// the sequence.
constexpr std::string_view kDemo =
    "------ RVX file: DEMO.RVX ------\r\n009,0024\r\n021,001a\r\n998,ffff\r\n999,ffff\r\n"
    "----------------------------------------------------------------------\r\n";

TEST_F(CommandLineTest, VersionAndHelp) {
  EXPECT_EQ(rvx("--version").out, "rvx " RVX_VERSION_TEXT "\n");
  const Result help = rvx("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("rvx generate FORMAT [SEQUENCE] -o OUTPUT [--include HEADER]"),
            std::string::npos);
  EXPECT_NE(help.out.find("c-include"), std::string::npos);
  EXPECT_NE(help.out.find("rvx baud RATE CLOCK"), std::string::npos);
  const Result baud = rvx("baud 9600 9830400");
  EXPECT_EQ(baud.status, 0);
  // The numbers fit a clock divided by 16 and by the time constant plus one: 9830400 / 16 / 64 =
  // 9600.
  EXPECT_NE(baud.out.find("\nTime constant: 63\n"), std::string::npos);
}

TEST_F(CommandLineTest, UsageErrorsExitWithTwo) {
  struct Case {
    const char* arguments;
    const char* names;  // what the first line names
  };
  // The order of checks shows in the names expected: a missing SEQUENCE or OUTPUT is named by its
  // place in the synopsis, an unwanted argument by its own text. In the group -xo the letter -x is
  // named alone, and ./X.C counts as the same file as X.C although it is spelled differently.
  const Case cases[] = {
      {"--bogus", "--bogus"},
      {"--version extra", "extra"},
      {"--help extra", "extra"},
      {"generate", "FORMAT"},
      {"generate c-fortran DEMO.RVX -o X.C", "c-fortran"},
      {"generate c-out -o X.C", "SEQUENCE"},
      {"generate c-out DEMO.RVX", "OUTPUT"},
      {"generate c-reset DEMO.RVX -o X.C", "DEMO.RVX"},
      {"generate asm DEMO.RVX -o X.ASM --include X.H", "--include"},
      {"generate c-out DEMO.RVX -o", "-o"},
      {"generate c-out DEMO.RVX -o X.C --colour", "--colour"},
      {"generate c-out DEMO.RVX -xo X.C", "-x"},
      {"generate c-out DEMO.RVX -o X.C --include", "--include"},
      {"generate c-out DEMO.RVX -o X.C --include ''", "HEADER"},
      {"generate c-out DEMO.RVX -o X.C --include ./X.C", "same file"},
      {"generate c-out DEMO.RVX EXTRA.RVX -o X.C", "EXTRA.RVX"},
  };
  // The input exists and is valid, so the cases that name it can fail for their arguments alone.
  write("DEMO.RVX", kDemo);
  // After the one line that names the fault: the synopsis of the help, and
  // where the rest is.
  const std::string help = rvx("--help").out;
  const std::string synopsisEnd = "rvx --help | --version\n";
  // Must stop the test here: with npos, the sum below would wrap round to a small length and give
  // a meaningless hint.
  ASSERT_NE(help.find(synopsisEnd), std::string::npos);
  const std::string hint =
      help.substr(0, help.find(synopsisEnd) + synopsisEnd.size()) + "Try 'rvx --help' for more.\n";
  for (const Case& c : cases) {
    const Result result = rvx(c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments;
    // rfind with position 0 matches at the very start or not at all, so this is a test for a
    // prefix.
    EXPECT_EQ(result.out.rfind("rvx: ", 0), 0u) << c.arguments << "\n" << result.out;
    const std::size_t lineEnd = result.out.find('\n');
    const std::string first = result.out.substr(0, lineEnd);
    EXPECT_NE(first.find(c.names), std::string::npos) << c.arguments << "\n" << first;
    // Everything after the first line must be the hint exactly. Without a newline, lineEnd + 1
    // wraps to 0 and the whole output is compared, which fails too.
    EXPECT_EQ(result.out.substr(lineEnd + 1), hint) << c.arguments;
  }
  EXPECT_FALSE(fs::exists(dir / "X.C"));
}

// What a message quotes of the user's input never reaches the terminal as
// control sequences: every byte that would not print is shown as \xNN.
TEST_F(CommandLineTest, MessagesShowNonPrintingBytesOfTheInputEscaped) {
  write("DEMO.RVX", kDemo);
  // The shell's printf turns the octal escapes into bytes: \033 is ESC, \007 is BEL, and \302\233
  // is the UTF-8 form of the control character U+009B. The double quotes keep the result one
  // argument.
  const std::string bad = "\"$(printf 'X\\033[2J\\033]0;pwned\\007\\302\\233')\"";
  const std::string shown = "X\\x1b[2J\\x1b]0;pwned\\x07\\xc2\\x9b";
  struct Case {
    std::string arguments;
    int status;
  };
  // Status 1 is for a name that was tried as a file to open, 2 for a fault in the arguments or in
  // a decoded line. The printf case sends the bytes through standard input instead of the command
  // line.
  const Case cases[] = {
      {bad, 1},  // a file to open
      {"--help " + bad, 2},
      {"decode " + bad + "=1", 2},
      {"decode CMR=" + bad, 2},
      {"decode --rx-level " + bad, 2},
      {"decode --" + bad, 2},
      {"printf '%s=1\\n' " + bad + " | '" + std::string(RVX_BINARY) + "' decode", 2},
      {"show " + bad, 1},
      {"show DEMO.RVX " + bad, 2},
      {"generate " + bad + " -o X.C", 2},
      {"generate c-out " + bad + " -o X.C", 1},
      {"baud " + bad + " 10M", 2},
      {"baud 9600 10M --protocol " + bad, 2},
  };
  for (const Case& c : cases) {
    // A pipeline runs its own rvx; the others run the one rvx() starts.
    const Result result =
        c.arguments.starts_with("printf")
            ? rvx::testing::RunShell("cd '" + dir.string() + "' && " + c.arguments + " 2>&1")
            : rvx(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.out;
    EXPECT_NE(result.out.find(shown), std::string::npos) << c.arguments << "\n" << result.out;
    // Finding the escaped form is not enough, because a message could show the input twice, once
    // raw. So the raw control bytes must be absent from the whole output.
    for (const char byte : {'\x1b', '\x07', '\x9b'})
      EXPECT_EQ(result.out.find(byte), std::string::npos) << c.arguments << "\n" << result.out;
  }
}

TEST_F(CommandLineTest, GeneratesCWithIncludeAsTheFilesMenuWould) {
  write("DEMO.RVX", kDemo);
  const Result result = rvx("generate c-out DEMO.RVX -o out.c --include out.h");
  ASSERT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out, "");
  const std::string c = read("out.c");
  // The date and time come from the SOURCE_DATE_EPOCH set in rvx(): 668354709 seconds after the
  // start of 1970 is 7 March 1991, 14:05:09 UTC.
  EXPECT_EQ(c.rfind("/*----------------------------------------------------------------------*/\r\n"
                    "/* out.c - 03/07/91 - 14:05:09.00\r\n",
                    0),
            0u);
  EXPECT_NE(c.find("#include \"out.h\"\r\n"), std::string::npos);
  // The word is the one kDemo gives for register 009, here spelled as symbolic constants with the
  // number in a comment.
  EXPECT_NE(c.find("    RxC_PinControl_BRG0_Output );              /* 0x0024 */\r\n"),
            std::string::npos);
  EXPECT_NE(read("out.h").find("/* Definitions of symbolic constants for out.c file\r\n"),
            std::string::npos);
  // DEMO.RVX, out.c and out.h: a further entry would be a temporary file left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 3);
}

TEST_F(CommandLineTest, EveryFormatWritesItsFile) {
  write("DEMO.RVX", kDemo);
  struct Case {
    const char* arguments;
    const char* output;
    const char* contains;
  };
  // c-reset and c-include take no SEQUENCE, the others read DEMO.RVX. The texts looked for carry
  // its words where there are any: 001a becomes 0x1A in c-mod, and 0024 becomes 00024h in asm.
  const Case cases[] = {
      {"generate c-mod DEMO.RVX -o m.c", "m.c", "MODIFY (TC0R_Offset,\r\n    0x1A ,\r\n"},
      {"generate asm DEMO.RVX -o t.asm", "t.asm", "   IOCR, 00024h\r\n"},
      {"generate c-reset -o r.c", "r.c", "/* Reset values for all registers\r\n"},
      {"generate c-include -o i.h", "i.h", "/* REGISTER \"BCR\" */"},
      {"generate rvx DEMO.RVX -o again.rvx", "again.rvx", "------ RVX file: again.rvx ------\r\n"},
  };
  for (const Case& c : cases) {
    const Result result = rvx(c.arguments);
    // A failed run may leave no output file to read, so the test stops here instead of going on to
    // the contents.
    ASSERT_EQ(result.status, 0) << c.arguments << "\n" << result.out;
    EXPECT_NE(read(c.output).find(c.contains), std::string::npos) << c.arguments;
  }
  // Rewriting the file keeps everything but the path in its header.
  std::string again = read("again.rvx");
  // The count given to replace() is the position of '\n', so everything before it goes, '\r'
  // included. The new text therefore ends in '\r', and the old '\n' stays in place.
  again.replace(0, again.find('\n'), "------ RVX file: DEMO.RVX ------\r");
  EXPECT_EQ(again, kDemo);
}

TEST_F(CommandLineTest, FileErrorsExitWithOneAndNameTheFile) {
  write("BAD.RVX", "------ RVX file: BAD.RVX ------\r\n009,0024\r\n032,0001\r\n999,ffff\r\n");
  write("DEMO.RVX", kDemo);
  write("out.c", "keep me");
  fs::create_directory(dir / "SUB.RVX");
  struct Case {
    const char* arguments;
    const char* message;
  };
  // DEMO.RVX/x.h uses a regular file as a directory, which fails for every user, while missing
  // permissions would not stop root. In that case out.c could have been written, yet it must stay
  // as it was because its header cannot be.
  const Case cases[] = {
      {"generate c-out MISSING.RVX -o out.c", "rvx: MISSING.RVX: cannot open: "},
      {"generate c-out SUB.RVX -o out.c", "rvx: SUB.RVX: cannot open: Is a directory"},
      {"generate c-out BAD.RVX -o out.c", "rvx: BAD.RVX: line 3: "},
      {"generate c-out DEMO.RVX -o out.c --include DEMO.RVX/x.h", "rvx: DEMO.RVX/x.h: cannot open"},
      {"generate c-reset -o DEMO.RVX/r.c", "rvx: DEMO.RVX/r.c: cannot open"},
  };
  for (const Case& c : cases) {
    const Result result = rvx(c.arguments);
    EXPECT_EQ(result.status, 1) << c.arguments;
    EXPECT_EQ(result.out.rfind(c.message, 0), 0u) << c.arguments << "\n" << result.out;
    EXPECT_EQ(read("out.c"), "keep me") << c.arguments;
  }
  // BAD.RVX, DEMO.RVX, out.c and the directory SUB.RVX, with nothing added by the failed runs.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 4);
}

// Runs the program with `arguments` in `dir` as a child process whose
// file-size limit is `fileSizeLimit` bytes (unlimited when 0) and whose
// address space is limited to `memoryLimit` bytes (unlimited when 0).
Result RunLimited(const fs::path& dir, const std::vector<std::string>& arguments,
                  rlim_t fileSizeLimit, rlim_t memoryLimit = 0) {
  int pipeFds[2];
  // No child was started. The status -1 cannot be mistaken for an exit status, which lies between
  // 0 and 255.
  if (::pipe(pipeFds) != 0) return {-1, {}};
  const pid_t child = ::fork();
  // The child sends both output streams into the pipe, as 2>&1 does in rvx(). It leaves through
  // _exit on failure, 126 for the directory and 127 for the program, so that buffers and exit
  // handlers copied from the test process are not run a second time.
  if (child == 0) {
    ::dup2(pipeFds[1], 1);
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    if (fileSizeLimit != 0) {
      // Soft and hard limit are set alike, so that an unprivileged program cannot raise its limit
      // again. Both survive the exec.
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (memoryLimit != 0) {
      const rlimit limit{memoryLimit, memoryLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    // argv[0] is the program itself and a null pointer ends the list, as execv requires. The casts
    // only fit its parameter type; the strings in arguments stay alive until the exec replaces the
    // process.
    std::vector<char*> argv{const_cast<char*>(RVX_BINARY)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(RVX_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  Result result{-1, {}};
  char buffer[512];
  ssize_t n;
  // The read returns 0 only when no write end is open any more, which is why the parent closed its
  // own above. Reading before waitpid matters as well: a child with much output would block on a
  // full pipe and never exit.
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
    result.out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A death by signal becomes 128 plus its number, as in a shell: signal 9 gives 137. A crash thus
  // cannot pass for the statuses 0, 1 or 2.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// A sequence of `sets` sets, each changing CMR and TC0R.
std::string LargeSequence(int sets) {
  std::string text = "------ RVX file: BIG.RVX ------\r\n";
  char line[64];
  for (int i = 1; i <= sets; ++i) {
    // The CMR word changes from set to set: i = 8 gives 0103, from 8 % 7 = 1 in the high byte and
    // 8 % 5 = 3 in the low one. The mask keeps the TC0R word to four digits, so 65537 is written
    // as 0001. Each set is three lines of 10 bytes.
    std::snprintf(line, sizeof line, "001,%04x\r\n021,%04x\r\n998,ffff\r\n",
                  ((i % 7) << 8) | (i % 5), i & 0xFFFF);
    text += line;
  }
  return text + "999,ffff\r\n" + std::string(70, '-') + "\r\n";
}

TEST_F(CommandLineTest, PastTheFileSizeLimitTheWriteFailsAndTheOldFileStays) {
  write("BIG.RVX", LargeSequence(2000));
  write("out.c", "keep me");
  // The limit of 4096 bytes counts for files the program writes, not for the input of about 60 kB
  // it reads. By default, passing the limit kills a process with SIGXFSZ; the status 1 and the
  // message below show that the program gets the write error instead.
  const Result result = RunLimited(dir, {"generate", "c-out", "BIG.RVX", "-o", "out.c"}, 4096);
  EXPECT_EQ(result.status, 1) << result.out;
  EXPECT_EQ(result.out, "rvx: out.c: cannot write: File too large\n");
  EXPECT_EQ(read("out.c"), "keep me");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "no temporary file left";
}

TEST_F(CommandLineTest, RunningOutOfMemorySaysSoAndExitsWithOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  // The rebuilt sequence needs about 58 MB, more than the limit leaves. It
  // is loaded whole when its text goes to standard output.
  write("BIG.RVX", LargeSequence(1200000));
  write("out.h", "keep me");
  // The limit is 32 MiB, or 33554432 bytes. The input alone is about 36 MB, 1200000 sets of 30
  // bytes each.
  const Result result = RunLimited(
      dir, {"generate", "c-out", "BIG.RVX", "-o", "-", "--include", "out.h"}, 0, 32u << 20);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "rvx: out of memory\n");
  EXPECT_TRUE(read("out.h") == "keep me");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "no temporary file left";
  // Into a file, it is written set by set as it is read, and needs no more
  // memory for a long sequence than for a short one.
  const Result streamed =
      RunLimited(dir, {"generate", "rvx", "BIG.RVX", "-o", "out.rvx"}, 0, 32u << 20);
  // The same input under the same limit succeeds, so what failed above was holding the sequence in
  // memory, not its length.
  EXPECT_EQ(streamed.status, 0) << streamed.out;
  const std::string in = read("BIG.RVX");
  // The text from the first '\r' on must be unchanged; just the path in the header differs. A
  // plain comparison inside EXPECT_TRUE keeps a failure from printing both files of about 36 MB.
  EXPECT_TRUE(read("out.rvx") == "------ RVX file: out.rvx ------" + in.substr(in.find('\r')));
  // Every batch command that loads a sequence says so.
  const Result shown = RunLimited(dir, {"show", "BIG.RVX"}, 0, 32u << 20);
  EXPECT_EQ(shown.status, 1);
  EXPECT_NE(shown.out.find("out of memory\n"), std::string::npos) << shown.out.substr(0, 200);
#endif
}

// The sets of a file are written out as they are read: a fault far into the
// file, found when much has been written, still leaves every output as it was.
TEST_F(CommandLineTest, AFileFoundFaultyHalfWayWritesNothing) {
  const std::string valid = LargeSequence(20000);
  // Cut before the end line, so that a bad line can follow the sets, or nothing at all.
  const std::string sets = valid.substr(0, valid.find("999,ffff"));
  const int faultyLine = 2 + 3 * 20000;
  write("HALF.RVX", sets + "032,0001\r\n999,ffff\r\n");
  write("SHORT.RVX", sets);
  write("out.x", "keep me");
  write("out.h", "keep me too");
  const std::string half =
      "rvx: HALF.RVX: line " + std::to_string(faultyLine) +
      ": register index 032 is not 0 to 30, 998 or 999 (invalid code sequence file)\n";
  const std::string shortFile =
      "rvx: SHORT.RVX: the file ends before the sequence end line 999 (invalid code sequence "
      "file)\n";
  struct Case {
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"generate rvx HALF.RVX -o out.x", half},
      {"generate asm HALF.RVX -o out.x", half},
      {"generate c-out HALF.RVX -o out.x --include out.h", half},
      {"generate c-mod SHORT.RVX -o out.x -i out.h", shortFile},
      {"generate rvx SHORT.RVX -o -", shortFile},
      // The input's fault comes first, as when the file is read before
      // anything is written.
      {"generate rvx HALF.RVX -o missing/out.x", half},
  };
  for (const Case& c : cases) {
    const Result result = rvx(c.arguments);
    EXPECT_EQ(result.status, 1) << c.arguments;
    // The output holds standard output too, so in the case with -o - an exact match also proves
    // that no part of the sequence was printed before the fault was found.
    EXPECT_EQ(result.out, c.message) << c.arguments;
    EXPECT_EQ(read("out.x"), "keep me") << c.arguments;
    EXPECT_EQ(read("out.h"), "keep me too") << c.arguments;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 4) << "no temporary file left";
  }
  // A valid file whose output cannot be opened names the output.
  write("VALID.RVX", valid);
  // The counterpart of the last case above: the same output path in a missing directory, but now
  // with an input that has no fault to report first.
  const Result unopened = rvx("generate rvx VALID.RVX -o missing/out.x");
  EXPECT_EQ(unopened.status, 1);
  EXPECT_EQ(unopened.out.rfind("rvx: missing/out.x: cannot open: ", 0), 0u) << unopened.out;
}

TEST_F(CommandLineTest, TheSequenceFileIsNeverOverwrittenByWhatIsMadeFromIt) {
  write("A.RVX", kDemo);
  // The link's target is relative to the directory that holds the link, so L.RVX leads to the
  // A.RVX beside it.
  fs::create_symlink("A.RVX", dir / "L.RVX");
  fs::create_directory(dir / "sub");
  // The same file is reached by its own name, through ./, through the link and by way of sub/..,
  // so comparing the names as text would not catch them all. The last two cases aim the header,
  // not the main output, at the input.
  for (const char* arguments :
       {"generate rvx A.RVX -o A.RVX", "generate c-out A.RVX -o ./A.RVX",
        "generate asm A.RVX -o L.RVX", "generate c-mod A.RVX -o sub/../A.RVX",
        "generate c-out A.RVX -o x.c --include A.RVX", "generate c-mod L.RVX -o x.c -i A.RVX"}) {
    const Result result = rvx(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    EXPECT_NE(result.out.find("is the SEQUENCE file"), std::string::npos) << result.out;
    EXPECT_EQ(read("A.RVX"), kDemo) << arguments;
  }
  EXPECT_FALSE(fs::exists(dir / "x.c"));
}

TEST_F(CommandLineTest, OnlyRegularFilesAreReadAndWritten) {
  write("DEMO.RVX", kDemo);
  // Nothing holds the other end of the pipe, so an ordinary blocking open would wait forever. That
  // these runs end at all is part of the test.
  ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0600), 0);
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"generate rvx /dev/zero -o z.RVX", "rvx: /dev/zero: cannot open: not a regular file\n"},
      {"generate rvx PIPE -o z.RVX", "rvx: PIPE: cannot open: not a regular file\n"},
      {"generate rvx DEMO.RVX -o PIPE", "rvx: PIPE: cannot open: not a regular file\n"},
      {"generate c-include -o /dev/null", "rvx: /dev/null: cannot open: not a regular file\n"},
  };
  for (const Case& c : cases) {
    const Result result = rvx(c.arguments);
    EXPECT_EQ(result.status, 1) << c.arguments;
    EXPECT_EQ(result.out, c.message) << c.arguments;
  }
  // An output replaced by renaming a finished file over it would have turned the pipe into a
  // regular file, and this would fail.
  EXPECT_TRUE(fs::is_fifo(dir / "PIPE"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_FALSE(fs::exists(dir / "z.RVX"));
}

TEST_F(CommandLineTest, ANameWithAControlCharacterIsRefused) {
  write("DEMO.RVX", kDemo);
  // The shell's printf makes a real newline and a real tab. Command substitution strips newlines
  // at the end only, so the one inside the name reaches the program.
  for (const char* arguments : {"generate rvx DEMO.RVX -o \"$(printf 'A\\nB.RVX')\"",
                                "generate c-out DEMO.RVX -o A.C -i \"$(printf 'A\\tB.H')\""}) {
    const Result result = rvx(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    EXPECT_NE(result.out.find("holds a control character"), std::string::npos) << result.out;
  }
  // Just DEMO.RVX is left, so in the second case the acceptable name A.C was not written either.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

}  // namespace
