// The code sequence file loader, on any bytes. Checked against the rules of
// the format (a reference reader below, written plainly from them), read the
// way "Open" reads a file (line by line, a line too long refused), and, for a
// valid file, saved and loaded again: the second save writes the bytes of the
// first. The listing and every generator run on the loaded sequence.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/model.hpp"
#include "files/generators.hpp"
#include "files/read_file.hpp"
#include "files/sequence_file.hpp"
#include "fuzz_checks.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/listing.hpp"

namespace {

using namespace rvx;
using fuzz::Check;

// What a reader makes of a file: its lines and the name in its header, or
// the number of the line it refuses (0 when the file ends too early).
struct Reading {
  std::vector<SequenceFileLine> lines;
  std::string name;
  std::optional<int> faultyLine;
};

bool AllOf(std::string_view text, bool (*isDigit)(char)) {
  if (text.empty()) return false;
  for (char c : text)
    if (!isDigit(c)) return false;
  return true;
}

bool IsDecimal(char c) {
  return c >= '0' && c <= '9';
}
bool IsHex(char c) {
  return IsDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The format's rules: lines end with "\n", a "\r" before it is dropped. The
// first line is "------ RVX file: NAME ------" with a name of at least one
// byte. Then lines "INDEX,VALUE" up to the one of index 999: INDEX one to
// five decimal digits naming 0 to 30, 998 (a set's end) or 999, VALUE one to
// four hexadecimal digits. Register lines are closed by a 998 line before the
// 999 line. Nothing after the 999 line is read.
Reading ReferenceRead(std::string_view text) {
  constexpr std::string_view kStart = "------ RVX file: ";
  constexpr std::string_view kEnd = " ------";
  Reading reading;
  int number = 0;
  bool open = false;  // register lines since the last set end
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (number == 1) {
      if (line.size() < kStart.size() + 1 + kEnd.size() || !line.starts_with(kStart) ||
          !line.ends_with(kEnd)) {
        reading.faultyLine = 1;
        return reading;
      }
      reading.name = line.substr(kStart.size(), line.size() - kStart.size() - kEnd.size());
      continue;
    }
    const std::size_t comma = line.find(',');
    const std::string_view index = line.substr(0, comma);
    const std::string_view value =
        comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    if (comma == std::string_view::npos || index.size() > 5 || !AllOf(index, IsDecimal) ||
        value.size() > 4 || !AllOf(value, IsHex)) {
      reading.faultyLine = number;
      return reading;
    }
    const unsigned long i = std::stoul(std::string(index));
    const auto word = static_cast<std::uint16_t>(std::stoul(std::string(value), nullptr, 16));
    if (i == kSequenceEndIndex) {
      if (open) reading.faultyLine = number;
      return reading;
    }
    if (i >= kRegisterCount && i != kSetEndIndex) {
      reading.faultyLine = number;
      return reading;
    }
    open = i != kSetEndIndex;
    reading.lines.push_back({static_cast<std::uint16_t>(i), word});
  }
  reading.faultyLine = number == 0 ? 1 : 0;
  return reading;
}

// What "Open" reads of the same bytes in a file, split into lines as the
// file reader splits them.
std::variant<std::vector<SequenceFileLine>, SequenceFileError> ReadAsAFileIs(
    std::string_view text) {
  SequenceFileParser parser;
  LineSplitter splitter(kLongestSequenceFileLine);
  const auto take = [&parser](std::string_view line) { return parser.take(line); };
  splitter.feed(text, take);
  splitter.finish(take);
  return parser.finish();
}

std::optional<int> FaultyLine(
    const std::variant<std::vector<SequenceFileLine>, SequenceFileError>& parsed) {
  if (const auto* error = std::get_if<SequenceFileError>(&parsed)) return error->line;
  return std::nullopt;
}

// A generated text as every file is written: DOS line ends only, no other
// control byte, the banner on its last line.
void CheckGenerated(std::string_view text, std::string_view what) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      Check(i + 1 < text.size() && text[i + 1] == '\n', what, "a CR without LF");
      ++i;
      continue;
    }
    Check(c >= 0x20 && c < 0x7F, what, "a byte that is not printable ASCII or a line end");
  }
  Check(text.ends_with("\r\n"), what, "does not end with a line end");
  const std::size_t lastLine = text.rfind("\r\n", text.size() - 3);
  Check(text.find(kBanner, lastLine == std::string_view::npos ? 0 : lastLine) != std::string::npos,
        what, "the last line is not the banner's");
}

class StringSink final : public TextSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

// What a batch generate writes for a valid file, each set as it is read:
// the bytes of the whole loaded sequence written, in every format.
void CheckWrittenAsRead(const std::string& path, const std::string& saved,
                        const CFiles (&cFiles)[2][2], const std::string& table) {
  const Stamp stamp{"03/07/91", "14:05:09.33"};
  const IncludeFile include{"FUZZ.H", stamp};
  const auto streamed = [&](const auto& make) {
    StringSink c;
    StringSink h;
    LevelSelections levels;
    const std::unique_ptr<SetWriter> writer = make(levels, c, h);
    CodeSequence rest;
    LevelSelections readLevels;
    const SequenceFileRead read = ReadSequenceFileInto(path, rest, readLevels, writer.get());
    Check(!read.failure && std::holds_alternative<std::vector<SequenceFileLine>>(read.parsed),
          "a valid file read set by set is refused");
    Check(rest.CountEntries() == 1, "the sets written as read were kept");
    return CFiles{c.text, h.text};
  };
  Check(streamed([](LevelSelections& levels, StringSink& c, StringSink&) {
          return SequenceFileSetWriter(levels, "FUZZ.RVX", c);
        }).c == saved,
        "the sequence file written as read differs");
  Check(streamed([&](LevelSelections& levels, StringSink& c, StringSink&) {
          return AsmTableSetWriter(levels, "FUZZ.ASM", stamp, c);
        }).c == table,
        "the assembler table written as read differs");
  for (const CStyle style : {CStyle::Out, CStyle::Modify}) {
    for (const bool withInclude : {false, true}) {
      const CFiles files = streamed([&](LevelSelections& levels, StringSink& c, StringSink& h) {
        return CSequenceSetWriter(levels, style, "FUZZ.C", stamp,
                                  withInclude ? std::optional(include) : std::nullopt, c,
                                  withInclude ? &h : nullptr);
      });
      const CFiles& whole = cFiles[style == CStyle::Modify][withInclude];
      Check(files.c == whole.c && files.include == whole.include,
            "the C files written as read differ");
    }
  }
}

// `readAsAFile`: whether reading the file accepts it (a line longer than the
// file reader takes is refused there, though the format allows it).
void RunGenerators(const CodeSequence& sequence, const std::string& path, bool readAsAFile) {
  const Stamp stamp{"03/07/91", "14:05:09.33"};
  const IncludeFile include{"FUZZ.H", stamp};
  CFiles cFiles[2][2];
  for (const CStyle style : {CStyle::Out, CStyle::Modify}) {
    for (const bool withInclude : {false, true}) {
      LevelSelections levels;
      CFiles& files = cFiles[style == CStyle::Modify][withInclude];
      files = GenerateCSequence(sequence, levels, style, "FUZZ.C", stamp,
                                withInclude ? std::optional(include) : std::nullopt);
      CheckGenerated(files.c, "C file");
      if (withInclude) CheckGenerated(files.include, "include file");
    }
  }
  LevelSelections levels;
  const std::string table = GenerateAsmTable(sequence, levels, "FUZZ.ASM", stamp);
  CheckGenerated(table, "assembler table");
  LevelSelections saveLevels;
  if (readAsAFile)
    CheckWrittenAsRead(path, WriteSequenceFile(sequence, saveLevels, "FUZZ.RVX"), cFiles, table);
  // The reset values' OUT statements name the fields the level selections at
  // the end of the sequence make accessible.
  CheckGenerated(GenerateCReset(levels, "FUZZ.C", stamp), "C reset values");

  LevelSelections listingLevels;
  const SequenceListing listing(sequence, listingLevels);
  Check(listing.rowCount() == sequence.CountEntries(), "one listing row per entry");
  for (std::size_t row = 1; row <= listing.rowCount(); ++row)
    Check(fuzz::IsPlainText(listing.rowLine(row)) &&
              listing.rowLine(row).find('\n') == std::string::npos,
          "listing row", listing.rowLine(row));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const Reading expected = ReferenceRead(text);
  const auto parsed = ParseSequenceFile(text);
  Check(FaultyLine(parsed) == expected.faultyLine, "the parser and the rules disagree", text);
  if (const auto* lines = std::get_if<std::vector<SequenceFileLine>>(&parsed))
    Check(*lines == expected.lines, "the lines read differ from the rules'", text);

  const std::string path = fuzz::InputFile(text);
  const SequenceFileRead read = ReadSequenceFile(path);
  Check(!read.failure, "a regular file could not be read");
  const auto asAFile = ReadAsAFileIs(text);
  Check(FaultyLine(read.parsed) == FaultyLine(asAFile), "reading the file differs from the text",
        text);
  if (const auto* lines = std::get_if<std::vector<SequenceFileLine>>(&read.parsed))
    Check(*lines == std::get<std::vector<SequenceFileLine>>(asAFile),
          "the file's lines differ from the text's");

  if (expected.faultyLine) {
    // A refused file leaves the sequence as it was.
    CodeSequence sequence;
    LevelSelections levels{2, 3};
    Check(LoadSequenceText(text, sequence, levels).has_value(), "a faulty file was loaded");
    Check(sequence.CountEntries() == 1 && levels == LevelSelections{2, 3},
          "a refused file changed the sequence");
    return 0;
  }

  CodeSequence sequence;
  LevelSelections levels;
  RebuildSequence(sequence, levels, expected.lines);
  LevelSelections saveLevels;
  const std::string saved = WriteSequenceFile(sequence, saveLevels, expected.name);
  Check(saveLevels == levels, "saving ends at the level selections loading ended at");

  CodeSequence reloaded;
  LevelSelections reloadLevels;
  const auto error = LoadSequenceText(saved, reloaded, reloadLevels);
  Check(!error, "a saved file cannot be loaded", saved);
  Check(reloaded.CountEntries() == sequence.CountEntries(), "reloading changes the sets", saved);
  LevelSelections againLevels;
  const std::string savedAgain = WriteSequenceFile(reloaded, againLevels, expected.name);
  Check(savedAgain == saved, "saving the reloaded sequence writes other bytes",
        saved + "\n---- then ----\n" + savedAgain);

  RunGenerators(sequence, path, std::holds_alternative<std::vector<SequenceFileLine>>(read.parsed));
  return 0;
}
