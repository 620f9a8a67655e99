// The generated C files compiled with the system C compiler and run against
// a harness whose OUT and MODIFY print every write; the writes are checked
// against the register model, not against the generated text.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/generators.hpp"
#include "sequence/recording.hpp"
#include "sequence/replay.hpp"
#include "sequence/sequence_test_support.hpp"

namespace rvx {
namespace {

namespace fs = std::filesystem;
using testing::Code;
using testing::FieldNamed;
using testing::With;

// The generated file is included inside main, so its statements run as the body of the program, in
// order. Both functions must stand before main for those statements to compile. They print in
// lower-case hex without leading zeros, the same form Hex gives, so the two texts can be compared
// as they are.
constexpr std::string_view kHarness = R"(#include <stdio.h>
static void OUT(unsigned offset, unsigned value) { printf("OUT %x %x\n", offset, value); }
static void MODIFY(unsigned offset, unsigned value, unsigned mask) {
  printf("MODIFY %x %x %x\n", offset, value, mask);
}
int main(void) {
#include "GEN.C"
  return 0;
}
)";

// Gathers what the command prints, then adds a line if its status is not zero. A command that
// fails silently therefore still returns some text, and compileAndRun can take an empty result to
// mean success.
std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = ::pclose(pipe);
  if (status != 0) output += "exit status " + std::to_string(status) + "\n";
  return output;
}

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

// What the statements must write: per set, per register group, from the
// replayed state at the end of the set.
std::string ExpectedWrites(const CodeSequence& sequence, CStyle style) {
  // A run of neighbouring commands to one register, which becomes one statement. The value and
  // mask collect what MODIFY needs; for OUT the register number is enough, as its value comes from
  // the replayed state.
  struct Group {
    int reg;
    std::uint16_t value = 0;
    std::uint16_t mask = 0;
  };
  std::string writes;
  std::vector<Group> groups;
  LevelSelections levels;
  RegisterValues values{};
  // The replay is stepped by hand, one entry for each pass of the loop below, so that values can
  // be looked at between entries. It shares levels with the accessibility check.
  Replay replay(sequence, levels);
  for (const SequenceEntry& entry : sequence) {
    if (entry.kind == EntryKind::APPLY_COMMANDS) {
      for (const Group& g : groups) {
        const Register& reg = RegisterAt(g.reg);
        std::uint16_t writable = 0;
        // OUT writes a whole register, so its value takes in fields that were not commanded.
        // Read-only fields and those not accessible in the state at the end of the set are masked
        // out.
        for (const Field& field : reg.fields)
          if (field.access != Access::RO && IsAccessible(field, values, levels))
            writable |= field.mask;
        if (style == CStyle::Out)
          writes += "OUT " + Hex(reg.offset) + " " + Hex(values[g.reg] & writable) + "\n";
        else
          writes += "MODIFY " + Hex(reg.offset) + " " + Hex(g.value) + " " + Hex(g.mask) + "\n";
      }
      groups.clear();
    } else if (entry.isCommand()) {
      const Field& field = *entry.field;
      // A group is extended while the register stays the same. The order TxMode, TimeConst0,
      // RxMode gives three groups, two of them for CMR, and so three writes.
      if (groups.empty() || groups.back().reg != field.registerIndex)
        groups.push_back({field.registerIndex});
      // Fields are merged in place: TxC's 0x20 and RxC's 0x4 make 0x24 under the mask 0x3F. The OR
      // is right as long as a group holds each field once.
      groups.back().value |= static_cast<std::uint16_t>(entry.value << field.shift);
      groups.back().mask |= field.mask;
    }
    // This comes after the entry has been handled. At an apply entry, values then hold the
    // commands of the set but not yet what applying them changes.
    replay.ReplayEntry(values);
  }
  return writes;
}

class CompiledCTest : public ::testing::Test {
 protected:
  // The directory is cleared first, so that files left by an interrupted run can't be compiled by
  // mistake. The harness stream is a temporary, closed at the end of its statement and so complete
  // before the compiler reads it.
  void SetUp() override {
    dir = fs::path(RVX_TEST_TMP) / "compiled-c";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "harness.c") << kHarness;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string compileAndRun(const CodeSequence& sequence, CStyle style) {
    LevelSelections levels;
    const CFiles files = GenerateCSequence(sequence, levels, style, "GEN.C", {"01/02/03", "x"},
                                           IncludeFile{"GEN.H", {"01/02/03", "x"}});
    std::ofstream(dir / "GEN.C", std::ios::binary) << files.c;
    std::ofstream(dir / "GEN.H", std::ios::binary) << files.include;
    const std::string d = dir.string();
    const std::string compiled =
        RunCommand(std::string("'") + RVX_C_COMPILER + "' -std=c99 -Wno-comment -o '" + d +
                   "/harness' '" + d + "/harness.c' 2>&1");
    if (!compiled.empty()) return "compile failed: " + compiled;
    return RunCommand("'" + d + "/harness'");
  }

  fs::path dir;
};

// Sets recorded as the editors record them, over mode changes, command
// fields, FIFO levels and numeric fields, and a register in two groups.
void BuildRichSequence(CodeSequence& sequence) {
  LevelSelections levels;
  RegisterValues state = ResetValues();
  // The new state is taken by value because its command fields are reset after the apply. Keeping
  // that reset copy as the state lets the same command be recorded as a difference again later. A
  // set without differences adds no apply entry.
  const auto recordSet = [&](RegisterValues next) {
    if (RecordDifferences(sequence, state, next, levels)) {
      sequence.AppendApply();
      RunApplyActions(sequence, levels);
      ResetCommandFields(next);
      state = next;
    }
  };
  const Field& txMode = FieldNamed("TxMode");
  const Field& rxMode = FieldNamed("RxMode");
  const Field& rxCommand = FieldNamed("RxCommand");
  const Field& txc = FieldNamed("TxC_PinControl");
  recordSet(With(With(state, txMode, Code(txMode, "HDLC")), rxMode, Code(rxMode, "HDLC")));
  recordSet(With(With(state, rxCommand, Code(rxCommand, "SelectIntLevel")), txc,
                 Code(txc, "BRG0_Output")));
  recordSet(With(With(state, FieldNamed("RxFIFO_IntLevel"), 15), FieldNamed("TimeConst0"), 0x1A));
  recordSet(With(state, txMode, Code(txMode, "Asynchronous")));
  // Appended directly, to fix the order: the time constant between the two modes splits CMR into
  // two groups. The recorded state is not brought up to date here, so no recordSet call should
  // follow.
  sequence.AppendCommand(txMode, Code(txMode, "Bisync"));
  sequence.AppendCommand(FieldNamed("TimeConst0"), 0x300);
  sequence.AppendCommand(rxMode, Code(rxMode, "Bisync"));
  sequence.AppendApply();
}

TEST_F(CompiledCTest, OutAndModifyWriteWhatTheModelSays) {
  CodeSequence demo;
  const Field& txc = FieldNamed("TxC_PinControl");
  const Field& rxc = FieldNamed("RxC_PinControl");
  demo.AppendCommand(txc, Code(txc, "BRG0_Output"));
  demo.AppendCommand(rxc, Code(rxc, "BRG0_Output"));
  demo.AppendCommand(FieldNamed("TimeConst0"), 0x1A);
  demo.AppendApply();
  CodeSequence rich;
  BuildRichSequence(rich);
  for (const CodeSequence* sequence : {&demo, &rich}) {
    for (CStyle style : {CStyle::Out, CStyle::Modify}) {
      const std::string expected = ExpectedWrites(*sequence, style);
      // Two empty texts would compare equal, so an empty expectation must fail before the
      // comparison.
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(compileAndRun(*sequence, style), expected);
    }
  }
}

}  // namespace
}  // namespace rvx
