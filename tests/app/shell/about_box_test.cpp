/*
 * Drives the About box on a headless screen, first through the menus with scripted keys, then by
 * drawing W_About2 directly with varied credit strings. A menu run ends when its keys are used up,
 * and the test then reads the screen as it stood at that moment. The credits test needs no keys,
 * so its result depends only on how the credits are split and laid out.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "screen/backend/headless.hpp"
#include "app/shell/app.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/startup.hpp"
#include "app/shell/windows.hpp"
#include "support/golden_screen.hpp"

namespace rvx {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(__FILE__).parent_path() / "golden";

// W_About1's rectangle while it is the About box.
constexpr testing::ScreenArea kAboutArea{1, 20, 9, 71};

TEST(AboutBox, IsDrawnAsItsGoldenScreenAndAnyKeyClosesItWithTheFilesPullDown) {
  HeadlessScreen screen("Enter A Enter");
  App app(screen);
  StartUp(app);
  EXPECT_THROW(RunMainMenu(app), ScriptExhausted);
  testing::ExpectGoldenScreen(screen.headless(), kGolden / "about_box.screen", kAboutArea);

  // F1 closes it like any other key: the hot keys are suspended.
  HeadlessScreen again("Enter A Enter F1");
  App second(again);
  StartUp(second);
  EXPECT_THROW(RunMainMenu(second), ScriptExhausted);
  EXPECT_FALSE(second.windows->isOpen(WindowId::W_About1));
  EXPECT_FALSE(second.windows->isOpen(WindowId::W_About2));
  EXPECT_EQ(again.headless().rowText(24), "Store and Save operations") << "back on the bar";
}

// W_About2's inner area starts at screen row 4, column 12; the notice line
// is centred and the credits stand under its first column.
TEST(AboutBox, AuthorOrAuthorsByTheCredits) {
  struct Case {
    const char* credits;
    const char* label;
    std::vector<std::string> others;
  };
  const Case cases[] = {
      {"P. Anselm", "Author: ", {}},
      {"P. Anselm,", "Author: ", {}},
      {"P. Anselm, J. Verhallen", "Authors:", {"J. Verhallen"}},
      {"J. Verhallen,P. Anselm,  M. Oskarby", "Authors:", {"J. Verhallen", "M. Oskarby"}},
  };
  const int c = ShellWindows::centredColumn(static_cast<int>(kMakerNotice.size()));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.credits);
    HeadlessScreen screen;
    App app(screen);
    Window& about = app.windows->open(WindowId::W_About2);
    // The principal author takes the label's row wherever the credits name them, and the others
    // follow in their given order. A trailing comma adds no empty name, so the label stays
    // singular.
    DrawAboutBox(about, SplitAuthorCredits(k.credits, kPrincipalAuthor));
    const HeadlessBackend& s = screen.shown();
    EXPECT_EQ(s.text(4 + 10, 12 + c, 8), k.label);
    EXPECT_EQ(s.text(4 + 10, 12 + c + 9, static_cast<int>(kPrincipalAuthor.size())),
              kPrincipalAuthor);
    int row = 11;
    for (const std::string& name : k.others) {
      EXPECT_EQ(s.text(4 + row++, 12 + c + 9, static_cast<int>(name.size())), name);
    }
    // After the loop row is 11 plus the number of other names, 13 in the last case: the row just
    // below the last author.
    EXPECT_EQ(s.text(4 + row, 12 + c + 9, 12), std::string(12, ' ')) << "nothing more";
  }
}

}  // namespace
}  // namespace rvx
