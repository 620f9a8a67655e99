#include "files/sequence_file.hpp"

#include <array>
#include <bit>
#include <cstring>

#include "files/byte_search.hpp"
#include "files/dos_text.hpp"
#include "files/read_file.hpp"
#include "files/set_writer.hpp"
#include "sequence/recording.hpp"
#include "sequence/replay.hpp"

namespace rvx {
namespace {

constexpr std::string_view kHeaderStart = "------ RVX file: ";
constexpr std::string_view kHeaderEnd = " ------";

// "%03u,%04x\r\n" for register `r` holding `word`, at `at`.
constexpr std::size_t kLineBytes = 10;
char* RegisterLine(char* at, int r, std::uint16_t word) {
  // "%03u," for each register.
  static constexpr auto kIndexes = [] {
    std::array<std::array<char, 4>, kRegisterCount> indexes{};
    for (int i = 0; i < kRegisterCount; ++i)
      indexes[i] = {'0', static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), ','};
    return indexes;
  }();
  std::memcpy(at, kIndexes[static_cast<std::size_t>(r)].data(), 4);
  std::memcpy(at + 4, kLowerHexPairs[word >> 8].data(), 2);
  std::memcpy(at + 6, kLowerHexPairs[word & 0xFF].data(), 2);
  std::memcpy(at + 8, "\r\n", 2);
  return at + kLineBytes;
}
constexpr std::string_view kSetEndLine = "998,ffff\r\n";
constexpr std::string_view kSequenceEndLine = "999,ffff\r\n";
static_assert(kRegisterCount <= 100 && kSetEndLine.size() == kLineBytes);

// For each two bytes, the first in the low byte, kPair and the byte their
// two hexadecimal digits spell, or 0 when they are not two such digits.
// Only the valid pairs are filled in, in few enough steps for any compiler.
constexpr std::uint16_t kPair = 0x100;
constexpr std::array<std::uint16_t, 0x10000> kHexPairValues = [] {
  std::array<std::uint16_t, 0x10000> values{};
  constexpr std::string_view kDigits = "0123456789abcdefABCDEF";
  for (const char high : kDigits) {
    for (const char low : kDigits) {
      values[static_cast<unsigned char>(high) | static_cast<unsigned char>(low) << 8] =
          static_cast<std::uint16_t>(kPair |
                                     kHexDigitValues[static_cast<unsigned char>(high)] << 4 |
                                     kHexDigitValues[static_cast<unsigned char>(low)]);
    }
  }
  return values;
}();

// The register index of two decimal digits' pair value ("12" as kPair and
// 0x12), or 0xFF when they are not decimal digits or no register's.
constexpr std::array<std::uint8_t, 0x200> kRegisterOfDigits = [] {
  std::array<std::uint8_t, 0x200> registers{};
  registers.fill(0xFF);
  for (int r = 0; r < kRegisterCount; ++r)
    registers[kPair | (r / 10) << 4 | r % 10] = static_cast<std::uint8_t>(r);
  return registers;
}();

// The register and set end lines the writer writes, "ddd,hhhh" with a
// register index or 998, read at once from the eight bytes at `line`; false
// for every other line (the sequence end line too, whose place is checked).
// Few words begin a valid line, so the first four bytes are matched whole,
// and the digits are read two at a time.
inline bool ParseWrittenLine(const char* line, SequenceFileLine& parsed) {
  constexpr auto kWord = [](std::string_view text) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) word |= static_cast<std::uint32_t>(text[i]) << 8 * i;
    return word;
  };
  const std::uint32_t head = Load4(line);
  const std::uint32_t digits = Load4(line + 4);
  unsigned number;
  if ((head & 0xFF0000FF) == kWord("0\0\0,")) {
    number = kRegisterOfDigits[kHexPairValues[head >> 8 & 0xFFFF]];
    if (number == 0xFF) return false;
  } else if (head == kWord("998,")) {
    number = kSetEndIndex;
  } else {
    return false;
  }
  const unsigned high = kHexPairValues[digits & 0xFFFF];
  const unsigned low = kHexPairValues[digits >> 16];
  if ((high & low & kPair) == 0) return false;
  parsed = {static_cast<std::uint16_t>(number),
            static_cast<std::uint16_t>(high << 8 | (low & 0xFF))};
  return true;
}

// Why `line` is not a valid `index,value` line, or nullopt with `parsed` filled.
std::optional<std::string> ParseLine(std::string_view line, SequenceFileLine& parsed) {
  if (line.size() == 8 && ParseWrittenLine(line.data(), parsed)) return std::nullopt;
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return "expected a line `index,value`";
  const std::string_view index = line.substr(0, comma);
  const std::string_view value = line.substr(comma + 1);
  if (index.empty() || index.size() > 5) return "expected a register index before the comma";
  std::uint32_t number = 0;
  for (char c : index) {
    if (c < '0' || c > '9') return "expected a register index before the comma";
    number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (number >= kRegisterCount && number != kSetEndIndex && number != kSequenceEndIndex)
    return "register index " + std::string(index) + " is not 0 to 30, 998 or 999";
  if (value.empty() || value.size() > 4) return "expected one to four hexadecimal digits";
  std::uint32_t word = 0;
  for (char c : value) {
    const unsigned digit = HexDigitValue(c);
    if (digit > 0xF) return "expected one to four hexadecimal digits";
    word = word * 16 + static_cast<std::uint32_t>(digit);
  }
  parsed = {static_cast<std::uint16_t>(number), static_cast<std::uint16_t>(word)};
  return std::nullopt;
}

}  // namespace

namespace {

// For each set, the full words of the registers whose values the set changed
// and a set end line; a set that changes nothing is left out.
class SequenceFileWriter final : public SetWriter {
 public:
  SequenceFileWriter(LevelSelections& levels, std::string_view path, TextSink* sink)
      : m_levels(levels), m_path(path), m_out(sink) {}

  void start() override {
    m_out.put(kHeaderStart).put(m_path).put(kHeaderEnd).put('\n');
    m_levels = LevelSelections{};
    m_anyWritten = false;
  }

  // A set is written from its states.
  bool readsOrderedCommands() const override { return false; }

  void set(const WalkedSet& set) override {
    if (set.closed) m_levels = set.applied;
    // Each set is compared with the state after the last one written, which
    // is the state it starts from, or the reset state before any was written
    // (an apply entry puts the command fields back). The set's lines are
    // written in place, and taken only if there are any.
    const RegisterValues& last = m_anyWritten ? set.before : ResetValues();
    const std::uint32_t registers =
        m_anyWritten ? set.registers : (std::uint32_t{1} << kRegisterCount) - 1;
    char* const start = m_out.room((kRegisterCount + 1) * kLineBytes);
    char* end = start;
    for (std::uint32_t rest = registers; rest != 0; rest &= rest - 1) {
      const int r = std::countr_zero(rest);
      if (set.end[r] != last[r]) end = RegisterLine(end, r, set.end[r]);
    }
    if (end == start) return;
    m_anyWritten = true;
    std::memcpy(end, kSetEndLine.data(), kLineBytes);
    m_out.commit(end + kLineBytes);
  }

  void finish() override {
    m_out.putRaw(kSequenceEndLine);
    m_out.put(kBanner).put('\n');
    m_out.flush();
  }

  std::string take() { return m_out.take(); }

 private:
  LevelSelections& m_levels;
  std::string_view m_path;
  DosText m_out;
  bool m_anyWritten = false;
};

}  // namespace

std::string WriteSequenceFile(const CodeSequence& sequence, LevelSelections& levels,
                              std::string_view path) {
  SequenceFileWriter writer(levels, path, nullptr);
  WriteSets(sequence, writer);
  return writer.take();
}

void WriteSequenceFile(const CodeSequence& sequence, LevelSelections& levels, std::string_view path,
                       TextSink& sink) {
  SequenceFileWriter writer(levels, path, &sink);
  WriteSets(sequence, writer);
}

std::unique_ptr<SetWriter> SequenceFileSetWriter(LevelSelections& levels, std::string_view path,
                                                 TextSink& sink) {
  return std::make_unique<SequenceFileWriter>(levels, path, &sink);
}

bool SequenceFileParser::take(std::string_view line) {
  if (m_result) return false;
  ++m_lineNumber;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Most lines: a register line or a set end line, as written.
  SequenceFileLine parsed{};
  if (m_lineNumber > 1 && line.size() == 8 && ParseWrittenLine(line.data(), parsed)) {
    keep(parsed);
    return true;
  }
  return takeOther(line);
}

bool SequenceFileParser::takeWritten(std::string_view& bytes) {
  if (m_result) return false;
  if (m_lineNumber == 0) return true;  // the header comes first
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  SequenceFileLine parsed{};
  int lines = 0;
  const auto takeLines = [&](auto keep) {
    while (end - at >= 10) {
      const std::size_t length = Load2(at + 8) == Load2("\r\n") ? 10 : at[8] == '\n' ? 9 : 0;
      if (length == 0 || !ParseWrittenLine(at, parsed)) break;
      keep(parsed);
      ++lines;
      at += length;
    }
  };
  if (SequenceRebuilder* const rebuilder = m_rebuilder)
    takeLines([rebuilder](const SequenceFileLine& line) { rebuilder->take(line); });
  else
    takeLines([this](const SequenceFileLine& line) { m_lines.push_back(line); });
  if (lines > 0) {
    m_lineNumber += lines;
    m_anyLine = true;
    m_lastIndex = parsed.index;
  }
  bytes.remove_prefix(static_cast<std::size_t>(at - bytes.data()));
  return true;
}

void SequenceFileParser::keep(const SequenceFileLine& parsed) {
  m_anyLine = true;
  m_lastIndex = parsed.index;
  if (m_rebuilder != nullptr)
    m_rebuilder->take(parsed);
  else
    m_lines.push_back(parsed);
}

bool SequenceFileParser::takeOther(std::string_view line) {
  if (m_lineNumber == 1) {
    if (line.size() <= kHeaderStart.size() + kHeaderEnd.size() || !line.starts_with(kHeaderStart) ||
        !line.ends_with(kHeaderEnd)) {
      m_result = SequenceFileError{1, "not a code sequence file header"};
      return false;
    }
    return true;
  }
  SequenceFileLine parsed{};
  if (auto fault = ParseLine(line, parsed)) {
    m_result = SequenceFileError{m_lineNumber, *fault};
    return false;
  }
  if (parsed.index == kSequenceEndIndex) {
    // The writer closes every set it writes, the last one too: register lines
    // left open here come from elsewhere, and no set of theirs can be rebuilt.
    if (m_anyLine && m_lastIndex != kSetEndIndex) {
      m_result = SequenceFileError{m_lineNumber, "expected the set end line 998 before 999"};
      return false;
    }
    m_result = std::move(m_lines);
    return false;
  }
  keep(parsed);
  return true;
}

std::variant<std::vector<SequenceFileLine>, SequenceFileError> SequenceFileParser::finish() {
  if (m_result) return std::move(*m_result);
  if (m_lineNumber == 0) return SequenceFileError{1, "empty file"};
  return SequenceFileError{0, "the file ends before the sequence end line 999"};
}

std::variant<std::vector<SequenceFileLine>, SequenceFileError> ParseSequenceFile(
    std::string_view text) {
  SequenceFileParser parser;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!parser.take(line)) break;
  }
  return parser.finish();
}

SequenceFileRead ReadSequenceFile(const std::string& path) {
  SequenceFileParser parser;
  SequenceFileRead read;
  read.failure = ReadLinesOf(
      path, kLongestSequenceFileLine,
      [&parser](std::string_view& bytes) { return parser.takeWritten(bytes); },
      [&parser](std::string_view line) { return parser.take(line); });
  if (!read.failure) read.parsed = parser.finish();
  return read;
}

SequenceFileRead ReadSequenceFileInto(const std::string& path, CodeSequence& sequence,
                                      LevelSelections& levels, SetWriter* writer) {
  SequenceRebuilder rebuilder(writer);
  SequenceFileParser parser(&rebuilder);
  SequenceFileRead read;
  read.failure = ReadLinesOf(
      path, kLongestSequenceFileLine,
      [&parser](std::string_view& bytes) { return parser.takeWritten(bytes); },
      [&parser](std::string_view line) { return parser.take(line); });
  if (read.failure) return read;
  read.parsed = parser.finish();
  if (std::holds_alternative<std::vector<SequenceFileLine>>(read.parsed))
    rebuilder.finish(sequence, levels);
  return read;
}

// Built aside and exchanged once complete: should memory run out half way,
// the sequence in use stays as it was.
SequenceRebuilder::SequenceRebuilder(SetWriter* writer)
    : m_writer(writer),
      m_writerReadsCommands(writer != nullptr && writer->readsOrderedCommands()),
      m_masks(CommandFieldsMasks()),
      m_old(ResetValues()),
      m_values(m_old) {
  if (m_writer != nullptr) m_writer->start();
}

void SequenceRebuilder::endSet() {
  // The next set is measured from the state the rebuilt sequence holds,
  // which lacks any bits of the file that no rebuilt command wrote. The
  // states are compared and updated a word at a time, and only where lines
  // wrote: the words were just written so, and a whole state loaded at once
  // would have to wait for those writes.
  RegisterValues scratch;
  PendingLevels actions;
  RecordedDifference recorded;
  if (m_writer != nullptr) {
    // The set goes to the writer as it is recorded, closed by its apply
    // entry, and is kept nowhere.
    SetCommand* const commands = m_writerReadsCommands ? m_commands.data() : nullptr;
    recorded = DifferenceCommandsAmong(m_written, m_old, m_values, m_levels, commands, scratch,
                                       &actions);
    if (recorded.count == 0) return;
    LevelSelections applied = m_levels;
    actions.applyTo(applied);
    m_writer->set({std::span<const SetCommand>(commands, commands != nullptr ? recorded.count : 0),
                   true, m_old, *recorded.end, m_levels, applied, recorded.registers, true});
    m_levels = applied;
  } else {
    recorded = RecordDifferencesAmong(m_sequence, m_written, m_old, m_values, m_levels, scratch,
                                      &actions);
    if (recorded.count == 0) return;
    m_sequence.AppendApply();
    actions.applyTo(m_levels);
  }
  // The apply entry puts the command fields back; the other words are the
  // same in both states already.
  for (std::uint32_t rest = m_written; rest != 0; rest &= rest - 1) {
    const int r = std::countr_zero(rest);
    m_old[r] = m_values[r] = m_masks.reset(r, (*recorded.end)[r]);
  }
  m_written = 0;
}

void SequenceRebuilder::finish(CodeSequence& target, LevelSelections& levels) {
  if (m_writer != nullptr) {
    // What a walk of the whole sequence ends with: the commands after the
    // last apply entry, of which a rebuilt sequence has none.
    m_writer->set({{}, false, m_old, m_old, m_levels, m_levels, 0, true});
    m_writer->finish();
  }
  target.swapEntries(m_sequence);
  levels = m_levels;
}

void RebuildSequence(CodeSequence& target, LevelSelections& levelsAtEnd,
                     const std::vector<SequenceFileLine>& lines) {
  SequenceRebuilder rebuilder;
  for (const SequenceFileLine& line : lines) rebuilder.take(line);
  rebuilder.finish(target, levelsAtEnd);
}

std::optional<SequenceFileError> LoadSequenceText(std::string_view text, CodeSequence& sequence,
                                                  LevelSelections& levels) {
  auto parsed = ParseSequenceFile(text);
  if (auto* error = std::get_if<SequenceFileError>(&parsed)) return std::move(*error);
  RebuildSequence(sequence, levels, std::get<std::vector<SequenceFileLine>>(parsed));
  return std::nullopt;
}

std::string DescribeError(std::string_view fileName, const SequenceFileError& error) {
  std::string text(fileName);
  text += ": ";
  if (error.line > 0) text += "line " + std::to_string(error.line) + ": ";
  text += error.message;
  return text;
}

}  // namespace rvx
