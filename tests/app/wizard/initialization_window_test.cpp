#include "app/wizard/initialization_window.hpp"

#include <gtest/gtest.h>

#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "screen/backend/headless.hpp"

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
    EXPECT_EQ(shown.text(row, 17, 18), " " + std::string(firstRows[i]) +
                                           std::string(17 - std::string(firstRows[i]).size(), ' '));
    EXPECT_EQ(shown.text(row, 17 + 19, 14), "Undefined     ") << i;
    EXPECT_EQ(shown.attr(row, 17 + 19), 0x1F);
  }
  for (int i = 0; i < kInitVariableCount; ++i) {
    EXPECT_EQ(app.initializationWindow->variables[VariableAt(i)].value, kUndefined);
    EXPECT_EQ(app.initializationWindow->variables[VariableAt(i)].text, "Undefined     ");
  }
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
