// The code sequence file (.RVX): for each command set the full values of the
// registers the set changed, then "998,ffff"; "999,ffff" ends the sequence.
// Loading rebuilds the sets by difference recording, so a set's commands come
// back in register and field order, one per changed writable accessible field.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/model.hpp"
#include "files/dos_text.hpp"
#include "files/read_file.hpp"
#include "files/set_writer.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

inline constexpr std::uint16_t kSetEndIndex = 998;
inline constexpr std::uint16_t kSequenceEndIndex = 999;

// The file's text for `sequence`, with `path` in its header. Replays the
// sequence (the level selections end at the end of the sequence).
std::string WriteSequenceFile(const CodeSequence& sequence, LevelSelections& levels,
                              std::string_view path);
void WriteSequenceFile(const CodeSequence& sequence, LevelSelections& levels, std::string_view path,
                       TextSink& sink);
// The writer of both, into `sink`, for sets handed over one at a time.
std::unique_ptr<SetWriter> SequenceFileSetWriter(LevelSelections& levels, std::string_view path,
                                                 TextSink& sink);

// One `index,value` line of a file, up to the sequence end line.
struct SequenceFileLine {
  std::uint16_t index;  // register index, or kSetEndIndex
  std::uint16_t value;
  bool operator==(const SequenceFileLine&) const = default;
};

struct SequenceFileError {
  int line;  // 1-based line of the fault; 0 when the file ends too early
  std::string message;
};

// Checks a file line by line (CR LF or LF line ends): the header the writer
// writes, then lines `index,value` (index 0-30, 998 or 999, value of one to
// four hexadecimal digits) up to the 999 line, with a 998 line after the
// last register line; what follows the 999 line is ignored.
class SequenceRebuilder;
class SequenceFileParser {
 public:
  SequenceFileParser() = default;
  // Hands each line to `rebuilder` as it is read instead of keeping it; a
  // valid file's lines then come back empty from finish().
  explicit SequenceFileParser(SequenceRebuilder* rebuilder) : m_rebuilder(rebuilder) {}
  // Takes the next line without its "\n"; false once the sequence end line
  // was read or the line was refused, when no more lines are wanted.
  bool take(std::string_view line);
  // Takes the lines at the front of `bytes` that are as the writer writes
  // them ("ddd,hhhh" and a line end) and register or set end lines, up to
  // the first other one, and removes them from `bytes`; what take() would
  // do with each, only faster. False once no more lines are wanted.
  bool takeWritten(std::string_view& bytes);
  // The lines up to the sequence end line, or the first fault.
  std::variant<std::vector<SequenceFileLine>, SequenceFileError> finish();

 private:
  bool takeOther(std::string_view line);
  void keep(const SequenceFileLine& parsed);

  int m_lineNumber = 0;
  std::uint16_t m_lastIndex = kSetEndIndex;  // of the latest line kept
  bool m_anyLine = false;
  SequenceRebuilder* m_rebuilder = nullptr;
  std::vector<SequenceFileLine> m_lines;
  std::optional<std::variant<std::vector<SequenceFileLine>, SequenceFileError>> m_result;
};

// The longest line a valid file holds: the header with a long path.
inline constexpr std::size_t kLongestSequenceFileLine = 8192;

// The whole text checked at once.
std::variant<std::vector<SequenceFileLine>, SequenceFileError> ParseSequenceFile(
    std::string_view text);

// The file `path` read and checked line by line; reading stops at the
// first fault. `parsed` is meaningful only without `failure`.
struct SequenceFileRead {
  std::optional<ReadFailure> failure;  // the file could not be opened or read
  std::variant<std::vector<SequenceFileLine>, SequenceFileError> parsed;
};
SequenceFileRead ReadSequenceFile(const std::string& path);

// Rebuilds a sequence aside from checked lines taken one at a time, so that
// the lines need not be kept; finish() puts it in place. Given a writer, the
// rebuilder hands it each set as soon as the set is complete, keeping none:
// the sequence then never grows, and finish() leaves the target empty.
class SequenceRebuilder {
 public:
  explicit SequenceRebuilder(SetWriter* writer = nullptr);
  void take(const SequenceFileLine& line) {
    if (line.index != kSetEndIndex) {
      m_values[line.index] = line.value;
      m_written |= std::uint32_t{1} << line.index;
    } else {
      endSet();
    }
  }
  // Exchanges the rebuilt entries with `target`'s and sets `levels` to the
  // level selections at their end; with a writer, ends its text.
  void finish(CodeSequence& target, LevelSelections& levels);

 private:
  void endSet();

  SetWriter* m_writer;
  bool m_writerReadsCommands;  // the sets handed to it are made with their commands
  std::array<SetCommand, kFieldCount> m_commands;  // of the set being written
  CodeSequence m_sequence;
  LevelSelections m_levels;
  const CommandFieldMasks& m_masks;  // what an apply entry puts back
  // The state the set being read starts from, and the words its lines give.
  RegisterValues m_old;
  RegisterValues m_values;
  // Bit r for each register in which the two may differ: those written by a
  // line since they were last the same. (The reset state they start from
  // holds every command field's NullCommand already.)
  std::uint32_t m_written = 0;
};

// ReadSequenceFile and RebuildSequence in one pass, keeping no lines: the
// sequence is rebuilt aside as the file is read and replaces `sequence` and
// `levels` only when the whole file was read and valid (std::bad_alloc
// leaves them as they were too). `parsed` holds no lines.
//
// With a writer, each set goes to the writer as soon as it is rebuilt (see
// SequenceRebuilder), and `sequence` is left empty. The writer's text is
// whole only when the file was valid: a fault is found only where it is, so
// the sets before it have been written by then.
SequenceFileRead ReadSequenceFileInto(const std::string& path, CodeSequence& sequence,
                                      LevelSelections& levels, SetWriter* writer = nullptr);

// Clears the sequence and rebuilds it from checked lines. The level
// selections start from their reset state, as a replay of the rebuilt
// sequence would, and end at the end of it. Current ends at the tail. When
// memory runs out (std::bad_alloc) the sequence and the level selections are
// left as they were.
void RebuildSequence(CodeSequence& sequence, LevelSelections& levels,
                     const std::vector<SequenceFileLine>& lines);

// "Open" without the dialogue: checks the whole text first and rebuilds the
// sequence only when it is valid; on an error the sequence and the level
// selections are left as they were.
std::optional<SequenceFileError> LoadSequenceText(std::string_view text, CodeSequence& sequence,
                                                  LevelSelections& levels);

// "filename: line 3: message" style text of an error, without the program name.
std::string DescribeError(std::string_view fileName, const SequenceFileError& error);

}  // namespace rvx
