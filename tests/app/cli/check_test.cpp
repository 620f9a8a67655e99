// `rvx check`: a board's register dump against the registers a code sequence
// programs, over the RW fields that apply in the sequence's modes.
#include "app/cli/check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/board_files.hpp"
#include "support/screen_lines.hpp"

namespace rvx {
namespace {

using testing::DumpText;
using testing::LinesOf;
using testing::WithField;

class CheckTest : public testing::BoardFiles {};

// The lines before the summary; the summary itself.
std::vector<std::string> bodyOf(const std::string& out) {
  std::vector<std::string> lines = LinesOf(out);
  if (!lines.empty()) lines.pop_back();
  return lines;
}
std::string summaryOf(const std::string& out) {
  const std::vector<std::string> lines = LinesOf(out);
  return lines.empty() ? "" : lines.back();
}

TEST_F(CheckTest, NamesExactlyTheProgrammedFieldsThatDiffer) {
  const std::string sequence = write("S.RVX", testing::kHdlcSequence);
  const RegisterValues end = endValues(testing::kHdlcSequence);
  struct Change {
    const char* field;
    std::uint16_t value;
  };
  struct Case {
    const char* what;
    std::vector<Change> changes;
    std::vector<std::string> options;
    int status;
    std::vector<std::string> lines;  // before the summary
  };
  const Case cases[] = {
      {"the sequence's own end values", {}, {}, 0, {}},
      {"one RW field",
       {{"TxMode", 0}},
       {},
       1,
       {"CMR.TxMode: sequence HDLC (0110), board Asynchronous (0000)"}},
      {"a numeric field and a named one, in register order",
       {{"TimeConst0", 0x1b}, {"RxC_PinControl", 0}},
       {},
       1,
       {"IOCR.RxC_PinControl: sequence BRG0_Output (100), board InputPin (000)",
        "TC0R.TimeConst0: sequence 0x1A (0000000000011010), board 0x1B (0000000000011011)"}},
      // Read-back of a WO field is meaningless, RO fields are status, WOC
      // fields commands.
      {"WO, WOC and RO bits",
       {{"DMA_ChannelLoad", 1},
        {"RegAddress", 0b10101},
        {"ChannelCommand", 0b00101},
        {"RxC_PinStatus", 1},
        {"InterruptCode", 0b011}},
       {},
       0,
       {}},
      // RxParity is Disabled in the sequence, so its sense does not apply.
      {"a field that does not apply in the sequence's modes", {{"RxParitySense", 3}}, {}, 0, {}},
      // The sequence leaves the receiver's interrupt level in RICR's upper byte.
      {"the FIFO level the sequence selected",
       {{"RxFIFO_IntLevel", 6}},
       {},
       1,
       {"RICR.RxFIFO_IntLevel: sequence 0x5 (00000101), board 0x6 (00000110)"}},
      {"a dump that shows another FIFO level",
       {{"RxFIFO_IntLevel", 6}},
       {"--rx-level", "1"},
       0,
       {"Not shown in the dump (another FIFO level): RICR.RxFIFO_IntLevel"}},
  };
  std::string allCompared;
  for (const Case& c : cases) {
    RegisterValues board = end;
    for (const Change& change : c.changes) {
      const RegisterValues before = board;
      board = WithField(board, change.field, change.value);
      EXPECT_NE(board, before) << c.what << ": " << change.field << " already holds that value";
    }
    std::vector<std::string> arguments = c.options;
    arguments.push_back(sequence);
    arguments.push_back(write("board.txt", DumpText(board)));
    const testing::CommandOutcome run = check(arguments);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
    EXPECT_EQ(run.err, "") << c.what;
    EXPECT_EQ(bodyOf(run.out), c.lines) << c.what;
    // Every register is in the dump, so the summary counts fields only.
    const std::string summary = summaryOf(run.out);
    const std::size_t differing = c.status == 0 ? 0 : c.lines.size();
    const std::string start = std::to_string(differing) + " of ";
    EXPECT_EQ(summary.substr(0, start.size()), start) << c.what << ": " << summary;
    const std::string compared = summary.substr(start.size(), summary.find(' ', start.size()));
    if (c.options.empty()) {
      if (allCompared.empty()) allCompared = compared;
      EXPECT_EQ(compared, allCompared) << c.what;
    } else {
      // The level the dump does not show is left out of the count.
      EXPECT_EQ(std::stoi(compared) + 1, std::stoi(allCompared)) << c.what;
      EXPECT_NE(summary.find("; 1 field not shown in the dump"), std::string::npos) << summary;
    }
  }
}

TEST_F(CheckTest, RegistersMissingFromTheDumpAreNamedAndNotCompared) {
  const std::string sequence = write("S.RVX", testing::kHdlcSequence);
  // CMR as at reset on the board: a difference, but only in the registers
  // given; IOCR matches.
  const RegisterValues board = WithField(endValues(testing::kHdlcSequence), "RxMode", 0);
  const testing::CommandOutcome run = check({sequence, "-"}, DumpText(board, {"IOCR", "CMR"}));
  EXPECT_EQ(run.status, 1) << run.err;
  std::string missing = "Not in the dump:";
  for (const Register& reg : Registers())
    if (reg.name != "CMR" && reg.name != "IOCR") missing += " " + std::string(reg.name);
  EXPECT_EQ(bodyOf(run.out),
            (std::vector<std::string>{"CMR.RxMode: sequence HDLC (0110), board Asynchronous (0000)",
                                      missing}));
  EXPECT_TRUE(summaryOf(run.out).starts_with("1 of ")) << run.out;
  EXPECT_TRUE(
      summaryOf(run.out).ends_with(" compared fields differs; 29 registers not in the dump"))
      << run.out;
  // No DUMP argument reads standard input too, and so does a SEQUENCE of -.
  EXPECT_EQ(check({sequence}, DumpText(board, {"IOCR", "CMR"})).out, run.out);
  const std::string dump = write("board.txt", DumpText(board, {"IOCR", "CMR"}));
  EXPECT_EQ(check({"-", dump}, testing::kHdlcSequence).out, run.out);
  // A dump of several blocks, lines cut by their ends and one of the longest
  // length among them, reads as the same.
  std::string padding;
  while (padding.size() < 200'000) padding += "# " + std::string(padding.size() % 97, '-') + "\n";
  const std::string longest = "# " + std::string(4094, 'x') + "\n";
  const std::string large =
      write("large.txt", padding + longest + DumpText(board, {"IOCR", "CMR"}) + longest);
  EXPECT_EQ(check({sequence, large}).out, run.out);
  EXPECT_EQ(check({sequence}, testing::ReadFile(large)).out, run.out);
}

TEST_F(CheckTest, InputsThatCannotBeReadAndUsageErrorsExitWithTwo) {
  const std::string sequence = write("S.RVX", testing::kHdlcSequence);
  const std::string badFile = write("bad.txt", "CMR=0606\n\nCMR=xyz\n");
  const std::string broken = write("broken.RVX", "------ RVX file: B.RVX ------\r\n001,0606\r\n");
  // 7,270 lines of 9 bytes: the next line starts 106 bytes before 64 KiB,
  // where a read of the file ends.
  std::string lines;
  for (int i = 0; i < 7270; ++i) lines += "CMR=0606\n";
  const std::string farFault = write("far.txt", lines + "CMR=0606\nCMR=xyz\n");
  const std::string longLine = "# " + std::string(4095, 'x');  // one byte too many
  const std::string longAtStart = write("long.txt", "CMR=0606\n" + longLine + "\nICR=xyz\n");
  const std::string longAcross = write("across.txt", lines + longLine);
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string message;  // the start of standard error
  };
  const Case cases[] = {
      {{sequence},
       "CMR=0606\nFOO 1\n# fine\nICR\n",
       "rvx: check: line 2: unknown register: FOO\nrvx: check: line 4: REG=VALUE expected: ICR\n"},
      {{sequence, badFile},
       "",
       "rvx: " + badFile + ": line 3: bad value for CMR: xyz (1 to 4 hexadecimal digits)\n"},
      // An empty dump would pass every field; it is refused instead.
      {{sequence}, "# nothing read\n", "rvx: check: no register in the dump\n"},
      {{sequence, (dir / "none.txt").string()},
       "",
       "rvx: " + (dir / "none.txt").string() + ": cannot open: No such file or directory\n"},
      {{broken, "-"}, "CMR=0606\n", "rvx: " + broken + ": "},
      {{sequence, farFault},
       "",
       "rvx: " + farFault + ": line 7272: bad value for CMR: xyz (1 to 4 hexadecimal digits)\n"},
      {{sequence, longAtStart},
       "",
       "rvx: " + longAtStart + ": a line is longer than 4096 characters\n"},
      {{sequence, longAcross},
       "",
       "rvx: " + longAcross + ": a line is longer than 4096 characters\n"},
      // An empty SEQUENCE on standard input is refused as an empty file is.
      {{"-", farFault},
       "",
       "rvx: standard input: line 1: empty file (invalid code sequence file)\n"},
      {{}, "", "rvx: check: SEQUENCE missing\n"},
      {{"-"}, "", "rvx: check: SEQUENCE and DUMP cannot both be standard input\n"},
      {{sequence, "-", "extra"}, "", "rvx: check: unexpected argument: extra\n"},
      {{"--rx-level", "4", sequence}, "", "rvx: check: --rx-level takes 1, 2 or 3: 4\n"},
  };
  for (const Case& c : cases) {
    const testing::CommandOutcome run = check(c.arguments, c.input);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message);
    EXPECT_EQ(run.out, "") << c.message;
  }
}

}  // namespace
}  // namespace rvx
