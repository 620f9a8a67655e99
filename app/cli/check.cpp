/*
 * Compares the register state a code sequence leaves behind with a dump of a board and reports the
 * fields that differ. RunCheck settles the options and the two inputs; check() loads the sequence,
 * then the dump, gives the board's state its FIFO levels, and passes both to CompareStates. The
 * result is printed by putText or as JSON, and its verdict becomes the exit status. The levels
 * must be set before the comparison, since they are part of the state compared.
 */
#include "app/cli/check.hpp"

#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "app/cli/command_line.hpp"
#include "app/cli/comparison_report.hpp"
#include "app/cli/json_output.hpp"
#include "app/cli/level_options.hpp"
#include "app/cli/sequence_input.hpp"
#include "app/cli/state_input.hpp"
#include "sequence/listing.hpp"

namespace rvx {
namespace {

// Names every fault found in an input. The status is 2 because 1 is kept for a comparison that
// found a difference.
int inputFailed(const InputErrors& errors, std::ostream& err) {
  for (const std::string& error : errors) PutMessage(err, error);
  return 2;
}

// CMR.TxMode: sequence HDLC (0110), board Asynchronous (0000)
std::string differenceLine(const FieldComparison& c) {
  // `a` is the sequence and `b` the board because check() hands the states to CompareStates in
  // that order.
  const Field& field = *c.field;
  return QualifiedName(field) + ": sequence " + CommandValueText(field, c.a) + " (" +
         ToBinaryText(c.a, field.width) + "), board " + CommandValueText(field, c.b) + " (" +
         ToBinaryText(c.b, field.width) + ")";
}

void putText(std::ostream& out, const Comparison& comparison) {
  for (const FieldComparison& c : comparison.compared)
    if (c.differs) out << differenceLine(c) << "\n";
  PutRegisterList(out, "Not in the dump:", comparison.unknownInB);
  if (!comparison.notShown.empty()) {
    out << "Not shown in the dump (another FIFO level):";
    for (const Field* field : comparison.notShown) out << ' ' << QualifiedName(*field);
    out << "\n";
  }
  // CountText yields nothing for a count of 0, so a part appears only when it applies: "2 of 57
  // compared fields differ; 1 register not in the dump".
  out << SummaryText(comparison)
      << CountText(comparison.unknownInB.count(), "register", "not in the dump")
      << CountText(comparison.notShown.size(), "field", "not shown in the dump") << "\n";
}

int check(const std::string& sequencePath, const std::string& dumpPath,
          const LevelSelections& given, bool rxGiven, bool txGiven, bool json, std::istream& in,
          std::ostream& out, std::ostream& err) {
  RegisterState programmed;
  // A faulty sequence ends the command before the dump is read, so only its own errors are shown.
  if (auto errors = LoadSequenceState(sequencePath, in, "check", programmed); !errors.empty())
    return inputFailed(errors, err);
  RegisterState board;
  if (auto errors = LoadDumpState(dumpPath, in, "check", board); !errors.empty())
    return inputFailed(errors, err);
  // A board that ran the sequence shows the FIFO levels it selected last.
  board.levels = programmed.levels;
  // Each level is overridden separately: --rx-level alone leaves the transmit level as the
  // sequence set it. The flags are needed because `given` holds a value even when no option was
  // typed.
  if (rxGiven) board.levels.rx = given.rx;
  if (txGiven) board.levels.tx = given.tx;

  const Comparison comparison = CompareStates(programmed, board, CompareScope::Programmed);
  if (json) {
    PutComparisonJson(out, {"sequence", sequencePath, true, programmed.levels},
                      {"board", dumpPath, false, board.levels}, CompareScope::Programmed,
                      comparison);
  } else {
    putText(out, comparison);
  }
  // A failed write outranks the verdict; otherwise a caller could take 0 or 1 from a report that
  // never arrived whole.
  if (OutputStatus(out, err, "check") != 0) return 2;
  return comparison.same() ? 0 : 1;
}

}  // namespace

int RunCheck(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
  static const option kOptions[] = {kRxLevelOption,
                                    kTxLevelOption,
                                    {"json", no_argument, nullptr, 'j'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  LevelSelections levels;
  bool rxGiven = false;
  bool txGiven = false;
  bool json = false;
  // After 'j', only the two level options can arrive, so whatever is not 'r' is the transmit
  // level. The flag is set before the value is checked, but a refused value ends the command
  // anyway.
  const auto take = [&](int option, const char* value) -> std::optional<std::string> {
    if (option == 'j') {
      json = true;
      return std::nullopt;
    }
    (option == 'r' ? rxGiven : txGiven) = true;
    return TakeLevelOption(option, value, levels);
  };
  if (auto status = ReadOptions(argc, argv, "check", ":h", kOptions, take, out, err))
    return *status;
  if (optind >= argc) return UsageError(err, "check", "SEQUENCE missing");
  // At most two operands are allowed. With optind 2 and argc 5, argv[4] is the first one too many.
  if (optind + 2 < argc)
    return UsageError(err, "check", std::string("unexpected argument: ") + argv[optind + 2]);
  const std::string dump = optind + 1 < argc ? argv[optind + 1] : "-";
  // Both inputs would draw on the same stream, and the first would leave nothing for the second.
  if (dump == "-" && std::string_view(argv[optind]) == "-")
    return UsageError(err, "check", "SEQUENCE and DUMP cannot both be standard input");

  // Running out of memory while loading or comparing gives 2, so that it is not mistaken for a
  // difference.
  try {
    return check(argv[optind], dump, levels, rxGiven, txGiven, json, in, out, err);
  } catch (const std::bad_alloc&) {
    err << "rvx: check: out of memory\n";
    return 2;
  }
}

}  // namespace rvx
