/*
 * Checks the help pages from three sides: drawn directly and compared with stored screens, reached
 * through the Help menu or F1 by scripted keys, and read as data against the key tables of the
 * windows they describe. A page waits for a key once it is drawn, so a script that ends there
 * throws ScriptExhausted and leaves the page on the screen to be read. A script with one more key
 * closes the page and shows what comes back. Pages are told apart by their first item, the title,
 * or by a key line where two pages share a title.
 */
#include "app/shell/help_pages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/editor/register_editor.hpp"
#include "app/shell/app.hpp"
#include "app/shell/key_sets.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/startup.hpp"
#include "app/shell/windows.hpp"
#include "screen/backend/headless.hpp"
#include "screen/picklist.hpp"
#include "support/catalogue_support.hpp"
#include "support/golden_screen.hpp"
#include "support/window_keys.hpp"

namespace rvx {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(__FILE__).parent_path() / "golden";

// W_Help covers screen rows 1 to 24; its inner area starts at row 2, column 1.
constexpr testing::ScreenArea kHelpArea{1, 24, 0, 79};
constexpr int kInnerTop = 2;
constexpr int kInnerLeft = 1;

// The screen is declared before the app because members are built in that order and the app is
// built on the screen. StartUp runs in the constructor's body, when both exist.
struct Program {
  explicit Program(std::string_view keys = "") : screen(keys) { StartUp(app); }
  HeadlessScreen screen;
  App app{screen};
};

// The title of a page (its first text) as it stands on the screen.
std::string titleShown(const HeadlessBackend& shown, HelpScreen help) {
  // An item's row and column count from the window's inner area, so the inner offsets turn them
  // into screen positions. The page must hold at least one item for front() to be valid.
  const PageItem& title = HelpPage(help).front();
  return shown.text(kInnerTop + title.row, kInnerLeft + title.col,
                    static_cast<int>(title.text.size()));
}
std::string_view titleOf(HelpScreen help) {
  return HelpPage(help).front().text;
}

TEST(HelpScreens, EachIsDrawnAsItsGoldenScreen) {
  const std::pair<HelpScreen, const char*> screens[] = {
      {HelpScreen::Registers, "registers_help"},
      {HelpScreen::Question, "question_help"},
      {HelpScreen::Initialization, "initialization_help"},
      {HelpScreen::CodeSequence, "code_sequence_help"},
      {HelpScreen::CodeSequenceView, "code_sequence_view_help"},
      {HelpScreen::QuickSearch, "quicksearch_help"},
      {HelpScreen::Editors, "editors_help"},
      {HelpScreen::FieldTypes, "field_types_help"},
      {HelpScreen::CodeGeneration, "code_generation_help"},
  };
  for (const auto& [help, file] : screens) {
    SCOPED_TRACE(file);
    // A new program for each page: the run before it ended by an exception with its page still on
    // the screen.
    Program program;
    EXPECT_THROW(ShowHelp(program.app, help), ScriptExhausted);
    testing::ExpectGoldenScreen(program.screen.headless(),
                                kGolden / (std::string(file) + ".screen"), kHelpArea);
  }
}

TEST(HelpScreens, CodeSequenceScreenListsTheEditingKeysOnlyWhenEditing) {
  for (const bool editAllowed : {true, false}) {
    Program program;
    EXPECT_THROW(showCodeSequenceHelp(program.app, editAllowed), ScriptExhausted);
    const HeadlessBackend& s = program.screen.headless();
    EXPECT_EQ(s.text(kInnerTop + 10, kInnerLeft + 15, 44),
              "F3         : View register summary at cursor");
    const std::string f7 = s.text(kInnerTop + 13, kInnerLeft + 15, 45);
    // Comparing the match with editAllowed checks both directions: the line must be there when
    // editing and must be missing when only viewing. The 45 cells read are exactly the length of
    // the expected text.
    EXPECT_EQ(f7 == "F7         : Delete command set around cursor", editAllowed) << f7;
    if (!editAllowed) {
      // When viewing, the row right under the F3 line holds nothing but the window's borders.
      EXPECT_EQ(s.rowText(kInnerTop + 11),
                "│                                                                              │");
    }
  }
}

TEST(HelpScreens, AnyKeyClosesTheScreenWithHotKeysSuspendedAndRestoresWhatItCovered) {
  for (std::string_view key : {"F1", "F3", "Esc", "x", "Enter"}) {
    Program program(key);
    int hotKeyRuns = 0;
    // The F3 case is the one that can raise the count, as this set binds no other key. The handler
    // holds a reference to hotKeyRuns, so the counter is declared before the key set and outlives
    // it.
    ScopedKeySet keys(*program.app.keySets, MAIN_MENU_KEYS,
                      {{kKeyF3, "F3", [&](Key) -> std::optional<Key> {
                          ++hotKeyRuns;
                          return std::nullopt;
                        }}});
    const testing::GoldenScreen before = testing::CaptureScreen(program.screen.shown(), kHelpArea);
    // The script holds a single key, so a second read would throw ScriptExhausted and fail the
    // test. Returning normally with no keys left means that exactly one was taken.
    showEditorsHelp(program.app);
    EXPECT_FALSE(program.app.windows->isOpen(WindowId::W_Help)) << key;
    EXPECT_EQ(program.screen.headless().keysLeft(), 0u) << key << ": one key, consumed";
    EXPECT_EQ(hotKeyRuns, 0) << key;
    const testing::GoldenScreen after = testing::CaptureScreen(program.screen.shown(), kHelpArea);
    EXPECT_EQ(after.rows, before.rows) << key;
    EXPECT_EQ(after.colours, before.colours) << key;
  }
}

TEST(HelpMenu, EachItemShowsItsScreenWithThePullDownHidden) {
  // The Help pull-down is two to the left of Files; Down goes over the separator.
  const std::pair<const char*, HelpScreen> items[] = {
      {"", HelpScreen::Registers},
      {"Down", HelpScreen::CodeSequence},
      {"Down Down", HelpScreen::Initialization},
      {"Down Down Down", HelpScreen::QuickSearch},
      {"Down Down Down Down", HelpScreen::Editors},
      {"Down Down Down Down Down", HelpScreen::FieldTypes},
      {"Down Down Down Down Down Down", HelpScreen::CodeGeneration},
  };
  for (const auto& [moves, help] : items) {
    SCOPED_TRACE(moves);
    // With no moves, the second Enter takes the item that is highlighted when the pull-down opens.
    Program program("Left Left Enter " + std::string(moves) + " Enter");
    EXPECT_THROW(RunMainMenu(program.app), ScriptExhausted);
    const HeadlessBackend& s = program.screen.headless();
    EXPECT_EQ(titleShown(s, help), titleOf(help));
    EXPECT_EQ(s.bellCount(), 0);
    // Where the pull-down stood (rows 2 to 10 from column 25) the page shows.
    for (int row = 2; row <= 10; ++row) {
      // A cell in any other colour would be a remainder of the pull-down. The assertion ends the
      // test at the first such cell, with a dump of the screen, instead of reporting up to 171 of
      // them (9 rows of 19 columns).
      for (int col = 26; col < 45; ++col) {
        const std::uint8_t attr = s.attr(row, col);
        ASSERT_TRUE(attr == 0x1B || attr == 0x1F) << row << "," << col << "\n" << s.screenText();
      }
    }
  }
  // The menu's Commands page is the full one, with the editing keys.
  Program commands("Left Left Enter Down Enter");
  EXPECT_THROW(RunMainMenu(commands.app), ScriptExhausted);
  // The title alone would not prove which page this is; the F7 line is missing from the view-only
  // page.
  EXPECT_EQ(commands.screen.headless().text(kInnerTop + 13, kInnerLeft + 15, 2), "F7");

  // After the page the pull-down is back with the same item highlighted.
  Program back("Left Left Enter Down Down Enter x");
  EXPECT_THROW(RunMainMenu(back.app), ScriptExhausted);
  const HeadlessBackend& s = back.screen.headless();
  EXPECT_FALSE(back.app.windows->isOpen(WindowId::W_Help));
  EXPECT_EQ(s.rowText(24), "\"Initialization\" window operation");
}

TEST(ContextHelp, F1InTheMenusHighlightsTheHelpItem) {
  // F1 takes the place of the "Left Left" in the menu tests, and Enter then opens the pull-down.
  Program program("F1 Enter");
  EXPECT_THROW(RunMainMenu(program.app), ScriptExhausted);
  const HeadlessBackend& s = program.screen.headless();
  EXPECT_EQ(s.rowText(24), "\"Register / Register Detail\" window operation")
      << "the Help pull-down is open on its first item";
}

TEST(ContextHelp, F1InTheRegisterEditorShowsTheRegistersScreen) {
  Program program("F5 F5 F1");
  EXPECT_THROW(RunMainMenu(program.app), ScriptExhausted);
  const HeadlessBackend& s = program.screen.headless();
  EXPECT_EQ(titleShown(s, HelpScreen::Registers), "PickOne window");
  // The Registers and Question pages have the same title, so this line, which only the longer page
  // has, tells them apart.
  EXPECT_EQ(s.text(kInnerTop + 19, kInnerLeft + 15, 30), "F4         : Start QuickSearch");
}

TEST(ContextHelp, F1InAFieldQuestionShowsTheShortScreen) {
  Program program("F1");
  EXPECT_THROW(RunRegisterEditorOnField(program.app, testing::FieldNamed("TxMode")),
               ScriptExhausted);
  const HeadlessBackend& s = program.screen.headless();
  EXPECT_EQ(titleShown(s, HelpScreen::Question), "PickOne window");
  EXPECT_EQ(s.text(kInnerTop + 8, kInnerLeft + 31, 16), "Registers window");
  EXPECT_EQ(s.text(kInnerTop + 19, kInnerLeft + 15, 2), "  ") << "no QuickSearch line";

  // Any key goes back to the question, in the same field.
  Program after("F1 x Esc");
  // The page consumes x, so Esc is the first key to reach the question after the help closes, and
  // it comes back as the result.
  EXPECT_EQ(RunRegisterEditorOnField(after.app, testing::FieldNamed("TxMode")), kKeyEsc);
  EXPECT_FALSE(after.app.windows->isOpen(WindowId::W_Help));
}

TEST(ContextHelp, F1InTheCodeSequenceWindowShowsItsScreenWithTheEditingKeysOnlyWhenEditing) {
  struct Case {
    const char* keys;
    bool editing;
  };
  const Case cases[] = {{"Right Enter C Enter F1", true}, {"Right Right Enter C Enter F1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Program program(c.keys);
    EXPECT_THROW(RunMainMenu(program.app), ScriptExhausted);
    const HeadlessBackend& s = program.screen.headless();
    // The title is read at the full page's position in both cases, so the view-only page must
    // carry the same title in the same place.
    EXPECT_EQ(titleShown(s, HelpScreen::CodeSequence), "Code Sequence window");
    EXPECT_EQ(s.text(kInnerTop + 13, kInnerLeft + 15, 2) == "F7", c.editing);
  }
  // Any key goes back to the window, which Esc then leaves.
  Program back("Right Enter C Enter F1 x Esc");
  EXPECT_THROW(RunMainMenu(back.app), ScriptExhausted);
  EXPECT_FALSE(back.app.windows->isOpen(WindowId::W_Help));
  EXPECT_FALSE(back.app.windows->isOpen(WindowId::W_Cmds));
}

// Every key a window's help page lists is bound in that window's key table;
// the keys under a page's "PickOne window" heading in the pop-up list's.
TEST(HelpScreens, EveryKeyAPageListsIsBoundInItsWindowsTable) {
  struct Case {
    HelpScreen page;
    std::vector<Key> window;  // the keys of the window the page describes
  };
  const Case cases[] = {
      {HelpScreen::Registers, KeysOf(RegisterEditor::keyTable())},
      {HelpScreen::Question, KeysOf(RegisterEditor::fieldQuestionKeys())},
      {HelpScreen::Initialization, KeysOf(InitializationKeyTable())},
      {HelpScreen::CodeSequence, KeysOf(CodeSequenceWindow::keyTable())},
      {HelpScreen::QuickSearch, KeysOf(QuickSearchKeyTable())},
  };
  const std::vector<Key> popup = KeysOf(PickListPopup::keyTable());
  // "PgUp/PgDn  : Go to ...", "Home,End   : Move ...", "Tab: Go to ...".
  const std::regex keyLine(R"(^([A-Za-z0-9-]+(?:[,/][A-Za-z0-9-]+)*) *: )");
  for (const Case& c : cases) {
    // Points at the table that the next key lines are checked against. It starts with the page's
    // own window and changes at each heading, so the order of the items on a page matters.
    const std::vector<Key>* table = &c.window;
    int listed = 0;
    for (const PageItem& item : HelpPage(c.page)) {
      // The match keeps iterators into the string it searched, so the text is copied into a named
      // string that lives as long as the match.
      const std::string text(item.text);
      // Any item whose text ends in "window" counts as a heading, the title included. After
      // "PickOne window" the pop-up's table applies, until another such heading switches back.
      if (text.ends_with("window")) table = text == "PickOne window" ? &popup : &c.window;
      std::smatch match;
      // Only items that start with key names, optional blanks, a colon and a space are key lines;
      // headings and running text are skipped.
      if (!std::regex_search(text, match, keyLine)) continue;
      std::vector<std::string> names;
      const std::string keys = match[1];
      // Splits the names at commas and slashes. For "PgUp/PgDn" the first end is 4 and gives
      // "PgUp"; the next search starts at 5, finds no separator, and min turns that into the size,
      // 9, giving "PgDn". Then at becomes 10 and the loop stops.
      for (std::size_t at = 0; at <= keys.size();) {
        const std::size_t end = std::min(keys.find_first_of(",/", at), keys.size());
        names.push_back(keys.substr(at, end - at));
        at = end + 1;
      }
      for (const std::string& name : names) {
        std::vector<Key> meant;
        // "Arrows" stands for two keys here, Up and Down, and both must be bound.
        if (name == "Arrows") {
          meant = {kKeyUp, kKeyDown};
        } else {
          const std::optional<Key> key = keyFromName(name);
          // An unknown name must end the test here, because the optional is dereferenced on the
          // next line.
          ASSERT_TRUE(key.has_value()) << name;
          meant = {*key};
        }
        for (Key key : meant) {
          ++listed;
          EXPECT_NE(std::find(table->begin(), table->end(), key), table->end())
              << titleOf(c.page) << ": " << text;
        }
      }
    }
    // Without this count a page whose lines no longer fit the pattern would pass with nothing
    // checked. At least three keys must have been looked up, with "Arrows" counting as two.
    EXPECT_GT(listed, 2) << titleOf(c.page) << ": the page's key lines were read";
  }
}

}  // namespace
}  // namespace rvx
