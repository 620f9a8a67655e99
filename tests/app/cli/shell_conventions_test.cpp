// The batch commands in a shell pipeline: "-" for standard input and output,
// outputs that are no files, the decode hint at a terminal, a standard input
// that cannot be read, long bad values, the baud notes, --version,
// SOURCE_DATE_EPOCH and a file named on the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/shell.hpp"

namespace rvx {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDemo =
    "------ RVX file: DEMO.RVX ------\r\n009,0024\r\n998,ffff\r\n999,ffff\r\n"
    "----------------------------------------------------------------------\r\n";

TEST(ShellConventions, StandardStreamsPipesHintsAndMessages) {
  const fs::path dir = testing::FreshTestDirectory("shell");
  std::ofstream(dir / "DEMO.RVX", std::ios::binary) << kDemo;
  std::ofstream(dir / "BAD.RVX", std::ios::binary) << "------ RVX file: BAD.RVX ------\r\n9x9\r\n";
  const std::string rvx = std::string("'") + RVX_BINARY + "'";
  const std::string longValue = "$(head -c 100000 /dev/zero | tr '\\0' x)";
  struct Case {
    std::string command;  // run in `dir`; "rvx" is the program
    int status;
    std::string out;  // found in standard output ("" : output empty)
    std::string err;  // found in standard error ("" : nothing there)
  };
  const Case cases[] = {
      {"cat DEMO.RVX | rvx show -", 0, "IOCR :  TxC_PinControl", ""},
      {"cat DEMO.RVX | rvx generate asm - -o -", 0, "IOCR", ""},
      {"rvx generate c-out DEMO.RVX -o - --include OUT.H", 0, "#include \"OUT.H\"", ""},
      {"cat BAD.RVX | rvx show -", 1, "", "rvx: standard input: line 2:"},
      {"rvx show - < .", 1, "", "rvx: standard input: cannot read\n"},
      {"rvx generate asm - -o - < .", 1, "", "rvx: standard input: cannot read\n"},
      {"(rvx generate c-out DEMO.RVX -o /dev/stdout; echo status $? >&2) | cat", 0, "",
       "rvx: /dev/stdout: cannot open: not a regular file\nstatus 1\n"},
      {"rvx generate c-reset -o /dev/null", 1, "", "/dev/null: cannot open: not a regular file"},
      {"rvx generate c-out DEMO.RVX -o X.C --include -", 2, "", "HEADER cannot be standard output"},
      {"echo CMR=0606 | rvx decode -", 0, "HDLC", ""},
      // At a terminal decode says what it waits for; from a pipe it does not.
      {"script -qec \"" + rvx + " decode\" /dev/null < /dev/null", 0,
       "reading REG=VALUE lines from the terminal", ""},
      {"rvx decode < /dev/null", 0, "", ""},
      {"rvx decode < .", 1, "", "rvx: decode: cannot read standard input\n"},
      // check and diff read a dump or a sequence there, and fail as for a file
      // that cannot be read.
      {"rvx check DEMO.RVX < .", 2, "", "rvx: check: cannot read standard input\n"},
      {"rvx check - DEMO.RVX < .", 2, "", "rvx: check: cannot read standard input\n"},
      {"rvx diff DEMO.RVX - < .", 2, "", "rvx: diff: cannot read standard input\n"},
      {"rvx diff - DEMO.RVX < .", 2, "", "rvx: diff: cannot read standard input\n"},
      {"echo CMR=0606 | rvx diff - DEMO.RVX", 1, "CMR.TxMode: HDLC -> Asynchronous", ""},
      {"rvx decode " + longValue, 2, "",
       "REG=VALUE expected: xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\n"},
      {"rvx baud " + longValue + " 10M", 2, "",
       "bad RATE: xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\n"},
      // A name longer than any path is quoted by the longest a path can be.
      {"rvx show " + longValue + " 2>&1 | wc -c | awk '{ print ($1 < 5000) }'", 0, "1\n", ""},
      {"rvx diff DEMO.RVX " + longValue + " 2>&1 | wc -c | awk '{ print ($1 < 5000) }'", 0, "1\n",
       ""},
      {"rvx check --tx-level " + longValue + " DEMO.RVX", 2, "",
       "--tx-level takes 1, 2 or 3: xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\n"},
      // A bad line is quoted by its first 120 bytes.
      {"echo CMR=" + longValue + " | rvx check DEMO.RVX -", 2, "",
       "rvx: check: line 1: bad value for CMR: " + std::string(93, 'x') + "...\n"},
      {"rvx baud 2400 2400", 0, "Error: -93.75 %",
       "rvx: baud: smallest possible divider is selected; 2400 is not reached from 2400\n"},
      {"rvx baud 9600 9830400", 0, "Error: +0.00 %", ""},
      {"rvx --version", 0, "rvx " RVX_VERSION_TEXT "\n", ""},
      {"SOURCE_DATE_EPOCH=yesterday rvx generate c-include -o X.H", 1, "",
       "SOURCE_DATE_EPOCH is not a number of seconds since 1970: yesterday"},
      {"SOURCE_DATE_EPOCH=668354709 rvx generate c-include -o - | head -3", 0, "03/07/91", ""},
      // rvx FILE: the file is checked before anything else.
      {"rvx BAD.RVX", 1, "", "rvx: BAD.RVX: line 2:"},
      {"rvx NONE.RVX", 1, "", "rvx: NONE.RVX: cannot open: No such file or directory"},
      {"rvx DEMO.RVX < /dev/null", 1, "", "standard input is not a terminal"},
      {"rvx DEMO.RVX EXTRA", 2, "", "unexpected argument: EXTRA"},
  };
  for (const Case& c : cases) {
    std::string command = c.command;
    for (std::size_t at = 0; (at = command.find("rvx ", at)) != std::string::npos;) {
      if (at == 0 || command[at - 1] == ' ' || command[at - 1] == '(') {
        command.replace(at, 3, rvx);
        at += rvx.size();
      } else {
        at += 4;
      }
    }
    const testing::ShellResult result =
        testing::RunShell("cd '" + dir.string() + "' && { " + command + "; } 2>err.txt");
    const std::string err = testing::ReadFile(dir / "err.txt");
    EXPECT_EQ(result.status, c.status) << c.command << "\n" << result.out << err;
    if (c.out.empty()) {
      EXPECT_EQ(result.out, "") << c.command;
    } else {
      EXPECT_NE(result.out.find(c.out), std::string::npos) << c.command << "\n" << result.out;
    }
    if (c.err.empty()) {
      EXPECT_EQ(err, "") << c.command;
    } else {
      EXPECT_NE(err.find(c.err), std::string::npos) << c.command << "\n" << err;
    }
  }
  EXPECT_FALSE(fs::exists(dir / "-"));
  EXPECT_FALSE(fs::exists(dir / "X.C"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rvx
