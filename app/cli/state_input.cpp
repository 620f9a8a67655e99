/*
 * Fills a RegisterState from a code sequence file or a register dump, or returns the messages that
 * say why it could not. Named files and standard input are read by separate paths, which meet at
 * the end: takeDump copies a finished dump reader's registers, and endStateOf replays a rebuilt
 * sequence. An empty InputErrors means success, and `state` is written only in that case.
 */
#include "app/cli/state_input.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/cli/command_line.hpp"
#include "app/cli/sequence_input.hpp"
#include "app/cli/standard_streams.hpp"
#include "files/read_file.hpp"
#include "files/register_dump.hpp"
#include "files/sequence_file.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/replay.hpp"

namespace rvx {
namespace {

// Both ways of telling the two kinds apart, by a file's first line and by the first bytes of a
// stream, test for this text.
constexpr std::string_view kHeaderStart = "------ RVX file: ";
// No line of a dump is longer: a name, a value, a comment.
constexpr std::size_t kLongestDumpLine = 4096;

std::string cannotRead(const std::string& path, const ReadFailure& failure) {
  return ExcerptPath(path) + (failure.opened ? ": cannot read: " : ": cannot open: ") +
         failure.reason;
}

// The levels are reset before the replay, so that selections left in `state` by an earlier load
// cannot reach it.
void endStateOf(const CodeSequence& sequence, RegisterState& state) {
  state.levels = LevelSelections{};
  state.words = ReplayToEnd(sequence, state.levels);
  state.known.set();
}

// The dump's registers into `state`, or its faults.
InputErrors takeDump(const RegisterDumpReader& reader, const std::string& where,
                     RegisterState& state) {
  InputErrors errors;
  for (const DumpError& error : reader.errors()) errors.push_back(where + DumpErrorExcerpt(error));
  // Reported only when no line was faulty: a dump made up of bad lines gets their messages and not
  // this one as well.
  if (errors.empty() && reader.dump().named.none())
    errors.push_back(where + "no register in the dump");
  if (!errors.empty()) return errors;
  // Only the words and the known set come from a dump; `state.levels` stays as the caller had it.
  state.words = reader.dump().words;
  state.known = reader.dump().named;
  return errors;
}

InputErrors readDumpFile(const std::string& path, RegisterState& state) {
  RegisterDumpReader reader(kLongestDumpLine);
  const auto failure =
      ReadPieces(path, [&reader](std::string_view bytes) { return reader.takeBlock(bytes); });
  if (failure) return {cannotRead(path, *failure)};
  reader.endBlocks();
  // Asked before takeDump, so an overlong line is the one message given, even when earlier lines
  // had faults.
  if (reader.tooLong())
    return {ExcerptPath(path) + ": a line is longer than " + std::to_string(kLongestDumpLine) +
            " characters"};
  return takeDump(reader, ExcerptPath(path) + ": ", state);
}

// Standard input, read once in blocks and handed to a dump reader or to a
// code sequence file's parser: the one its first line calls for, when that
// is not known beforehand.
class StateStream {
 public:
  enum class Kind { Unknown, Sequence, Dump };
  explicit StateStream(Kind kind) : m_kind(kind) {}

  InputErrors read(std::istream& in, const std::string& command, RegisterState& state) {
    // When take() returns false the reading stops early, but ReadBlocks still returns true; the
    // reason then comes out of the dump reader or the parser below.
    if (!ReadBlocks(in, [this](std::string_view block) { return take(block); }))
      return {command + ": cannot read standard input"};
    // The input ended before take() could decide: it was empty, or shorter than the header start
    // and without a newline. It cannot be a header, so settle() makes it a dump.
    if (m_kind == Kind::Unknown) settle();
    if (m_kind == Kind::Dump) {
      m_dump.endBlocks();
      return takeDump(m_dump, command + ": ", state);
    }
    // What the splitter still holds must reach the parser before its finish() is asked for the
    // result.
    m_lines.finish([this](std::string_view line) { return m_parser.take(line); });
    auto parsed = m_parser.finish();
    if (auto* error = std::get_if<SequenceFileError>(&parsed))
      return {DescribeError("standard input", *error) + " (invalid code sequence file)"};
    // These `levels` only serve the rebuilding; the ones the caller sees are set by endStateOf.
    CodeSequence sequence;
    LevelSelections levels;
    RebuildSequence(sequence, levels, std::get<std::vector<SequenceFileLine>>(parsed));
    endStateOf(sequence, state);
    return {};
  }
  bool isSequence() const { return m_kind == Kind::Sequence; }

 private:
  bool take(std::string_view block) {
    if (m_kind == Kind::Unknown) {
      // The first bytes are kept until they show whether the first line
      // starts as a header does.
      m_start.append(block);
      // A newline settles the kind early, since a first line that short is no header. With blocks
      // "------ " and "RVX file: x\n", the first 7 bytes are kept and the 19 then held are enough
      // to choose the sequence parser.
      if (m_start.size() < kHeaderStart.size() && m_start.find('\n') == std::string::npos)
        return true;
      return settle();
    }
    if (m_kind == Kind::Dump) return m_dump.takeBlock(block);
    return m_lines.feed(
        block, [this](std::string_view& bytes) { return m_parser.takeWritten(bytes); },
        [this](std::string_view line) { return m_parser.take(line); });
  }
  // The kind told by the bytes read so far, which go to their reader.
  bool settle() {
    // The kind is set before take() is called again, so that call goes to a reader and does not
    // return here. The kept bytes are already gone from the input and must be handed on whole.
    m_kind = std::string_view(m_start).starts_with(kHeaderStart) ? Kind::Sequence : Kind::Dump;
    const std::string start = std::move(m_start);
    return take(start);
  }

  Kind m_kind;
  std::string m_start;
  RegisterDumpReader m_dump;
  SequenceFileParser m_parser;
  LineSplitter m_lines{std::string::npos};
};

}  // namespace

bool ReadDump(std::istream& in, RegisterDumpReader& reader) {
  if (!ReadBlocks(in, [&reader](std::string_view block) { return reader.takeBlock(block); }))
    return false;
  // Faults in the dump's lines do not make this false; the caller finds them in `reader`.
  reader.endBlocks();
  return true;
}

int PutInputErrors(const InputErrors& errors, std::ostream& err) {
  for (const std::string& error : errors) PutMessage(err, error);
  return 2;
}

std::string DumpErrorExcerpt(const DumpError& error) {
  return Excerpt(DumpErrorText(error), 120);
}

InputErrors LoadSequenceState(const std::string& path, std::istream& in, const std::string& command,
                              RegisterState& state) {
  // With the kind fixed beforehand, input without the header goes to the sequence parser and is
  // not taken for a dump.
  if (path == "-") return StateStream(StateStream::Kind::Sequence).read(in, command, state);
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
  if (!ReadDump(in, reader)) return {command + ": cannot read standard input"};
  return takeDump(reader, command + ": ", state);
}

InputErrors LoadAnyState(const std::string& path, std::istream& in, const std::string& command,
                         RegisterState& state, bool& isSequence) {
  if (path != "-") {
    std::string first;
    // One line is enough, so the callback stops after it. An empty file leaves `first` empty and
    // is read as a dump. The loader chosen below opens the path anew and sees the first line
    // again.
    const auto failure = ReadLines(path, kLongestSequenceFileLine, [&](std::string_view line) {
      first = line;
      return false;
    });
    // `isSequence` is not set on this path, so it means nothing to the caller here.
    if (failure) return {cannotRead(path, *failure)};
    isSequence = first.starts_with(kHeaderStart);
    return isSequence ? LoadSequenceState(path, in, command, state) : readDumpFile(path, state);
  }
  StateStream stream(StateStream::Kind::Unknown);
  InputErrors errors = stream.read(in, command, state);
  // Set even when `errors` is not empty; it is false if the reading failed before the kind was
  // known.
  isSequence = stream.isSequence();
  return errors;
}

}  // namespace rvx
