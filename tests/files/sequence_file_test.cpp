#include "files/sequence_file.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <span>

#include "demo_texts.hpp"
#include "sequence/recording.hpp"
#include "sequence/replay.hpp"
#include "sequence/sequence_test_support.hpp"

namespace rvx {
namespace {

using testing::Code;
using testing::Commands;
using testing::Dos;
using testing::FieldNamed;
using testing::Shape;

const std::string kTrailer = std::string(70, '-') + "\r\n";

void BuildDemo(CodeSequence& sequence) {
  const Field& txc = FieldNamed("TxC_PinControl");
  const Field& rxc = FieldNamed("RxC_PinControl");
  const Field& txMode = FieldNamed("TxMode");
  const Field& rxMode = FieldNamed("RxMode");
  sequence.AppendCommand(txc, Code(txc, "BRG0_Output"));
  sequence.AppendCommand(rxc, Code(rxc, "BRG0_Output"));
  sequence.AppendCommand(FieldNamed("TimeConst0"), 0x1A);
  sequence.AppendApply();
  sequence.AppendCommand(txMode, Code(txMode, "HDLC"));
  sequence.AppendCommand(rxMode, Code(rxMode, "HDLC"));
  sequence.AppendApply();
}

// The state at the end of every set (before its apply entry), and what
// replay leaves the level selections at.
struct SetEnds {
  std::vector<RegisterValues> values;
  std::vector<LevelSelections> levels;
};
SetEnds StatesAtSetEnds(const CodeSequence& sequence) {
  SetEnds ends;
  LevelSelections levels;
  RegisterValues values{};
  Replay replay(sequence, levels);
  while (const SequenceEntry* entry = replay.ReplayEntry(values)) {
    if (entry->isCommand() && entry->next() != nullptr &&
        entry->next()->kind == EntryKind::APPLY_COMMANDS) {
      ends.values.push_back(values);
      ends.levels.push_back(levels);
    }
  }
  return ends;
}

TEST(SequenceFile, ReproducesTheDemoFile) {
  CodeSequence sequence;
  BuildDemo(sequence);
  LevelSelections levels;
  EXPECT_EQ(WriteSequenceFile(sequence, levels, "DEMO.RVX"), Dos(testing::kDemoRvx));
}

TEST(SequenceFile, HeadOnlySequenceWritesHeaderEndAndTrailerAndLoadsBack) {
  CodeSequence sequence;
  LevelSelections levels;
  const std::string text = WriteSequenceFile(sequence, levels, "E.RVX");
  EXPECT_EQ(text, "------ RVX file: E.RVX ------\r\n999,ffff\r\n" + kTrailer);
  CodeSequence loaded;
  loaded.AppendCommand(FieldNamed("TxMode"), 6);
  EXPECT_FALSE(LoadSequenceText(text, loaded, levels).has_value());
  EXPECT_EQ(Shape(loaded), "R");
}

TEST(SequenceFile, OneFieldOfCmrWritesTheWholeRegister) {
  CodeSequence sequence;
  sequence.AppendCommand(FieldNamed("RxMode"), 6);
  sequence.AppendApply();
  LevelSelections levels;
  const std::string text = WriteSequenceFile(sequence, levels, "C.RVX");
  EXPECT_EQ(text,
            "------ RVX file: C.RVX ------\r\n001,0006\r\n998,ffff\r\n999,ffff\r\n" + kTrailer);
}

TEST(SequenceFile, ACommandFieldIsSavedCommandedAndLoadedAsACommand) {
  const Field& rxCommand = FieldNamed("RxCommand");
  const Field& intLevel = FieldNamed("RxFIFO_IntLevel");
  CodeSequence sequence;
  sequence.AppendCommand(rxCommand, Code(rxCommand, "SelectIntLevel"));
  sequence.AppendApply();
  sequence.AppendCommand(intLevel, 15);
  sequence.AppendApply();
  LevelSelections levels;
  const std::string text = WriteSequenceFile(sequence, levels, "L.RVX");
  EXPECT_EQ(text,
            "------ RVX file: L.RVX ------\r\n016,6100\r\n998,ffff\r\n017,0f00\r\n998,ffff\r\n"
            "999,ffff\r\n" +
                kTrailer);
  CodeSequence loaded;
  EXPECT_FALSE(LoadSequenceText(text, loaded, levels).has_value());
  EXPECT_EQ(Commands(loaded), (std::vector<std::string>{"RxCommand=6", "RxFIFO_IntLevel=15"}));
  EXPECT_EQ(Shape(loaded), "RCACA");
  EXPECT_EQ(&loaded.current(), &loaded.tail());
  EXPECT_EQ(levels.rx, 2);
}

// A last set without its apply entry (its apply entry deleted, or commands
// not yet applied) is written closed like any other, so every register line
// of a written file stands before a set end line.
TEST(SequenceFile, ALastSetWithoutItsApplyEntryIsWrittenClosed) {
  CodeSequence sequence;
  sequence.AppendCommand(FieldNamed("RxMode"), 6);
  sequence.AppendApply();
  sequence.AppendCommand(FieldNamed("TxMode"), 6);
  const SequenceEntry& apply = sequence.AppendApply();
  sequence.setCurrent(apply);
  ASSERT_EQ(sequence.DeleteCurrentEntry(), SequenceOutcome::Done);
  ASSERT_EQ(Shape(sequence), "RCAC");
  LevelSelections levels;
  const std::string text = WriteSequenceFile(sequence, levels, "U.RVX");
  EXPECT_EQ(text,
            "------ RVX file: U.RVX ------\r\n001,0006\r\n998,ffff\r\n001,0606\r\n998,ffff\r\n"
            "999,ffff\r\n" +
                kTrailer);
  CodeSequence loaded;
  EXPECT_FALSE(LoadSequenceText(text, loaded, levels).has_value());
  EXPECT_EQ(Shape(loaded), "RCACA");
}

TEST(SequenceFile, ReaderAcceptsLfLineEndsAndIgnoresWhatFollowsTheEnd) {
  CodeSequence loaded;
  LevelSelections levels;
  std::string text(testing::kDemoRvx);
  text += "anything at all\n";
  EXPECT_FALSE(LoadSequenceText(text, loaded, levels).has_value());
  EXPECT_EQ(Shape(loaded), "RCCCACCA");
  LevelSelections again;
  EXPECT_EQ(WriteSequenceFile(loaded, again, "DEMO.RVX"), Dos(testing::kDemoRvx));
}

TEST(SequenceFile, RoundTripKeepsTheValuesAtEverySetEnd) {
  const Field& txMode = FieldNamed("TxMode");
  const Field& rxMode = FieldNamed("RxMode");
  const Field& rxCommand = FieldNamed("RxCommand");
  const Field& txCommand = FieldNamed("TxCommand");
  CodeSequence sequence;
  sequence.AppendCommand(txMode, Code(txMode, "HDLC"));
  sequence.AppendCommand(FieldNamed("TimeConst0"), 0x1234);
  sequence.AppendApply();
  sequence.AppendCommand(rxCommand, Code(rxCommand, "SelectReqLevel"));
  sequence.AppendCommand(txCommand, Code(txCommand, "SelectIntLevel"));
  sequence.AppendApply();
  sequence.AppendCommand(FieldNamed("RxFIFO_DMA_Level"), 31);
  sequence.AppendCommand(FieldNamed("TxFIFO_IntLevel"), 7);
  sequence.AppendCommand(rxMode, Code(rxMode, "HDLC"));
  sequence.AppendCommand(txMode, Code(txMode, "Asynchronous"));
  sequence.AppendApply();
  sequence.AppendApply();  // an empty set: not kept
  sequence.AppendCommand(txMode, Code(txMode, "HDLC"));
  sequence.AppendApply();

  LevelSelections levels;
  const std::string text = WriteSequenceFile(sequence, levels, "R.RVX");
  CodeSequence loaded;
  ASSERT_FALSE(LoadSequenceText(text, loaded, levels).has_value());

  const SetEnds original = StatesAtSetEnds(sequence);
  const SetEnds rebuilt = StatesAtSetEnds(loaded);
  ASSERT_EQ(original.values.size(), rebuilt.values.size());
  for (std::size_t set = 0; set < original.values.size(); ++set) {
    EXPECT_EQ(original.levels[set], rebuilt.levels[set]);
    for (const Field& field : AllFields()) {
      // The file keeps the bits of read-only and inaccessible fields, but no
      // command is rebuilt for them.
      if (field.access == Access::RO ||
          !IsAccessible(field, original.values[set], original.levels[set]))
        continue;
      EXPECT_EQ(ExtractField(field, original.values[set][field.registerIndex]),
                ExtractField(field, rebuilt.values[set][field.registerIndex]))
          << "set " << set << " field " << field.name;
    }
  }
  // Saved once more, loaded, saved again: identical files.
  const std::string second = WriteSequenceFile(loaded, levels, "R.RVX");
  CodeSequence reloaded;
  ASSERT_FALSE(LoadSequenceText(second, reloaded, levels).has_value());
  EXPECT_EQ(WriteSequenceFile(reloaded, levels, "R.RVX"), second);
}

// The file's text of a sequence of sets, each given as its register lines.
std::string FileOf(const std::vector<std::vector<std::pair<int, int>>>& sets) {
  std::string text = "------ RVX file: P.RVX ------\r\n";
  char line[16];
  for (const auto& set : sets) {
    for (auto [index, value] : set) {
      std::snprintf(line, sizeof line, "%03d,%04x\r\n", index, value);
      text += line;
    }
    text += "998,ffff\r\n";
  }
  return text + "999,ffff\r\n" + kTrailer;
}

// Loads `text` and saves the rebuilt sequence again.
std::string LoadAndSave(const std::string& text) {
  CodeSequence loaded;
  LevelSelections levels;
  const auto error = LoadSequenceText(text, loaded, levels);
  EXPECT_FALSE(error.has_value()) << (error ? error->message : "");
  return WriteSequenceFile(loaded, levels, "P.RVX");
}

// VIS_Level's rule reads VectIncludeStat, which is not accessible once
// IntVectControl is Disabled: the bit that makes VIS_Level accessible is one
// that no recorded command writes. Such a field is not recorded either, so the
// state after the set, the saved file and the reloaded file agree.
TEST(SequenceFile, BitsNoRebuiltCommandWritesDoNotCarryOver) {
  struct Case {
    std::vector<std::vector<std::pair<int, int>>> sets;
    std::vector<std::vector<std::pair<int, int>>> saved;
  };
  const Case cases[] = {
      {{{{10, 0x3E00}}}, {{{10, 0x2000}}}},
      // The second set is measured from what the first rebuilt, 0x2000, not
      // from the file's 0x3000, and so it commands VectIncludeStat again.
      {{{{10, 0x3000}}, {{10, 0x1800}}}, {{{10, 0x2000}}, {{10, 0x1800}}}},
  };
  for (const Case& c : cases) {
    const std::string saved = LoadAndSave(FileOf(c.sets));
    EXPECT_EQ(saved, FileOf(c.saved));
    EXPECT_EQ(LoadAndSave(saved), saved);
  }

  // Recorded from the editor's state: only IntVectControl is commanded.
  const RegisterValues before = ResetValues();
  RegisterValues after = before;
  after[10] = 0x3E00;
  CodeSequence sequence;
  RegisterValues produced{};
  ASSERT_TRUE(RecordDifferences(sequence, before, after, LevelSelections{}, &produced));
  EXPECT_EQ(Commands(sequence), (std::vector<std::string>{"IntVectControl=1"}));
  EXPECT_EQ(produced[10], 0x2000);
}

// For random files, loading and saving reaches its fixed point at once:
// load-save-load-save gives the same file twice, and the rebuilt sequences
// hold the same commands.
TEST(SequenceFile, LoadSaveReachesItsFixedPointAtOnce) {
  std::mt19937 random(20261220);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<std::vector<std::pair<int, int>>> sets(1 + random() % 6);
    for (auto& set : sets) {
      const bool all = random() % 4 == 0;
      for (int r = 0; r < kRegisterCount; ++r)
        if (all || random() % 6 == 0) set.emplace_back(r, static_cast<int>(random() & 0xFFFF));
    }
    const std::string first = LoadAndSave(FileOf(sets));
    CodeSequence once;
    CodeSequence twice;
    LevelSelections levels;
    ASSERT_FALSE(LoadSequenceText(first, once, levels).has_value());
    const std::string second = WriteSequenceFile(once, levels, "P.RVX");
    ASSERT_EQ(second, first) << "trial " << trial << "\n" << FileOf(sets);
    ASSERT_FALSE(LoadSequenceText(second, twice, levels).has_value());
    ASSERT_EQ(Commands(twice), Commands(once)) << "trial " << trial;
  }
  // The same for sequences of random commands, as the editors append them
  // (live recording records whatever is typed, accessible or not).
  const std::span<const Field> fields = AllFields();
  for (int trial = 0; trial < 300; ++trial) {
    CodeSequence edited;
    for (int set = 1 + static_cast<int>(random() % 5); set > 0; --set) {
      for (int n = 1 + static_cast<int>(random() % 8); n > 0; --n) {
        const Field& field = fields[random() % fields.size()];
        edited.AppendCommand(field,
                             static_cast<std::uint16_t>(random() & ((1u << field.width) - 1)));
      }
      edited.AppendApply();
    }
    LevelSelections levels;
    const std::string saved = WriteSequenceFile(edited, levels, "P.RVX");
    const std::string first = LoadAndSave(saved);
    ASSERT_EQ(LoadAndSave(first), first) << "trial " << trial << "\n" << saved;
  }
}

// Rebuilding compares and updates the states only in the registers the
// file's lines wrote. It must record what the whole states give: each set's
// lines put on the state the rebuilt sequence holds, the difference recorded
// from that state, and after a recorded set the command fields put back in
// every register. A set that records nothing leaves its words to the next.
TEST(SequenceFile, RebuildingRecordsWhatTheWholeStatesGive) {
  // Rebuilding starts from the reset state as from one after an apply entry.
  RegisterValues reset = ResetValues();
  ResetCommandFields(reset);
  ASSERT_EQ(reset, ResetValues());
  std::mt19937 random(20261221);
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<std::vector<std::pair<int, int>>> sets(1 + random() % 8);
    for (auto& set : sets) {
      // Few registers a set, often one, so that some sets record nothing.
      for (int n = static_cast<int>(random() % 4); n >= 0; --n) {
        const int r = static_cast<int>(random() % kRegisterCount);
        unsigned word = random() & 0xFFFF;
        if (random() % 3 == 0) word &= 0x00FF;
        set.emplace_back(r, static_cast<int>(word));
      }
    }
    CodeSequence expected;
    LevelSelections expectedLevels;
    RegisterValues old = ResetValues();
    RegisterValues values = old;
    for (const auto& set : sets) {
      for (auto [r, word] : set) values[r] = static_cast<std::uint16_t>(word);
      RegisterValues produced;
      PendingLevels actions;
      if (!RecordDifferences(expected, old, values, expectedLevels, &produced, &actions)) continue;
      expected.AppendApply();
      actions.applyTo(expectedLevels);
      ResetCommandFields(produced);
      old = values = produced;
    }
    CodeSequence loaded;
    LevelSelections levels;
    ASSERT_FALSE(LoadSequenceText(FileOf(sets), loaded, levels).has_value());
    ASSERT_EQ(Commands(loaded), Commands(expected)) << "trial " << trial << "\n" << FileOf(sets);
    ASSERT_EQ(Shape(loaded), Shape(expected)) << "trial " << trial;
    ASSERT_EQ(levels, expectedLevels) << "trial " << trial;
  }
}

TEST(SequenceFile, LoadingStartsFromTheResetLevelSelections) {
  const Field& rxCommand = FieldNamed("RxCommand");
  CodeSequence sequence;
  sequence.AppendCommand(FieldNamed("RxFIFO_IntLevel"), 9);  // not accessible at level 1
  sequence.AppendCommand(rxCommand, Code(rxCommand, "SelectIntLevel"));
  sequence.AppendApply();
  LevelSelections levels{2, 1};  // left over from another replay
  CodeSequence loaded;
  ASSERT_FALSE(LoadSequenceText("------ RVX file: X.RVX ------\n017,0900\n998,ffff\n999,ffff\n",
                                loaded, levels)
                   .has_value());
  EXPECT_EQ(Shape(loaded), "R") << "RxFIFO_IntLevel does not apply after a reset";
}

struct MalformedCase {
  std::string text;
  int line;
};
std::vector<MalformedCase> MalformedCases() {
  const std::string header = "------ RVX file: M.RVX ------\r\n";
  return {
      {"", 1},
      {"RVX file: M.RVX\r\n999,ffff\r\n", 1},
      {"------ RVX file:  ------\r\n999,ffff\r\n", 1},
      {header + "001,0606\r\n998,ffff\r\n", 0},  // no sequence end line
      {header, 0},
      {header + "031,0001\r\n999,ffff\r\n", 2},
      {header + "997,ffff\r\n999,ffff\r\n", 2},
      {header + "001,10000\r\n999,ffff\r\n", 2},
      {header + "001,\r\n999,ffff\r\n", 2},
      {header + ",0606\r\n999,ffff\r\n", 2},
      {header + "001 0606\r\n999,ffff\r\n", 2},
      {header + "001,06g6\r\n999,ffff\r\n", 2},
      {header + "-01,0606\r\n999,ffff\r\n", 2},
      {header + "001,0606\r\n\r\n999,ffff\r\n", 3},
      {header + "001,0606 \r\n999,ffff\r\n", 2},
      {header + "99999999999,0606\r\n999,ffff\r\n", 2},
      // Register lines the writer never leaves without a set end line.
      {header + "001,0606\r\n999,ffff\r\n", 3},
      {header + "001,0006\r\n998,ffff\r\n009,0024\r\n021,001a\r\n999,ffff\r\n", 6},
  };
}

TEST(SequenceFile, MalformedFilesAreRefusedAndChangeNothing) {
  const std::vector<MalformedCase> cases = MalformedCases();
  using Case = MalformedCase;
  for (const Case& c : cases) {
    CodeSequence sequence;
    sequence.AppendCommand(FieldNamed("TxMode"), 6);
    sequence.AppendApply();
    LevelSelections levels{3, 2};
    const auto error = LoadSequenceText(c.text, sequence, levels);
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_EQ(error->line, c.line) << c.text;
    EXPECT_FALSE(error->message.empty());
    EXPECT_EQ(Shape(sequence), "RCA") << c.text;
    EXPECT_EQ(levels, (LevelSelections{3, 2}));
  }
}

// Reading a file and rebuilding it in one pass comes to what checking it
// first and rebuilding the lines does, and leaves the sequence alone on a fault.
TEST(SequenceFile, ReadingIntoASequenceRebuildsAsLoadingTheTextDoes) {
  const std::filesystem::path path = std::filesystem::path(RVX_TEST_TMP) / "INTO.RVX";
  std::filesystem::create_directories(path.parent_path());
  const auto put = [&](const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
  CodeSequence demo;
  BuildDemo(demo);
  LevelSelections demoLevels;
  const std::string text = WriteSequenceFile(demo, demoLevels, "INTO.RVX");
  put(text);
  CodeSequence expected;
  LevelSelections expectedLevels{3, 3};
  ASSERT_FALSE(LoadSequenceText(text, expected, expectedLevels).has_value());
  CodeSequence loaded;
  LevelSelections levels{3, 3};
  const SequenceFileRead read = ReadSequenceFileInto(path.string(), loaded, levels);
  ASSERT_FALSE(read.failure.has_value());
  ASSERT_TRUE(std::holds_alternative<std::vector<SequenceFileLine>>(read.parsed));
  EXPECT_EQ(Shape(loaded), Shape(expected));
  EXPECT_EQ(Commands(loaded), Commands(expected));
  EXPECT_EQ(levels, expectedLevels);

  for (const MalformedCase& c : MalformedCases()) {
    put(c.text);
    CodeSequence sequence;
    sequence.AppendCommand(FieldNamed("TxMode"), 6);
    sequence.AppendApply();
    LevelSelections kept{3, 2};
    const SequenceFileRead bad = ReadSequenceFileInto(path.string(), sequence, kept);
    ASSERT_FALSE(bad.failure.has_value());
    const auto* error = std::get_if<SequenceFileError>(&bad.parsed);
    ASSERT_NE(error, nullptr) << c.text;
    EXPECT_EQ(error->line, c.line) << c.text;
    EXPECT_EQ(Shape(sequence), "RCA") << c.text;
    EXPECT_EQ(kept, (LevelSelections{3, 2}));
  }
  std::filesystem::remove(path);
}

// The lines the writer writes are read eight bytes at a time, both from a
// block of the file and line by line; every line one byte away from a
// register line or a set end line is taken as the plain rules have it.
TEST(SequenceFile, LinesOneByteAwayFromWrittenOnesAreReadByTheRules) {
  const std::regex rule("([0-9]{1,5}),([0-9a-fA-F]{1,4})");
  const std::string header = "------ RVX file: S.RVX ------\r\n";
  const std::string rest = "998,ffff\r\n999,ffff\r\n";
  const SequenceFileLine setEnd{kSetEndIndex, 0xFFFF};
  for (const std::string written : {"021,a0F3", "998,ffff", "007,0000"}) {
    for (std::size_t at = 0; at < written.size(); ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        if (byte == '\r' || byte == '\n') continue;
        std::string line = written;
        line[at] = static_cast<char>(byte);
        // What the rules make of the file.
        std::smatch match;
        std::variant<std::vector<SequenceFileLine>, int> expected = 2;  // the faulty line
        if (std::regex_match(line, match, rule)) {
          const unsigned long index = std::stoul(match[1]);
          const auto value = static_cast<std::uint16_t>(std::stoul(match[2], nullptr, 16));
          if (index == kSequenceEndIndex)
            expected = std::vector<SequenceFileLine>{};
          else if (index < kRegisterCount || index == kSetEndIndex)
            expected =
                std::vector<SequenceFileLine>{{static_cast<std::uint16_t>(index), value}, setEnd};
        }
        const auto check = [&](const auto& parsed, const char* how) {
          if (const int* faultLine = std::get_if<int>(&expected)) {
            const auto* error = std::get_if<SequenceFileError>(&parsed);
            ASSERT_NE(error, nullptr) << how << " " << line;
            EXPECT_EQ(error->line, *faultLine) << how << " " << line;
          } else {
            const auto* lines = std::get_if<std::vector<SequenceFileLine>>(&parsed);
            ASSERT_NE(lines, nullptr) << how << " " << line;
            EXPECT_EQ(*lines, std::get<std::vector<SequenceFileLine>>(expected))
                << how << " " << line;
          }
        };
        for (const std::string end : {"\r\n", "\n"}) {
          check(ParseSequenceFile(header + line + end + rest), "line by line");
          SequenceFileParser parser;
          ASSERT_TRUE(parser.take(header.substr(0, header.size() - 2)));
          const std::string block = line + end + rest;
          std::string_view bytes = block;
          parser.takeWritten(bytes);
          for (std::size_t newline; !bytes.empty(); bytes.remove_prefix(newline + 1)) {
            newline = bytes.find('\n');
            if (!parser.take(bytes.substr(0, newline))) break;
          }
          check(parser.finish(), "from a block");
        }
      }
    }
  }
}

TEST(SequenceFile, ErrorTextNamesTheFileAndLine) {
  EXPECT_EQ(DescribeError("a.RVX", {3, "bad"}), "a.RVX: line 3: bad");
  EXPECT_EQ(DescribeError("a.RVX", {0, "short"}), "a.RVX: short");
}

}  // namespace
}  // namespace rvx
