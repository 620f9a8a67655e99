/*
 * Runs the whole application on a headless screen and checks what the variable list and the quick
 * search box draw. A test gives a HeadlessScreen, with scripted keys if it needs them, to an App,
 * calls StartUp, and reads text and attributes back by row and column. Once the keys are used up
 * the editor throws ScriptExhausted, which leaves the screen as the last key left it.
 */
#include "app/wizard/initialization_window.hpp"

#include <gtest/gtest.h>

#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "screen/backend/headless.hpp"
#include "wizard/init_variables.hpp"

namespace rvx {
namespace {

// W_FctVars' inner area starts at screen row 16, column 17; 7 rows show.
TEST(InitializationWindow, StartUpShowsEveryVariableUndefined) {
  HeadlessScreen screen;
  App app(screen);
  StartUp(app);
  const HeadlessBackend& shown = screen.shown();
  const char* const firstRows[] = {"Configuration", "Interface8", "Interface16", "Processor",
                                   "IntAckPin",     "Protocol",   "ModemControl"};
  for (int i = 0; i < 7; ++i) {
    const int row = 16 + i;
    // The name column is 18 wide: one blank, then the name padded to 17. "Processor" has 9
    // letters, so 8 blanks follow it.
    EXPECT_EQ(shown.text(row, 17, 18), " " + std::string(firstRows[i]) +
                                           std::string(17 - std::string(firstRows[i]).size(), ' '));
    EXPECT_EQ(shown.text(row, 17 + 19, 14), "Undefined     ") << i;
    // 0x1F marks an ordinary row; currentVariable looks for 0x70 in this same column, so at
    // start-up no visible row is current.
    EXPECT_EQ(shown.attr(row, 17 + 19), 0x1F);
  }
  for (int i = 0; i < kInitVariableCount; ++i) {
    EXPECT_EQ(app.initializationWindow->variables[VariableAt(i)].value, kUndefined);
    EXPECT_EQ(app.initializationWindow->variables[VariableAt(i)].text, "Undefined     ");
  }
}

// The variable whose value is drawn as the current row, by its name on screen.
std::string currentVariable(const HeadlessBackend& shown) {
  for (int row = 16; row < 23; ++row) {
    if (shown.attr(row, 17 + 19) == 0x70) {
      // Reading from column 18 skips the leading blank, and cutting at the first space drops the
      // padding.
      std::string name = shown.text(row, 18, 17);
      return name.substr(0, name.find(' '));
    }
  }
  return "(none)";
}

TEST(InitializationWindow, PgUpAndPgDnMoveAWindowOfVariablesStoppingAtTheEnds) {
  const auto nameOf = [](int variable) {
    return std::string(InitVariableTable()[static_cast<std::size_t>(variable)].name);
  };
  struct Case {
    const char* keys;
    int current;
  };
  // A page is the seven visible rows, so the cursor goes from 0 to 7 to 14; a third PgDn stops at
  // 20 instead of reaching 21.
  const Case cases[] = {
      {"PgDn", 7},      {"PgDn PgDn", 14}, {"PgDn PgDn PgDn", 20},
      {"PgDn PgUp", 0}, {"Down PgUp", 0},  {"PgUp", 0},
  };
  for (const Case& c : cases) {
    HeadlessScreen screen(c.keys);
    App app(screen);
    StartUp(app);
    EXPECT_THROW(runFunctionEditor(app), ScriptExhausted) << c.keys;
    EXPECT_EQ(currentVariable(screen.headless()), nameOf(c.current)) << c.keys;
  }
  // While a routine asks for one variable the cursor stays on it.
  HeadlessScreen screen("PgDn PgUp");
  App app(screen);
  StartUp(app);
  EXPECT_THROW(askVariable(app, VariableAt(5)), ScriptExhausted);
  EXPECT_EQ(currentVariable(screen.headless()), nameOf(5));
}

TEST(InitializationWindow, ValuesShowBeforeTheWindowFirstRunsAndTheFormTakesThem) {
  HeadlessScreen screen("Down");
  App app(screen);
  StartUp(app);
  const HeadlessBackend& shown = screen.shown();
  InitVariables& variables = app.initializationWindow->variables;
  variables[VariableAt(1)].value = 1;
  // Setting the value alone leaves the stored text as it was; this call brings the text up to
  // date, and the next show puts it on the screen.
  showVariableValue(app, VariableAt(1));
  screen.show();
  EXPECT_EQ(shown.text(17, 17 + 19, 14), variables[VariableAt(1)].text);
  EXPECT_NE(variables[VariableAt(1)].text, "Undefined     ");
  highlightVariable(app, VariableAt(2), true);
  screen.show();
  EXPECT_EQ(currentVariable(shown), "Interface16");
  highlightVariable(app, VariableAt(2), false);
  resetAllVariables(app);
  screen.show();
  EXPECT_EQ(shown.text(17, 17 + 19, 14), "Undefined     ");
  EXPECT_EQ(currentVariable(shown), "(none)");
  // The form made at the first run edits the same texts.
  EXPECT_THROW(runFunctionEditor(app), ScriptExhausted);
  // The run starts from variable 0, not from the row highlighted earlier, so one Down lands on
  // variable 1.
  EXPECT_EQ(currentVariable(shown), "Interface8");
}

TEST(QuickSearchWindow, StartUpShowsFindAndArrow) {
  HeadlessScreen screen;
  App app(screen);
  StartUp(app);
  const HeadlessBackend& shown = screen.shown();
  // W_Search's inner area starts at screen row 16, column 54.
  EXPECT_EQ(shown.text(16, 55, 5), "Find:");
  EXPECT_EQ(shown.text(17, 55, 2), "->");
  EXPECT_EQ(shown.text(16, 61, 16), std::string(16, ' '));
}

}  // namespace
}  // namespace rvx
