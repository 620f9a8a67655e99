/*
 * Lists a code sequence file as text, and with --values adds the register contents after the last
 * entry. RunShow reads the arguments and calls Show, which loads the file, prints the listing
 * rows, replays the sequence if the summary is wanted, and ends with OutputStatus as its exit
 * status. Usage errors return 2; a file that fails to load or memory running out returns 1.
 */
#include "cli/show.hpp"

#include <getopt.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "cli/generate.hpp"
#include "cli/sequence_input.hpp"
#include "device/model.hpp"
#include "editor/register_summary_text.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/listing.hpp"
#include "sequence/replay.hpp"

namespace rvx {
namespace {

int UsageError(std::ostream& err, const std::string& message) {
  err << "rvx: show: " << message << "\n" << UsageText();
  return 2;
}

void putLine(std::ostream& out, std::string line) {
  // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
  // is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << "\n";
}

// The Register Summary's text rows, without its frame: the title, then the
// two columns of registers at the window's columns.
void putSummary(std::ostream& out, const RegisterValues& values) {
  constexpr int kTitleColumn = 31;
  const auto cells = SummaryCells(values);
  // front() needs at least one cell. The lowest and highest window rows then size `rows`, which
  // also holds an empty text for a row without cells.
  int firstRow = cells.front().row;
  int lastRow = firstRow;
  for (const SummaryCell& cell : cells) {
    firstRow = std::min(firstRow, cell.row);
    lastRow = std::max(lastRow, cell.row);
  }
  std::vector<std::string> rows(static_cast<std::size_t>(lastRow - firstRow + 1));
  for (const SummaryCell& cell : cells) {
    std::string& row = rows[static_cast<std::size_t>(cell.row - firstRow)];
    const auto column = static_cast<std::size_t>(cell.column);
    // The row grows with blanks up to the cell's end, so a cell can be placed left or right of
    // those already written.
    if (row.size() < column + cell.text.size()) row.resize(column + cell.text.size(), ' ');
    row.replace(column, cell.text.size(), cell.text);
  }
  out << "\n";
  putLine(out, std::string(kTitleColumn, ' ') + "Register Summary");
  out << "\n";
  for (std::string& row : rows) putLine(out, std::move(row));
}

// Lists the file at `path`; std::bad_alloc when the sequence does not fit.
int Show(const std::string& path, bool values, std::ostream& out, std::ostream& err) {
  CodeSequence sequence;
  LevelSelections levels;
  if (auto error = LoadSequenceFile(path, sequence, levels)) {
    err << "rvx: " << *error << "\n";
    return 1;
  }
  LevelSelections listingLevels;
  const SequenceListing listing(sequence, listingLevels);
  for (std::size_t row = 1; row <= listing.rowCount(); ++row) putLine(out, listing.rowLine(row));
  if (values) {
    RegisterValues end{};
    // The replay starts with its own fresh level selections, not those handed to the loader or the
    // listing.
    LevelSelections replayLevels;
    Replay replay(sequence, replayLevels);
    while (replay.ReplayEntry(end) != nullptr) {
    }
    putSummary(out, end);
  }
  return OutputStatus(out, err, "show");
}

}  // namespace

int RunShow(int argc, char** argv, std::ostream& out, std::ostream& err) {
  static const option kOptions[] = {{"values", no_argument, nullptr, 'v'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  bool values = false;
  // With glibc, 0 makes getopt_long reset its scan; opterr = 0 leaves the messages to this
  // command.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int option = getopt_long(argc, argv, ":h", kOptions, nullptr);
    if (option == -1) break;
    switch (option) {
      case 'v':
        values = true;
        break;
      case 'h':
        out << UsageText();
        return 0;
      default:
        return UsageError(err, std::string("unknown option: ") + argv[optind - 1]);
    }
  }
  // getopt_long moves operands behind the options, so argv[optind] is the first operand wherever
  // it was typed.
  if (optind >= argc) return UsageError(err, "SEQUENCE missing");
  if (optind + 1 < argc)
    return UsageError(err, std::string("unexpected argument: ") + argv[optind + 1]);

  try {
    return Show(argv[optind], values, out, err);
  } catch (const std::bad_alloc&) {
    err << "rvx: show: out of memory\n";
    return 1;
  }
}

}  // namespace rvx
