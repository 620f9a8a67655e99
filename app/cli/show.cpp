#include "app/cli/show.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/command_line.hpp"
#include "app/cli/json_output.hpp"
#include "app/cli/sequence_input.hpp"
#include "app/cli/standard_streams.hpp"
#include "device/model.hpp"
#include "editor/register_summary_text.hpp"
#include "files/read_file.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/listing.hpp"
#include "sequence/replay.hpp"

namespace rvx {
namespace {

// The Register Summary's text rows, without its frame: the title, then the
// two columns of registers at the window's columns.
void putSummary(std::ostream& out, const RegisterValues& values) {
  constexpr int kTitleColumn = 31;
  const auto cells = SummaryCells(values);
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
    if (row.size() < column + cell.text.size()) row.resize(column + cell.text.size(), ' ');
    row.replace(column, cell.text.size(), cell.text);
  }
  out << "\n";
  PutLine(out, std::string(kTitleColumn, ' ') + "Register Summary");
  out << "\n";
  for (std::string& row : rows) PutLine(out, std::move(row));
}

// Lists the file at `path`; std::bad_alloc when the sequence does not fit.
int Show(const std::string& path, bool values, bool json, std::ostream& out, std::ostream& err) {
  CodeSequence sequence;
  LevelSelections levels;
  if (auto error = LoadSequenceFile(path, sequence, levels)) {
    PutMessage(err, *error);
    return 1;
  }
  if (json) {
    PutSequenceJson(out, path, sequence, values);
    return OutputStatus(out, err, "show");
  }
  // One replay lists every row in order and ends with the values the summary
  // shows. The lines go out in whole pieces, each in one write. The piece's
  // buffer is the size of the one the file was read through, freed by now,
  // whose memory it takes over: listing adds nothing to what loading the
  // sequence took.
  constexpr std::size_t kPiece = kReadPieceMost;
  const std::unique_ptr<char[]> piece(new char[kPiece]);  // only what is written is touched
  std::size_t filled = 0;
  char line[kListingLineMost];
  RegisterValues end{};
  LevelSelections replayLevels;
  Replay replay(sequence, replayLevels);
  while (const SequenceEntry* entry = replay.ReplayEntry(end)) {
    const std::size_t length =
        ListingLine(line, *entry, entry->isCommand() ? end[entry->field->registerIndex] : 0);
    const std::size_t head = std::min(length, kPiece - filled);
    std::memcpy(piece.get() + filled, line, head);
    filled += head;
    if (filled == kPiece) {
      WriteBlock(out, std::string_view(piece.get(), kPiece));
      filled = length - head;
      std::memcpy(piece.get(), line + head, filled);
    }
  }
  WriteBlock(out, std::string_view(piece.get(), filled));
  if (values) putSummary(out, end);
  return OutputStatus(out, err, "show");
}

}  // namespace

int RunShow(int argc, char** argv, std::ostream& out, std::ostream& err) {
  static const option kOptions[] = {{"values", no_argument, nullptr, 'v'},
                                    {"json", no_argument, nullptr, 'j'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  bool values = false;
  bool json = false;
  const auto takeValues = [&](int option, const char*) -> std::optional<std::string> {
    (option == 'j' ? json : values) = true;
    return std::nullopt;
  };
  if (auto status = ReadOptions(argc, argv, "show", ":h", kOptions, takeValues, out, err))
    return *status;
  if (optind >= argc) return UsageError(err, "show", "SEQUENCE missing");
  if (optind + 1 < argc)
    return UsageError(err, "show", "unexpected argument: " + Excerpt(argv[optind + 1]));

  try {
    return Show(argv[optind], values, json, out, err);
  } catch (const std::bad_alloc&) {
    err << "rvx: show: out of memory\n";
    return 1;
  }
}

}  // namespace rvx
