// The batch command line, run as a user runs it: the built program with
// arguments, its exit status, standard error and the files it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Result {
  // The exit status, or -1 when the pipe could not be opened or the program did not exit normally,
  // so it cannot be mistaken for an expected 0, 1 or 2.
  int status;
  std::string out;  // standard output and standard error together
};

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a directory named after itself, so tests running at the same time do not
    // touch each other's files. Clearing it first removes what an interrupted run left behind,
    // which would upset the tests that count directory entries.
    dir = fs::path(RVX_TEST_TMP) /
          ("cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  Result rvx(const std::string& arguments) {
    // The shell splits the arguments, so a case can pass an empty one as ''. Changing directory
    // first makes relative file names land in dir. The fixed epoch 668354709 is 7735 days and
    // 50709 seconds, that is 7 March 1991 at 14:05:09 UTC, the stamp expected in generated
    // headers.
    const std::string command = "cd '" + dir.string() + "' && SOURCE_DATE_EPOCH=668354709 '" +
                                RVX_BINARY + "' " + arguments + " 2>&1";
    Result result{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.out += buffer;
    // pclose waits for the program and returns a wait status, not the exit code, so it has to be
    // unpacked with the W macros.
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }
  // Binary mode keeps the \r\n endings that the tests compare. A file that does not exist reads as
  // an empty string, so a search for expected text in it fails.
  std::string read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write(const std::string& name, std::string_view text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }

  fs::path dir;
};

// The number before each comma is a register index and the one after it a hexadecimal value:
// 009,0024 gives IOCR 0x0024 and 021,001a gives TC0R 0x1A, which the generator tests look for.
constexpr std::string_view kDemo =
    "------ RVX file: DEMO.RVX ------\r\n009,0024\r\n021,001a\r\n998,ffff\r\n999,ffff\r\n"
    "----------------------------------------------------------------------\r\n";

TEST_F(CommandLineTest, VersionAndHelp) {
  EXPECT_EQ(rvx("--version").out, "RVX Version 1.2\n");
  const Result help = rvx("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("rvx generate FORMAT [SEQUENCE] -o OUTPUT [--include HEADER]"),
            std::string::npos);
  EXPECT_NE(help.out.find("c-include"), std::string::npos);
  EXPECT_NE(help.out.find("rvx baud RATE CLOCK"), std::string::npos);
  const Result baud = rvx("baud 9600 9830400");
  EXPECT_EQ(baud.status, 0);
  // The expected 63 agrees with 9830400 / 9600 = 1024, divided by 16 and less one. The newline in
  // front requires the text to start a line.
  EXPECT_NE(baud.out.find("\nTime constant: 63\n"), std::string::npos);
}

TEST_F(CommandLineTest, UsageErrorsExitWithTwo) {
  struct Case {
    const char* arguments;
    const char* names;  // what the first line names
  };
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
  write("DEMO.RVX", kDemo);
  for (const Case& c : cases) {
    const Result result = rvx(c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(result.out.rfind("rvx: ", 0), 0u) << c.arguments << "\n" << result.out;
    const std::string first = result.out.substr(0, result.out.find('\n'));
    EXPECT_NE(first.find(c.names), std::string::npos) << c.arguments << "\n" << first;
    EXPECT_NE(result.out.find("Usage: rvx"), std::string::npos) << c.arguments;
  }
  // Checked once after the loop, this covers all the cases: none of the rejected commands may have
  // created the output.
  EXPECT_FALSE(fs::exists(dir / "X.C"));
}

TEST_F(CommandLineTest, GeneratesCWithIncludeAsTheFilesMenuWould) {
  write("DEMO.RVX", kDemo);
  const Result result = rvx("generate c-out DEMO.RVX -o out.c --include out.h");
  ASSERT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out, "");
  const std::string c = read("out.c");
  EXPECT_EQ(c.rfind("/*----------------------------------------------------------------------*/\r\n"
                    "/* out.c - 03/07/91 - 14:05:09.00\r\n",
                    0),
            0u);
  EXPECT_NE(c.find("#include \"out.h\"\r\n"), std::string::npos);
  EXPECT_NE(c.find("    RxC_PinControl_BRG0_Output );              /* 0x0024 */\r\n"),
            std::string::npos);
  EXPECT_NE(read("out.h").find("/* Definitions of symbolic constants for out.c file\r\n"),
            std::string::npos);
  // The three entries are DEMO.RVX, out.c and out.h; a temporary file left behind would make four.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 3);
}

TEST_F(CommandLineTest, EveryFormatWritesItsFile) {
  write("DEMO.RVX", kDemo);
  struct Case {
    const char* arguments;
    const char* output;
    const char* contains;
  };
  const Case cases[] = {
      {"generate c-mod DEMO.RVX -o m.c", "m.c", "MODIFY (TC0R_Offset,\r\n    0x1A ,\r\n"},
      {"generate asm DEMO.RVX -o t.asm", "t.asm", "   IOCR, 00024h\r\n"},
      {"generate c-reset -o r.c", "r.c", "/* Reset values for all registers\r\n"},
      {"generate c-include -o i.h", "i.h", "/* REGISTER \"BCR\" */"},
      {"generate rvx DEMO.RVX -o again.rvx", "again.rvx", "------ RVX file: again.rvx ------\r\n"},
  };
  for (const Case& c : cases) {
    const Result result = rvx(c.arguments);
    ASSERT_EQ(result.status, 0) << c.arguments << "\n" << result.out;
    EXPECT_NE(read(c.output).find(c.contains), std::string::npos) << c.arguments;
  }
  // Rewriting the file keeps everything but the path in its header.
  std::string again = read("again.rvx");
  // The replaced part stops before the newline but includes the carriage return, so the new header
  // has to supply its own \r.
  again.replace(0, again.find('\n'), "------ RVX file: DEMO.RVX ------\r");
  EXPECT_EQ(again, kDemo);
}

TEST_F(CommandLineTest, FileErrorsExitWithOneAndNameTheFile) {
  write("BAD.RVX", "------ RVX file: BAD.RVX ------\r\n009,0024\r\n032,0001\r\n999,ffff\r\n");
  write("DEMO.RVX", kDemo);
  // An existing output with known content shows that a failed command leaves the old file
  // untouched.
  write("out.c", "keep me");
  fs::create_directory(dir / "SUB.RVX");
  struct Case {
    const char* arguments;
    const char* message;
  };
  // The last two cases use the regular file DEMO.RVX as if it were a directory, so the path below
  // it cannot be created. In the first of them only the header is unwritable, yet out.c must keep
  // its old content too, so the two outputs succeed or fail together.
  const Case cases[] = {
      {"generate c-out MISSING.RVX -o out.c", "rvx: MISSING.RVX: cannot open: "},
      {"generate c-out SUB.RVX -o out.c", "rvx: SUB.RVX: cannot read: Is a directory"},
      {"generate c-out BAD.RVX -o out.c", "rvx: BAD.RVX: line 3: "},
      {"generate c-out DEMO.RVX -o out.c --include DEMO.RVX/x.h",
       "rvx: DEMO.RVX/x.h: cannot write"},
      {"generate c-reset -o DEMO.RVX/r.c", "rvx: DEMO.RVX/r.c: cannot write"},
  };
  for (const Case& c : cases) {
    const Result result = rvx(c.arguments);
    EXPECT_EQ(result.status, 1) << c.arguments;
    EXPECT_EQ(result.out.rfind(c.message, 0), 0u) << c.arguments << "\n" << result.out;
    EXPECT_EQ(read("out.c"), "keep me") << c.arguments;
  }
  // Only the four entries made above, BAD.RVX, DEMO.RVX, out.c and SUB.RVX, may remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 4);
}

}  // namespace
