#include "app/cli/state_input.hpp"

#include <optional>
#include <string_view>

#include "app/cli/sequence_input.hpp"
#include "files/read_file.hpp"
#include "files/register_dump.hpp"
#include "files/sequence_file.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/replay.hpp"

namespace rvx {
namespace {

constexpr std::string_view kHeaderStart = "------ RVX file: ";
// No line of a dump is longer: a name, a value, a comment.
constexpr std::size_t kLongestDumpLine = 4096;

std::string cannotRead(const std::string& path, const ReadFailure& failure) {
  return path + (failure.opened ? ": cannot read: " : ": cannot open: ") + failure.reason;
}

void endStateOf(const CodeSequence& sequence, RegisterState& state) {
  state.levels = LevelSelections{};
  state.words = ReplayToEnd(sequence, state.levels);
  state.known.set();
}

// The dump's registers into `state`, or its faults.
InputErrors takeDump(const RegisterDumpReader& reader, const std::string& where,
                     RegisterState& state) {
  InputErrors errors;
  for (const DumpError& error : reader.errors()) errors.push_back(where + DumpErrorText(error));
  if (errors.empty() && reader.dump().named.none())
    errors.push_back(where + "no register in the dump");
  if (!errors.empty()) return errors;
  state.words = reader.dump().words;
  state.known = reader.dump().named;
  return errors;
}

InputErrors readDumpFile(const std::string& path, RegisterState& state) {
  RegisterDumpReader reader;
  bool tooLong = false;
  const auto failure = ReadLines(path, kLongestDumpLine, [&](std::string_view line) {
    if (line.size() > kLongestDumpLine) {
      tooLong = true;
      return false;
    }
    reader.takeLine(line);
    return true;
  });
  if (failure) return {cannotRead(path, *failure)};
  if (tooLong)
    return {path + ": a line is longer than " + std::to_string(kLongestDumpLine) + " characters"};
  return takeDump(reader, path + ": ", state);
}

InputErrors readDumpStream(std::istream& in, const std::string& command, RegisterDumpReader& reader,
                           RegisterState& state) {
  if (!ReadRegisterDump(in, reader)) return {command + ": cannot read standard input"};
  return takeDump(reader, command + ": ", state);
}

// A code sequence file on `in`, whose first line `first` was read already.
InputErrors readSequenceStream(std::istream& in, const std::string& command, std::string first,
                               RegisterState& state) {
  SequenceFileParser parser;
  for (bool more = parser.take(first); more && std::getline(in, first);) more = parser.take(first);
  if (in.bad()) return {command + ": cannot read standard input"};
  auto parsed = parser.finish();
  if (auto* error = std::get_if<SequenceFileError>(&parsed))
    return {DescribeError("standard input", *error) + " (invalid code sequence file)"};
  CodeSequence sequence;
  LevelSelections levels;
  RebuildSequence(sequence, levels, std::get<std::vector<SequenceFileLine>>(parsed));
  endStateOf(sequence, state);
  return {};
}

// The first line of `in`, empty when there is none.
std::optional<std::string> firstLine(std::istream& in) {
  std::string first;
  if (!std::getline(in, first)) {
    if (in.bad()) return std::nullopt;
    first.clear();
  }
  return first;
}

}  // namespace

InputErrors LoadSequenceState(const std::string& path, std::istream& in, const std::string& command,
                              RegisterState& state) {
  if (path == "-") {
    const std::optional<std::string> first = firstLine(in);
    if (!first) return {command + ": cannot read standard input"};
    return readSequenceStream(in, command, *first, state);
  }
  CodeSequence sequence;
  LevelSelections levels;
  if (auto error = LoadSequenceFile(path, sequence, levels)) return {*error};
  endStateOf(sequence, state);
  return {};
}

InputErrors LoadDumpState(const std::string& path, std::istream& in, const std::string& command,
                          RegisterState& state) {
  if (path != "-") return readDumpFile(path, state);
  RegisterDumpReader reader;
  return readDumpStream(in, command, reader, state);
}

InputErrors LoadAnyState(const std::string& path, std::istream& in, const std::string& command,
                         RegisterState& state, bool& isSequence) {
  if (path != "-") {
    std::string first;
    const auto failure = ReadLines(path, kLongestSequenceFileLine, [&](std::string_view line) {
      first = line;
      return false;
    });
    if (failure) return {cannotRead(path, *failure)};
    isSequence = first.starts_with(kHeaderStart);
    return isSequence ? LoadSequenceState(path, in, command, state) : readDumpFile(path, state);
  }
  const std::optional<std::string> first = firstLine(in);
  if (!first) return {command + ": cannot read standard input"};
  isSequence = first->starts_with(kHeaderStart);
  if (isSequence) return readSequenceStream(in, command, *first, state);
  RegisterDumpReader reader;
  reader.takeLine(*first);
  return readDumpStream(in, command, reader, state);
}

}  // namespace rvx
