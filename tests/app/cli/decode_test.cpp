// `rvx decode`: register words shown as the Register Detail window shows them.
#include "app/cli/decode.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "editor/display_lines.hpp"
#include "app/editor/register_editor.hpp"
#include "screen/backend/headless.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "support/batch_command.hpp"
#include "support/catalogue_support.hpp"
#include "support/screen_lines.hpp"
#include "support/shell.hpp"

namespace rvx {
namespace {

using testing::FieldNamed;
using testing::RegisterNamed;

// Screen places of the Register Detail window's inner area.
constexpr int kInnerTop = 2;
constexpr int kFieldsLeft = 17;
constexpr int kInnerRows = 12;

using Outcome = testing::CommandOutcome;

Outcome decode(std::vector<std::string> arguments, const std::string& input = "") {
  std::istringstream in(input);
  return testing::RunBatchCommand("decode", std::move(arguments),
                                  [&](int argc, char** argv, std::ostream& out, std::ostream& err) {
                                    return RunDecode(argc, argv, in, out, err);
                                  });
}

using testing::LinesOf;
using testing::Trimmed;

// What the Register Detail window shows for one register when the registers
// hold `words`: its header row and its field rows, read off a headless screen
// by starting the editor on each row in turn.
std::vector<std::string> windowRows(const RegisterValues& words, const LevelSelections& levels,
                                    int registerIndex) {
  std::vector<std::string> rows;
  const Register& reg = RegisterAt(registerIndex);
  for (const Field& field : reg.fields) {
    HeadlessScreen screen;
    App app(screen);
    StartUp(app);
    app.device.levels = levels;
    app.registerEditor->loadValues(words);
    EXPECT_THROW(RunRegisterEditor(app, &field), ScriptExhausted);
    const HeadlessBackend& shown = screen.headless();
    for (int row = kInnerTop; row < kInnerTop + kInnerRows; ++row) {
      const std::string line = Trimmed(shown.text(row, kFieldsLeft, kFieldLineWidth));
      if (field.number == 1 && line == Trimmed(RegisterHeaderText(reg))) rows.push_back(line);
      const std::string start = (field.number < 10 ? "  " : " ") + std::to_string(field.number) +
                                ") " + std::string(field.name) + ' ';
      if (shown.text(row, kFieldsLeft, static_cast<int>(start.size())) == start)
        rows.push_back(line);
    }
  }
  EXPECT_EQ(rows.size(), reg.fields.size() + 1) << reg.name;
  return rows;
}

// The words as decode sees them: reset values, then each pair in order.
RegisterValues wordsWith(std::initializer_list<std::pair<const char*, std::uint16_t>> pairs) {
  RegisterValues words = ResetValues();
  for (const auto& [name, word] : pairs)
    words[static_cast<std::size_t>(RegisterNamed(name))] = word;
  return words;
}

// The line of a field in decode's output.
std::string lineOf(const std::string& out, std::string_view fieldName) {
  for (const std::string& line : LinesOf(out))
    if (line.size() > kNameColumn &&
        line.substr(kNameColumn, fieldName.size() + 1) == std::string(fieldName) + ' ')
      return line;
  return "(no line for " + std::string(fieldName) + ")";
}

bool accessible(const std::string& line) {
  return line.find("Not Accessible") == std::string::npos;
}

TEST(DecodeTest, PrintsWhatTheRegisterDetailWindowShows) {
  struct Case {
    std::vector<std::string> arguments;
    RegisterValues words;
    LevelSelections levels;
    std::vector<const char*> registers;  // in the order printed
  };
  const Case cases[] = {
      {{"CMR=0600"}, wordsWith({{"CMR", 0x0600}}), {}, {"CMR"}},
      {{"icr=0x3E00"}, wordsWith({{"ICR", 0x3e00}}), {}, {"ICR"}},
      // Printed in register-table order; CMR's HDLC mode decides RMR's fields.
      {{"RMR=ffff", "cmr=606", "RICR=1234"},
       wordsWith({{"CMR", 0x0606}, {"RMR", 0xffff}, {"RICR", 0x1234}}),
       {},
       {"CMR", "RMR", "RICR"}},
      {{"--rx-level", "2", "RICR=1234", "--tx-level=3", "TICR=5678"},
       wordsWith({{"RICR", 0x1234}, {"TICR", 0x5678}}),
       {2, 3},
       {"RICR", "TICR"}},
  };
  for (const Case& c : cases) {
    const Outcome run = decode(c.arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> expected;
    for (const char* name : c.registers) {
      if (!expected.empty()) expected.emplace_back();
      for (std::string& row : windowRows(c.words, c.levels, RegisterNamed(name)))
        expected.push_back(std::move(row));
    }
    EXPECT_EQ(LinesOf(run.out), expected) << c.arguments.front();
  }
}

TEST(DecodeTest, ModeRulesAreEvaluatedOnTheWordsGiven) {
  const Outcome cmr = decode({"CMR=0600"});
  EXPECT_EQ(Trimmed(lineOf(cmr.out, "TxMode")).substr(kBitsColumn), "----0110--------   HDLC");
  for (const char* hdlc : {"TxUnderCondHDLC", "TxPreambleEnHDLC", "SharZeroFlagHDLC"})
    EXPECT_TRUE(accessible(lineOf(cmr.out, hdlc))) << hdlc;
  for (const char* async : {"TxStopBitsAsync", "TxClockRateAsync"}) {
    const std::string line = lineOf(cmr.out, async);
    EXPECT_EQ(line.substr(kValueNameColumn), "Not Accessible") << async;
    // Blanks instead of "-" outside the field's bits.
    EXPECT_EQ(line.find('-', kBitsColumn), std::string::npos) << line;
  }
  // The receiver is still asynchronous.
  EXPECT_TRUE(accessible(lineOf(cmr.out, "RxClockRateAsync")));

  // IntVectControl = Disabled: the vector includes no status, yet VIS_Level
  // follows its own rule, on VectIncludeStat's bit as given.
  const Outcome icr = decode({"ICR=3e00"});
  EXPECT_FALSE(accessible(lineOf(icr.out, "VectIncludeStat")));
  EXPECT_EQ(accessible(lineOf(icr.out, "VIS_Level")),
            IsAccessible(FieldNamed("VIS_Level"), wordsWith({{"ICR", 0x3e00}}), {}));
  EXPECT_TRUE(accessible(lineOf(icr.out, "VIS_Level")));
  EXPECT_EQ(Trimmed(lineOf(icr.out, "VIS_Level")).substr(kBitsColumn), "----111---------   None");
}

TEST(DecodeTest, StandardInputTakesADumpWithCommentsAndTheLastWordWins) {
  const std::string dump =
      "# registers read on the board\n"
      "\n"
      "CMR=0000\r\n"
      "  icr   3e00   # interrupt control\n"
      "\t\n"
      "cmr = 0x0600\n"
      "#CCAR=ffff\n";
  const Outcome piped = decode({}, dump);
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, decode({"ICR=3e00", "CMR=0600"}).out);
  EXPECT_EQ(piped.out.find("CCAR"), std::string::npos);
  EXPECT_EQ(decode({"CMR=0000", "CMR=0600"}).out, decode({"CMR=0600"}).out);
  // Nothing given: nothing to show.
  EXPECT_EQ(decode({}, "\n# nothing\n").out, "");
}

TEST(DecodeTest, BadPairsAndOptionsAreNamedAndExitWithTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    const char* message;  // the start of the first line on standard error
  };
  const Case cases[] = {
      {{"FOO=1"}, "", "rvx: decode: unknown register: FOO"},
      {{"CMR=12345"}, "", "rvx: decode: bad value for CMR: 12345"},
      {{"CMR=12G4"}, "", "rvx: decode: bad value for CMR: 12G4"},
      {{"CMR=0x"}, "", "rvx: decode: bad value for CMR: 0x"},
      {{"CMR="}, "", "rvx: decode: bad value for CMR: "},
      {{"CMR=-1"}, "", "rvx: decode: bad value for CMR: -1"},
      {{"CMR"}, "", "rvx: decode: REG=VALUE expected: CMR"},
      {{"--rx-level", "4", "CMR=0"}, "", "rvx: decode: --rx-level takes 1, 2 or 3: 4"},
      {{"--tx-level=0", "CMR=0"}, "", "rvx: decode: --tx-level takes 1, 2 or 3: 0"},
      {{"--rx-level"}, "", "rvx: decode: option needs a value: --rx-level"},
      {{"--colour"}, "", "rvx: decode: unknown option: --colour"},
      // A letter inside a group is named, not the word it stands in.
      {{"-xh"}, "", "rvx: decode: unknown option: -x\n"},
      {{}, "CMR=0600\nXYZ 1\n", "rvx: decode: line 2: unknown register: XYZ"},
      {{}, "CMR\n", "rvx: decode: line 1: REG=VALUE expected: CMR"},
      {{}, "\n\nICR=10000\n", "rvx: decode: line 3: bad value for ICR: 10000"},
  };
  for (const Case& c : cases) {
    const Outcome run = decode(c.arguments, c.input);
    const std::string what = c.arguments.empty() ? c.input : c.arguments.front();
    EXPECT_EQ(run.status, 2) << what;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << what << "\n" << run.err;
    // Arguments are the command line: a bad one is a usage error, which ends
    // with the synopsis. A bad line of a dump is named alone.
    const bool usage = !c.arguments.empty();
    EXPECT_EQ(run.err.find("\nUsage: rvx"), usage ? run.err.find('\n') : std::string::npos)
        << what << "\n" << run.err;
    EXPECT_EQ(run.err.ends_with("\nTry 'rvx --help' for more.\n"), usage) << what << run.err;
  }
  // Every bad line of a dump is named, not just the first.
  const Outcome run = decode({}, "FOO=1\nCMR=0600\nBAR=2\n");
  EXPECT_NE(run.err.find("line 1: unknown register: FOO"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 3: unknown register: BAR"), std::string::npos) << run.err;
}

// The built program reads a dump piped into it.
TEST(DecodeTest, TheProgramDecodesADumpOnItsStandardInput) {
  const std::string command =
      std::string("printf 'CMR 0600\\n# end\\n' | '") + RVX_BINARY + "' decode 2>&1";
  const testing::ShellResult piped = testing::RunShell(command);
  ASSERT_EQ(piped.status, 0) << piped.out;
  EXPECT_EQ(piped.out, decode({"CMR=0600"}).out);

  struct Case {
    const char* arguments;
    int status;
  };
  const Case cases[] = {
      {"decode NOPE=1 >/dev/null 2>&1", 2},
      // Output that does not arrive is not reported as done.
      {"decode CMR=0600 >/dev/full 2>/dev/null", 1},
  };
  for (const Case& c : cases) {
    const std::string command = std::string("'") + RVX_BINARY + "' " + c.arguments;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.arguments;
  }
}

}  // namespace
}  // namespace rvx
