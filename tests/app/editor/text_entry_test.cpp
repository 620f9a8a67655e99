// Every text entry of the program is a field of the kit's form, so the same
// keys give the same text in each: the Register editor's hexadecimal entry,
// its binary entry, the QuickSearch line and an initialization variable. Only
// what a line's own options change differs (its width, which characters it
// takes, whether the first key clears it).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/display_lines.hpp"
#include "app/editor/register_editor.hpp"
#include "screen/backend/headless.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "support/catalogue_support.hpp"
#include "wizard/init_variables.hpp"
#include "app/wizard/initialization_window.hpp"

namespace rvx {
namespace {

using testing::FieldNamed;

// A text as a head, one character repeated and a tail, to the field's width.
struct Text {
  Text(std::string h, char f = ' ', std::string t = "")
      : head(std::move(h)), fill(f), tail(std::move(t)) {}
  std::string head;
  char fill;
  std::string tail;
  std::string at(int width) const {
    const auto w = static_cast<std::size_t>(width);
    std::string text = head.substr(0, w);
    text.resize(w - std::min(w - text.size(), tail.size()), fill);
    return text + tail.substr(0, w - text.size());
  }
};

using Keys = std::vector<Key>;
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Keys k(std::string_view names) {
  return parseKeys(names);
}
Keys repeated(Key key, int times) {
  return Keys(static_cast<std::size_t>(times), key);
}

// One entry line of the program, driven from a fresh start-up.
struct EntryLine {
  std::string name;
  int width;
  bool clearsOnFirstKey;
  bool upperCases;  // letters typed become upper case
  bool digitsOnly;  // only digits can be typed
  // Puts `text` into the line, runs it over `keys` until they are used up and
  // returns the line's text as the screen shows it then.
  std::function<std::string(const std::string& text, const Keys& keys)> type;
  bool searchesEachCharacter = false;
};

// Screen places: the windows' first content row, and their left edges.
constexpr int kInnerTop = 2;
constexpr int kRegsLeft = 1;
constexpr int kFieldsLeft = 17;
// The QuickSearch window's "Find:" line and where its text begins.
constexpr int kSearchRow = 16;
constexpr int kSearchTextColumn = 54 + 7;
// The Initialization window's first row and where a variable's text begins.
constexpr int kVariablesTop = 16;
constexpr int kVariableTextColumn = 17 + 19;

// Runs the Register editor from CMR's first field (TxMode) with `keys`.
void runEditorOnTxMode(HeadlessScreen& screen, App& app, const Keys& keys) {
  screen.headless().addKeys(keys);
  EXPECT_THROW(RunRegisterEditor(app, &FieldNamed("TxMode")), ScriptExhausted);
}

std::vector<EntryLine> entryLines() {
  std::vector<EntryLine> lines;
  lines.push_back(
      {"register value", 4, false, true, false, [](const std::string& text, const Keys& keys) {
         HeadlessScreen screen;
         App app(screen);
         StartUp(app);
         const int cmr = FieldNamed("TxMode").registerIndex;
         app.device.registerText[cmr] = text;
         // Tab goes from TxMode to its register's row.
         runEditorOnTxMode(screen, app, k("Tab") + keys);
         return screen.headless().text(kInnerTop + cmr, kRegsLeft + kRegisterEntryColumn, 4);
       }});
  lines.push_back(
      {"field value", 4, false, false, true, [](const std::string& text, const Keys& keys) {
         HeadlessScreen screen;
         App app(screen);
         StartUp(app);
         const Field& txMode = FieldNamed("TxMode");
         app.device.state(txMode).text = text;
         // The first key typed closes TxMode's pop-up and starts the entry.
         runEditorOnTxMode(screen, app, keys);
         // CMR's header row is the window's top row, TxMode the next.
         return screen.headless().text(kInnerTop + 1, kFieldsLeft + FieldEntryColumn(txMode), 4);
       }});
  lines.push_back({"QuickSearch line", 16, true, false, false,
                   [](const std::string&, const Keys& keys) {
                     HeadlessScreen screen;
                     App app(screen);
                     StartUp(app);
                     // Each character typed searches, moves the editor's cursor and
                     // comes back to the line with the cursor after the text.
                     runEditorOnTxMode(screen, app, k("F4") + keys);
                     return screen.headless().text(kSearchRow, kSearchTextColumn, 16);
                   },
                   true});
  lines.push_back({"initialization variable", kVariableTextWidth, true, false, false,
                   [](const std::string&, const Keys& keys) {
                     HeadlessScreen screen;
                     App app(screen);
                     StartUp(app);
                     // A routine's question on the first variable; its pop-up opens
                     // first and the first key typed replaces "Undefined".
                     screen.headless().addKeys(keys);
                     EXPECT_THROW(askVariable(app, InitVar::Configuration), ScriptExhausted);
                     return screen.headless().text(kVariablesTop, kVariableTextColumn,
                                                   kVariableTextWidth);
                   }});
  return lines;
}

struct Case {
  const char* what;
  Text initial;
  std::function<Keys(int width)> keys;  // the first key is always printable
  Text expected;
  Text expectedWhenCleared;  // from a line the first key cleared
  // Types again after leaving blanks behind the text: QuickSearch's line goes
  // back to the end of its search text after each character it searches for.
  bool typesAfterAGap = false;
};

std::function<Keys(int)> keys(std::string_view names) {
  return [names = k(names)](int) { return names; };
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"typing over", {"0110"}, keys("\"110\""), {"1100"}, {"110"}},
      {"Left stops at the start", {"0110"}, keys("\"1\" Left Left Left \"0\""), {"0110"}, {"0"}},
      {"Right moves inside the text", {"0110"}, keys("\"1\" Right \"0\""), {"1100"}, {"1 0"}},
      {"Ins inserts in a text with room", {"01"}, keys("\"1\" Ins \"0\""), {"101"}, {"10"}},
      {"Ins refuses what would push a character off the end",
       {"0110", '1'},
       keys("\"1\" Ins \"0\""),
       {"1110", '1'},
       {"10"}},
      {"Right stops at the last character",
       {"", '0'},
       [](int width) { return k("\"1\"") + repeated(kKeyRight, width + 1) + k("\"1\""); },
       {"1", '0', "1"},
       {"1", ' ', "1"}},
      {"a character typed at the last position leaves the cursor there",
       {"", '0'},
       [](int width) { return k("\"1\"") + repeated(kKeyRight, width) + k("\"1\" Left \"0\""); },
       {"1", '0', "01"},
       {"1", ' ', "01"},
       true},
      {"Ctrl-U removes the text before the cursor, and the cursor goes to the start",
       {"0110"},
       [](int) { return k("\"1\" Right") + Keys{kKeyCtrlU} + k("\"0\""); },
       {"00"},
       {"0"}},
      {"Ctrl-K blanks the text from the cursor to the end",
       {"0110"},
       [](int) { return k("\"1\" Right") + Keys{kKeyCtrlK}; },
       {"11"},
       {"1"}},
      {"Del pulls the rest left", {"0110"}, keys("\"1\" Del"), {"110"}, {"1"}},
      {"Backspace removes the character before the cursor",
       {"0110"},
       keys("\"11\" Backspace"),
       {"110"},
       {"1"}},
      {"Backspace at the start does nothing",
       {"0110"},
       keys("\"1\" Left Backspace \"0\""),
       {"0110"},
       {"0"}},
  };
  return all;
}

TEST(TextEntry, SameKeysGiveTheSameTextInEveryEntryLine) {
  for (const EntryLine& line : entryLines()) {
    for (const Case& c : cases()) {
      if (c.typesAfterAGap && line.searchesEachCharacter) continue;
      const std::string result = line.type(c.initial.at(line.width), c.keys(line.width));
      const Text& expected = line.clearsOnFirstKey ? c.expectedWhenCleared : c.expected;
      EXPECT_EQ(result, expected.at(line.width)) << line.name << ": " << c.what;
    }
  }
}

TEST(TextEntry, WhichCharactersALineTakesIsItsOwn) {
  for (const EntryLine& line : entryLines()) {
    const std::string result = line.type(Text{"0110"}.at(line.width), k("\"1a2\""));
    std::string expected = line.digitsOnly ? "12" : line.upperCases ? "1A2" : "1a2";
    expected += line.clearsOnFirstKey ? "" : std::string("0110").substr(expected.size());
    EXPECT_EQ(result, Text{expected}.at(line.width)) << line.name;
  }
}

}  // namespace
}  // namespace rvx
