// Files for the tests of `check` and `diff`: code sequence files, the
// register words at their end, and register dumps written from words, in a
// fresh directory per test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/check.hpp"
#include "app/cli/diff.hpp"
#include "device/model.hpp"
#include "files/sequence_file.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/replay.hpp"
#include "support/batch_command.hpp"
#include "support/catalogue_support.hpp"
#include "support/shell.hpp"

namespace rvx::testing {

// A code sequence file's text with DOS line ends, from its register lines.
inline std::string SequenceText(std::initializer_list<const char*> lines) {
  std::string text = "------ RVX file: S.RVX ------\r\n";
  for (const char* line : lines) text += std::string(line) + "\r\n";
  text += "999,ffff\r\n" + std::string(70, '-') + "\r\n";
  return text;
}

// Both directions HDLC, the clock pins on BRG0 and a time constant; then
// the receiver's interrupt level selected and set to 5.
inline const std::string kHdlcSequence =
    SequenceText({"001,0606", "009,0024", "021,001a", "998,ffff", "016,6000", "998,ffff",
                  "017,0500", "998,ffff"});

// "REG=VALUE" lines for the registers named (all when none is), from `words`.
inline std::string DumpText(const RegisterValues& words,
                            std::initializer_list<const char*> registers = {}) {
  std::ostringstream text;
  text << "# read from the board\n";
  for (const Register& reg : Registers()) {
    bool wanted = registers.size() == 0;
    for (const char* name : registers) wanted = wanted || reg.name == name;
    if (wanted) text << reg.name << "=" << ToHexText(words[reg.index], 4) << "\n";
  }
  return text.str();
}

// `words` with a field set to `value` (right-aligned).
inline RegisterValues WithField(RegisterValues words, const char* field, std::uint16_t value) {
  const Field& f = FieldNamed(field);
  words[f.registerIndex] = InsertField(f, value, words[f.registerIndex]);
  return words;
}

class BoardFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir = FreshTestDirectory("board"); }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  // The words at the end of a sequence file's text, as the program loads it.
  static RegisterValues endValues(const std::string& text) {
    CodeSequence sequence;
    LevelSelections levels;
    EXPECT_FALSE(LoadSequenceText(text, sequence, levels).has_value());
    return ReplayToEnd(sequence, levels);
  }
  static CommandOutcome check(std::vector<std::string> arguments, const std::string& input = "") {
    std::istringstream in(input);
    return RunBatchCommand("check", std::move(arguments),
                           [&](int argc, char** argv, std::ostream& out, std::ostream& err) {
                             return RunCheck(argc, argv, in, out, err);
                           });
  }
  static CommandOutcome diff(std::vector<std::string> arguments, const std::string& input = "") {
    std::istringstream in(input);
    return RunBatchCommand("diff", std::move(arguments),
                           [&](int argc, char** argv, std::ostream& out, std::ostream& err) {
                             return RunDiff(argc, argv, in, out, err);
                           });
  }

  std::filesystem::path dir;
};

}  // namespace rvx::testing
