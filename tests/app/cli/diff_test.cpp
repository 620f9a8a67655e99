// `rvx diff`: two register states, each a code sequence file or a dump,
// compared over every field.
#include "app/cli/diff.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/board_files.hpp"
#include "support/screen_lines.hpp"

namespace rvx {
namespace {

using testing::LinesOf;
using testing::SequenceText;

// Runs the comparison through the inherited diff(), which takes arguments and a text for standard
// input and gives status, output and error text separately. The inputs are files made with the
// inherited write(), whose returned names are used as arguments and again in the expected lines.
// Status 0 means no field differs, 1 that some do, and 2 that the comparison could not be made.
class DiffTest : public testing::BoardFiles {};

// The registers not in a dump of CMR and ICR.
std::string notIn(const std::string& name) {
  // Names the missing registers in table order. The dumps in these tests give CMR and ICR, so of
  // the 31 registers 29 are listed.
  std::string line = "Not in " + name + ":";
  for (const Register& reg : Registers())
    if (reg.name != "CMR" && reg.name != "ICR") line += " " + std::string(reg.name);
  return line;
}

TEST_F(DiffTest, NamesEveryFieldWhoseValueOrAccessibilityDiffers) {
  // The two CMR words differ in bits 8 to 11, the transmitter mode: 6 is HDLC and 0 asynchronous.
  // The low digit is 6 in both, so no receiver field may show up in the result.
  const std::string hdlc = write("HDLC.RVX", SequenceText({"001,0606", "998,ffff"}));
  const std::string async = write("ASYNC.RVX", SequenceText({"001,0006", "998,ffff"}));
  const std::string board = write("board.txt", "CMR=0006\nICR=0000\n");
  const std::string vectors = write("vectors.txt", "cmr 0006\nicr 3e00 # status in the vector\n");
  // The transmitter from HDLC to asynchronous: its HDLC and CRC fields stop
  // applying, the asynchronous ones start.
  const std::vector<std::string> cmrLines = {
      "CMR.TxMode: HDLC -> Asynchronous",
      "CMR.TxStopBitsAsync: Not Accessible -> One",
      "CMR.TxClockRateAsync: Not Accessible -> DataRate16X",
      "CMR.TxUnderCondHDLC: Abort -> Not Accessible",
      "CMR.TxPreambleEnHDLC: No -> Not Accessible",
      "CMR.SharZeroFlagHDLC: No -> Not Accessible",
  };
  // Between two sequences every register takes part, even those neither of them sets. The changed
  // mode therefore also shows in fields of CCSR, TMR and TCSR: 6 lines there and 6 in CMR make the
  // 12 counted.
  std::vector<std::string> sequences = cmrLines;
  for (const char* line :
       {"CCSR.HDLC_TxLast: 8Bits -> Not Accessible",
        "TMR.TxCRC_Polynomial: CRC_CCITT -> Not Accessible",
        "TMR.TxCRC_PresetVal: Zeros -> Not Accessible", "TMR.TxCRC_Enable: No -> Not Accessible",
        "TMR.TxCRC_On_EOF_EOM: No -> Not Accessible", "TCSR.AllSent: Not Accessible -> No"})
    sequences.emplace_back(line);
  sequences.emplace_back("12 of 266 compared fields differ");

  // A dump speaks just for the registers it names, so the comparison shrinks to the 55 fields of
  // CMR and ICR. The 6 lines outside CMR drop out, and the registers left out are listed instead
  // of being taken as equal.
  std::vector<std::string> withDump = cmrLines;
  withDump.push_back(notIn(board));
  withDump.push_back("6 of 55 compared fields differ; 29 registers not in " + board);

  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::vector<std::string> lines;
  };
  // Standard input is given once as a dump and once as a sequence, with nothing in the arguments
  // to say which. The result must match that of the same content in a file, apart from the name
  // shown.
  const Case cases[] = {
      {"a file with itself", {hdlc, hdlc}, "", 0, {"0 of 266 compared fields differ"}},
      {"a dump with itself",
       {board, "-"},
       "CMR=0006\nICR=0\n",
       0,
       {notIn(board), notIn("standard input"),
        "0 of 55 compared fields differ; 29 registers not in " + board +
            "; 29 registers not in standard input"}},
      {"two sequences", {hdlc, async}, "", 1, sequences},
      {"a sequence and a dump", {hdlc, board}, "", 1, withDump},
      {"a sequence from standard input and a dump",
       {"-", board},
       SequenceText({"001,0606", "998,ffff"}),
       1,
       withDump},
      // VIS_Level follows VectIncludeStat's bit even where that field does
      // not apply.
      {"two dumps",
       {board, vectors},
       "",
       1,
       {"ICR.IntVectControl: Enabled -> Disabled", "ICR.VectIncludeStat: No -> Not Accessible",
        "ICR.VIS_Level: Not Accessible -> None", notIn(board), notIn(vectors),
        "3 of 55 compared fields differ; 29 registers not in " + board + "; 29 registers not in " +
            vectors}},
  };
  for (const Case& c : cases) {
    const testing::CommandOutcome run = diff(c.arguments, c.input);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    EXPECT_EQ(run.err, "") << c.what;
    EXPECT_EQ(LinesOf(run.out), c.lines) << c.what;
  }
}

TEST_F(DiffTest, TroubleExitsWithTwo) {
  const std::string hdlc = write("HDLC.RVX", SequenceText({"001,0606", "998,ffff"}));
  const std::string broken = write("broken.RVX", "------ RVX file: B.RVX ------\r\n001,0606\r\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string message;  // the start of standard error
  };
  // File errors give 2 here, not the 1 that generate gives for them, because 1 already means that
  // fields differ. 12345 is refused since five hexadecimal digits do not fit a 16-bit word. Two
  // dashes are refused because standard input can be read just once.
  const Case cases[] = {
      {{hdlc, broken}, "", "rvx: " + broken + ": "},
      {{hdlc, (dir / "none").string()},
       "",
       "rvx: " + (dir / "none").string() + ": cannot open: No such file or directory\n"},
      {{hdlc, "-"}, "CMR=0606\nTMR=12345\n", "rvx: diff: line 2: bad value for TMR: 12345"},
      {{"-", hdlc},
       "------ RVX file: X ------\n001,0606\n",
       "rvx: standard input: the file ends before the sequence end line 999 (invalid code "
       "sequence file)\n"},
      {{"-", "-"}, "", "rvx: diff: only one of A and B can be -\n"},
      {{hdlc}, "", "rvx: diff: B missing\n"},
      {{hdlc, hdlc, hdlc}, "", "rvx: diff: unexpected argument: " + hdlc + "\n"},
  };
  for (const Case& c : cases) {
    const testing::CommandOutcome run = diff(c.arguments, c.input);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << run.err;
    // Nothing may be printed before both sides are known to be good, or a caller could take part
    // of a result for the whole.
    EXPECT_EQ(run.out, "") << c.message;
  }
}

}  // namespace
}  // namespace rvx
