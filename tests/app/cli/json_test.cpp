// --json: each command's document read back and held against the text the
// same command prints for the same input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/baud.hpp"
#include "app/cli/board_files.hpp"
#include "app/cli/decode.hpp"
#include "app/cli/show.hpp"
#include "editor/display_lines.hpp"
#include "sequence/listing.hpp"
#include "support/screen_lines.hpp"

namespace rvx {
namespace {

using nlohmann::json;
using testing::CommandOutcome;
using testing::FieldNamed;
using testing::LinesOf;
using testing::Trimmed;

// Adds to the board file helpers one call that gives a command's text and its parsed document for
// the same arguments, so each test can hold one against the other.
class JsonTest : public testing::BoardFiles {
 protected:
  // The command run twice, as text and with --json; both must succeed alike.
  template <typename Run>
  std::pair<std::string, json> both(const std::string& name, std::vector<std::string> arguments,
                                    Run run, int status = 0) {
    const CommandOutcome text = testing::RunBatchCommand(name, arguments, run);
    // The list is the function's own copy, so the option can be put in front after the text run
    // without changing what the caller passed.
    arguments.insert(arguments.begin(), "--json");
    const CommandOutcome document = testing::RunBatchCommand(name, arguments, run);
    EXPECT_EQ(text.status, status) << text.err;
    EXPECT_EQ(document.status, status) << document.err;
    // Messages on the error stream must not depend on the output form.
    EXPECT_EQ(document.err, text.err);
    // Parsing throws on anything that is not one JSON document, which fails the test, so stray
    // text around the document is caught here.
    return {text.out, json::parse(document.out)};
  }
};

// A text's piece at a column, up to two blanks or the end.
std::string pieceAt(const std::string& line, int column) {
  // A line that ends before the column has an empty piece there, which callers compare with a
  // missing name.
  if (line.size() <= static_cast<std::size_t>(column)) return "";
  const std::string rest = line.substr(static_cast<std::size_t>(column));
  // A single blank does not end the piece, so "Not Accessible" is read whole. Without two blanks
  // in the rest, find gives npos and substr takes everything to the end.
  return Trimmed(rest.substr(0, rest.find("  ")));
}

// What the lines show for a value: its name, else "0x1A".
std::string valueText(const json& side) {
  // A null name marks a value that has none. It is then written in capital hex digits without
  // padding, so 26 becomes "0x1A"; the prefix is plain text and stays in lower case.
  if (!side["valueName"].is_null()) return side["valueName"];
  std::ostringstream text;
  text << "0x" << std::uppercase << std::hex << side["value"].get<unsigned>();
  return text.str();
}

TEST_F(JsonTest, DecodeHasTheFieldsTheTextShows) {
  const auto decode = [](int argc, char** argv, std::ostream& out, std::ostream& err) {
    // The command also takes an input stream. It gets an empty one, so the values can come only
    // from the arguments.
    std::istringstream in;
    return RunDecode(argc, argv, in, out, err);
  };
  const auto [text, document] =
      both("decode", {"--rx-level", "2", "CMR=0606", "ICR=3e00", "RICR=1234", "TC0R=1a"}, decode);
  // Only the receiver level was given, so the transmitter level shows its default of 1.
  EXPECT_EQ(document["levels"], (json{{"rx", 2}, {"tx", 1}}));
  const std::vector<std::string> lines = LinesOf(text);
  // Index of the next unread text line. Each register takes one heading line and one line per
  // field, with an empty line between registers. Reading through at() throws if the text ends too
  // soon.
  std::size_t at = 0;
  ASSERT_EQ(document["registers"].size(), 4u);
  for (const json& reg : document["registers"]) {
    if (at > 0) {
      EXPECT_EQ(lines.at(at++), "");
    }
    EXPECT_EQ(pieceAt(lines.at(at++), kNameColumn), reg["register"]);
    const auto word = reg["value"].get<std::uint16_t>();
    EXPECT_EQ(reg["hex"], ToHexText(word, 4));
    for (const json& f : reg["fields"]) {
      const std::string& line = lines.at(at++);
      const Field& field = FieldNamed(f["field"].get<std::string>());
      EXPECT_EQ(pieceAt(line, kNameColumn), f["field"]) << line;
      EXPECT_EQ(pieceAt(line, kAccessColumn), f["access"]) << line;
      // The bits stand at a column that depends on the field and take as many characters as the
      // field is wide.
      const std::string bits =
          line.substr(static_cast<std::size_t>(FieldEntryColumn(field)), field.width);
      EXPECT_EQ(bits, f["bits"]) << line;
      // The value is reached in two independent ways, from the digits in the text and from the
      // register word, and both must equal the document's number.
      EXPECT_EQ(FromBinaryText(bits), f["value"]) << line;
      EXPECT_EQ(ExtractField(field, word), f["value"]) << line;
      const std::string name = pieceAt(line, kValueNameColumn);
      EXPECT_EQ(name != "Not Accessible", f["accessible"]) << line;
      // Numeric fields are left out of the name comparison. For the others a null name in the
      // document must go with an empty name column.
      if (f["accessible"] && !field.numeric) {
        EXPECT_EQ(name, f["valueName"].is_null() ? "" : f["valueName"].get<std::string>()) << line;
      }
    }
  }
  // Every line has been used, so the text shows nothing that the document lacks.
  EXPECT_EQ(at, lines.size());
}

TEST_F(JsonTest, ShowHasTheEntriesAndValuesTheTextShows) {
  const std::string sequence = write("S.RVX", testing::kHdlcSequence);
  const auto [text, document] = both("show", {sequence, "--values"}, RunShow);
  EXPECT_EQ(document["file"], sequence);
  const std::vector<std::string> lines = LinesOf(text);
  const json& entries = document["entries"];
  // The summary follows the entries, so there must be more lines than entries. This has to be an
  // assertion that stops the test, because the loop indexes the lines without a bounds check.
  ASSERT_LT(entries.size(), lines.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const json& entry = entries[i];
    const std::string& line = lines[i];
    if (entry["kind"] == "reset") {
      EXPECT_EQ(line.substr(kEntryColumn), kResetBanner);
    } else if (entry["kind"] == "apply") {
      EXPECT_EQ(line.substr(kEntryColumn), kApplyBanner);
    } else {
      EXPECT_EQ(pieceAt(line, kFieldColumn), entry["field"]) << line;
      EXPECT_EQ(pieceAt(line, kValueColumn), valueText(entry)) << line;
      // A group's last command carries the register's value line.
      if (line.size() > static_cast<std::size_t>(kWordNameColumn)) {
        EXPECT_EQ(pieceAt(line, kWordNameColumn), entry["register"]) << line;
        // A 16-bit value needs seven characters with its terminator, as in "0x0606", so eight are
        // enough.
        char word[8];
        std::snprintf(word, sizeof word, "0x%04X", entry["registerValue"].get<unsigned>());
        EXPECT_EQ(pieceAt(line, kWordColumn), word) << line;
      }
    }
  }
  // The summary after the listing: "CMR   =  606" for every register.
  std::map<std::string, unsigned> summary;
  // One line can hold several cells, so each is searched repeatedly. "CMR   =  606" gives the name
  // CMR and the digits 606, read as hex, which is 1542 in the document.
  const std::regex cell(R"(([A-Z0-9]+) +=  *([0-9a-f]+))");
  for (std::size_t i = entries.size(); i < lines.size(); ++i)
    for (auto it = std::sregex_iterator(lines[i].begin(), lines[i].end(), cell);
         it != std::sregex_iterator(); ++it)
      summary[(*it)[1]] = static_cast<unsigned>(std::stoul((*it)[2], nullptr, 16));
  ASSERT_EQ(document["registers"].size(), static_cast<std::size_t>(kRegisterCount));
  // The lookup below yields 0 for a name the map does not hold, which would agree with a register
  // that is really 0. Checking the count first catches a summary with cells missing.
  ASSERT_EQ(summary.size(), static_cast<std::size_t>(kRegisterCount));
  for (const json& reg : document["registers"])
    EXPECT_EQ(summary[reg["register"]], reg["value"]) << reg["register"];
  // The end state's receiver level is the one the sequence selected.
  EXPECT_EQ(document["levels"]["rx"], 2);

  // Without --values, the entries alone.
  const auto [listing, entriesOnly] = both("show", {sequence}, RunShow);
  // The option may only add to the document: the entries have to be the same with and without it.
  EXPECT_EQ(entriesOnly["entries"], entries);
  EXPECT_FALSE(entriesOnly.contains("registers"));
}

TEST_F(JsonTest, BaudHasThePlanTheTextShows) {
  const auto [text, document] =
      both("baud", {"64K", "9830400", "--protocol", "hdlc", "--dpll", "auto"}, RunBaud);
  // Text lines by their label. The value starts two characters after the first colon, so "Factor:
  // 16" is stored as "16" under "Factor"; this relies on one blank after the colon.
  std::map<std::string, std::string> line;
  for (const std::string& l : LinesOf(text))
    line[l.substr(0, l.find(':'))] = l.substr(l.find(':') + 2);
  EXPECT_EQ(line["Clock plan"], std::to_string(document["clockPlan"]["number"].get<int>()) + " (" +
                                    document["clockPlan"]["name"].get<std::string>() + ")");
  EXPECT_EQ(line["Factor"], std::to_string(document["factor"].get<unsigned>()));
  EXPECT_EQ(line["CTR0 divisor"], std::to_string(document["ctr0Divisor"].get<unsigned>()));
  EXPECT_EQ(line["Final divider"], std::to_string(document["finalDivider"].get<unsigned>()));
  EXPECT_EQ(line["Time constant"], std::to_string(document["timeConstant"].get<unsigned>()));
  // The text names both candidates on one line in the document's order, so swapping them in either
  // form fails.
  const json& c = document["candidates"];
  EXPECT_EQ(line["Candidates"], std::to_string(c[0]["rate"].get<unsigned>()) + " (TC " +
                                    std::to_string(c[0]["timeConstant"].get<unsigned>()) + "), " +
                                    std::to_string(c[1]["rate"].get<unsigned>()) + " (TC " +
                                    std::to_string(c[1]["timeConstant"].get<unsigned>()) + ")");
  EXPECT_EQ(line["Achieved rate"], std::to_string(document["achievedRate"].get<unsigned>()));
  // The conversion stops at the first character that is not part of the number. The comparison
  // allows only a few units in the last place, so the document must carry the figure to the
  // precision the text prints.
  EXPECT_DOUBLE_EQ(std::stod(line["Error"]), document["errorPercent"].get<double>());
  EXPECT_NE(document["errorPercent"].get<double>(), 0.0);  // a rate that is not met exactly
  EXPECT_EQ(document["rate"], 64000);
  EXPECT_EQ(document["protocol"], "hdlc");
}

// The lines check and diff print, rebuilt from a comparison document.
std::vector<std::string> linesFrom(const json& document, const char* a, const char* b, bool check) {
  std::vector<std::string> lines;
  for (const json& item : document["differing"]) {
    const std::string name =
        item["register"].get<std::string>() + "." + item["field"].get<std::string>();
    if (check) {
      lines.push_back(name + ": sequence " + valueText(item[a]) + " (" +
                      item[a]["bits"].get<std::string>() + "), board " + valueText(item[b]) + " (" +
                      item[b]["bits"].get<std::string>() + ")");
    } else {
      // Only the diff form has to word a side that cannot be accessed; the check form prints name
      // and bits for both sides as they are.
      const auto side = [](const json& s) {
        return s["accessible"] ? valueText(s) : std::string("Not Accessible");
      };
      lines.push_back(name + ": " + side(item[a]) + " -> " + side(item[b]));
    }
  }
  return lines;
}

TEST_F(JsonTest, CheckAndDiffHaveTheFieldsTheTextNames) {
  const std::string sequence = write("S.RVX", testing::kHdlcSequence);
  // The board starts as the exact end state of the sequence, so the three changes below are the
  // only differences the commands can find.
  RegisterValues board = endValues(testing::kHdlcSequence);
  board = testing::WithField(board, "TxMode", 0);
  board = testing::WithField(board, "TimeConst0", 0x1b);
  board = testing::WithField(board, "RxC_PinStatus", 1);  // RO: never compared
  // Only four registers go into the dump, so the others must be reported as skipped.
  const std::string dump =
      write("board.txt", testing::DumpText(board, {"CMR", "TC0R", "MISR", "RICR"}));

  {
    // The sequence ends at receiver level 2 but the dump is read at level 1, so one RICR field
    // belongs to another level and cannot be compared. Status 1 is expected because fields differ.
    const auto [text, document] = both(
        "check", {"--rx-level", "1", sequence, dump},
        [](int argc, char** argv, std::ostream& out, std::ostream& err) {
          std::istringstream in;
          return RunCheck(argc, argv, in, out, err);
        },
        1);
    // The closing lines are taken off from the end: the summary, the field not shown, then the
    // registers not in the dump. What remains must be the differing fields alone.
    std::vector<std::string> lines = LinesOf(text);
    const std::string summary = lines.back();
    lines.pop_back();
    const std::string notShown = lines.back();
    lines.pop_back();
    const std::string notInDump = lines.back();
    lines.pop_back();
    EXPECT_EQ(lines, linesFrom(document, "sequence", "board", true));
    // TxMode and TimeConst0. The third change is to a read-only field, which check leaves out.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(summary, std::to_string(document["differing"].size()) + " of " +
                           std::to_string(document["compared"].size()) +
                           " compared fields differ; " +
                           std::to_string(document["skipped"]["registers"].size()) +
                           " registers not in the dump; 1 field not shown in the dump");
    std::string names = "Not in the dump:";
    for (const json& reg : document["skipped"]["registers"]) {
      names += " " + reg["register"].get<std::string>();
      EXPECT_EQ(reg["notIn"], json::array({"board"}));
    }
    EXPECT_EQ(notInDump, names);
    ASSERT_EQ(document["skipped"]["fields"].size(), 1u);
    EXPECT_EQ(notShown, "Not shown in the dump (another FIFO level): RICR." +
                            document["skipped"]["fields"][0]["field"].get<std::string>());
    // Holds for every compared field, not just the differing ones: check looks only at fields that
    // can be written and that the sequence side can access.
    for (const json& item : document["compared"]) {
      EXPECT_EQ(item["access"], "RW");
      EXPECT_TRUE(item["sequence"]["accessible"]);
    }
    EXPECT_EQ(document["sequence"]["levels"]["rx"], 2);
    EXPECT_EQ(document["board"]["levels"]["rx"], 1);
    EXPECT_EQ(document["same"], false);
  }
  {
    const auto [text, document] = both(
        "diff", {sequence, dump},
        [](int argc, char** argv, std::ostream& out, std::ostream& err) {
          std::istringstream in;
          return RunDiff(argc, argv, in, out, err);
        },
        1);
    std::vector<std::string> lines = LinesOf(text);
    const std::string summary = lines.back();
    lines.pop_back();
    lines.pop_back();  // the registers not in the dump
    EXPECT_EQ(lines, linesFrom(document, "a", "b", false));
    // Only the part before the first semicolon is compared; the counts of skipped items after it
    // are left to the check case.
    EXPECT_EQ(summary.substr(0, summary.find(';')),
              std::to_string(document["differing"].size()) + " of " +
                  std::to_string(document["compared"].size()) + " compared fields differ");
    // diff compares every field of the registers both know, RO ones too.
    EXPECT_NE(text.find("MISR.RxC_PinStatus: Zero -> One"), std::string::npos);
    EXPECT_EQ(document["a"]["kind"], "sequence");
    EXPECT_EQ(document["b"]["kind"], "dump");
  }
}

}  // namespace
}  // namespace rvx
