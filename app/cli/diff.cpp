/*
 * Compares two register states, each loaded from a sequence or a dump, and prints the fields whose
 * value or accessibility differs. RunDiff checks the command line; diff() loads A and then B,
 * completes the FIFO levels of a dump from the options, and has CompareStates go over every field.
 * Either side may lack registers, so both lists of unknown ones are reported. The exit status is
 * taken from the comparison only once the output has gone out.
 */
#include "app/cli/diff.hpp"

#include <new>
#include <optional>
#include <string>

#include "app/cli/command_line.hpp"
#include "app/cli/comparison_report.hpp"
#include "app/cli/json_output.hpp"
#include "app/cli/level_options.hpp"
#include "app/cli/sequence_input.hpp"
#include "app/cli/state_input.hpp"
#include "sequence/listing.hpp"

namespace rvx {
namespace {

// The value of a field that is not accessible is withheld. Two sides can thus differ through
// accessibility alone, which shows as "Not Accessible" on one side of the arrow.
std::string sideText(const FieldComparison& c, bool accessible, std::uint16_t value) {
  return accessible ? CommandValueText(*c.field, value) : "Not Accessible";
}

// What the lines call an input.
std::string inputName(const std::string& path) {
  return path == "-" ? "standard input" : path;
}

void putText(std::ostream& out, const std::string& a, const std::string& b,
             const Comparison& comparison) {
  for (const FieldComparison& c : comparison.compared)
    if (c.differs)
      out << QualifiedName(*c.field) << ": " << sideText(c, c.accessibleA, c.a) << " -> "
          << sideText(c, c.accessibleB, c.b) << "\n";
  // A register missing from both inputs is listed under each of them.
  PutRegisterList(out, "Not in " + inputName(a) + ":", comparison.unknownInA);
  PutRegisterList(out, "Not in " + inputName(b) + ":", comparison.unknownInB);
  out << SummaryText(comparison)
      << CountText(comparison.unknownInA.count(), "register", "not in " + inputName(a))
      << CountText(comparison.unknownInB.count(), "register", "not in " + inputName(b)) << "\n";
}

int diff(const std::string& pathA, const std::string& pathB, const LevelSelections& dumpLevels,
         bool json, std::istream& in, std::ostream& out, std::ostream& err) {
  RegisterState states[2];
  bool isSequence[2] = {false, false};
  const std::string* paths[2] = {&pathA, &pathB};
  for (int i = 0; i < 2; ++i) {
    // LoadAnyState finds out which kind of input it has and reports it through isSequence, which
    // the level choice below and the JSON output rely on.
    const InputErrors errors = LoadAnyState(*paths[i], in, "diff", states[i], isSequence[i]);
    // Trouble with A ends the command before B is opened, so the messages concern one input at a
    // time.
    if (!errors.empty()) {
      for (const std::string& error : errors) PutMessage(err, error);
      return 2;
    }
    // A sequence brings its own selections; a dump is read with the options'.
    if (!isSequence[i]) states[i].levels = dumpLevels;
  }
  // The order fixes the direction of the arrows: states[0] is A, on the left, and states[1] is B.
  const Comparison comparison = CompareStates(states[0], states[1], CompareScope::Every);
  if (json) {
    PutComparisonJson(out, {"a", pathA, isSequence[0], states[0].levels},
                      {"b", pathB, isSequence[1], states[1].levels}, CompareScope::Every,
                      comparison);
  } else {
    putText(out, pathA, pathB, comparison);
  }
  // Failed output gives 2 whatever the comparison found, since 0 and 1 both promise a complete
  // report.
  if (OutputStatus(out, err, "diff") != 0) return 2;
  return comparison.same() ? 0 : 1;
}

}  // namespace

int RunDiff(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
  static const option kOptions[] = {kRxLevelOption,
                                    kTxLevelOption,
                                    {"json", no_argument, nullptr, 'j'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  LevelSelections levels;
  bool json = false;
  const auto take = [&](int option, const char* value) -> std::optional<std::string> {
    // Besides --json only the two level options reach this callback, and TakeLevelOption tells
    // them apart.
    if (option != 'j') return TakeLevelOption(option, value, levels);
    json = true;
    return std::nullopt;
  };
  if (auto status = ReadOptions(argc, argv, "diff", ":h", kOptions, take, out, err)) return *status;
  // Exactly two operands are needed. With argc 3 and optind 2 there is one, so B is the one
  // missing.
  if (argc - optind < 2)
    return UsageError(err, "diff", argc == optind ? "A and B missing" : "B missing");
  if (argc - optind > 2)
    return UsageError(err, "diff", std::string("unexpected argument: ") + argv[optind + 2]);
  const std::string a = argv[optind];
  const std::string b = argv[optind + 1];
  // Standard input can be read through only once, so it can serve one side.
  if (a == "-" && b == "-") return UsageError(err, "diff", "only one of A and B can be -");

  try {
    return diff(a, b, levels, json, in, out, err);
  } catch (const std::bad_alloc&) {
    err << "rvx: diff: out of memory\n";
    return 2;
  }
}

}  // namespace rvx
