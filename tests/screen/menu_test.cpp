/*
 * Drives a menu bar with three pull-downs and a directly run Quit item by scripted keys. A test
 * adds keys and runs the bar; a run that nothing ends throws ScriptExhausted once the keys are
 * used up, and the next run goes on from the menus as they were left. The message line collects
 * the descriptions shown and the commands log their own runs, so the tests can tell highlighting
 * an item from running it.
 */
#include "screen/menu.hpp"

#include <gtest/gtest.h>

#include "screen/backend/headless.hpp"

namespace rvx {
namespace {

const MenuStyle kStyle{0x70, 0x0F, 0x70, BorderStyle::Single, 1};

MenuItem item(std::string text, std::string description = {}, Key hotKey = kKeyNone) {
  MenuItem i;
  i.text = std::move(text);
  i.description = std::move(description);
  i.hotKey = hotKey;
  return i;
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen.setMessageLine([this](std::string_view text) {
      // Compares with the latest entry only: a description set again in a row is dropped, but one
      // that comes back after another is kept.
      if (status.empty() || status.back() != text) status.emplace_back(text);
    });
    // Row 1 is just below the bar, and the columns match the bar's items, each of which has one
    // blank on either side: "Files  " takes 7 + 2 = 9 columns, so Edit starts at 9, and "Edit  "
    // takes 8, so Help starts at 17.
    files = &bar.addPullDown(item("Files  ", "Store and Save operations"), 1, 0, kStyle);
    for (const char* text : {"New", "Open", "Save"}) files->add(command(text));
    files->addSeparator();
    // Three items begin with S; the hot keys give the last two a key of their own.
    files->add(command("Save C / OUT", 't'));
    files->add(command("Save C / MOD", 'd'));
    files->addSeparator();
    MenuItem about = command("About RVX...");
    about.hideWhileRunning = true;
    about.closeAfter = true;
    files->add(std::move(about));
    edit = &bar.addPullDown(item("Edit  ", "Edit device content", kKeyF5), 1, 9, kStyle);
    edit->add(command("Registers <F5>", kKeyF5));
    edit->add(command("Commands"));
    help = &bar.addPullDown(item("Help<F1>  ", "Help", kKeyF1), 1, 17, kStyle);
    help->add(command("Registers"));
    MenuItem quit = item("Quit<ESC> ", "Quit Bitvellum");
    quit.closeAfter = true;
    quit.command = [this] {
      ran.push_back("Quit");
      // The answer is read when the command runs, so a test can change it between two runs.
      return quitAnswer;
    };
    bar.add(std::move(quit));
  }

  MenuItem command(const char* text, Key hotKey = kKeyNone) {
    MenuItem i = item(text, std::string("about ") + text, hotKey);
    // Copies the pointer, not the characters, so the text has to outlive the menu; the callers
    // pass string literals.
    i.command = [this, text] {
      ran.emplace_back(text);
      // Asks about the Files pull-down whichever menu the command belongs to.
      pullDownShownWhileRunning.push_back(files->shown());
      return CommandResult::Done;
    };
    return i;
  }

  Key run(std::string_view keys) {
    screen.headless().addKeys(keys);
    return runMenuBar(screen, bar);
  }

  HeadlessScreen screen;
  Menu bar{Menu::Kind::Bar, 0, 0, kStyle};
  Menu* files = nullptr;
  Menu* edit = nullptr;
  Menu* help = nullptr;
  std::vector<std::string> status;  // each description shown, repeats left out
  std::vector<std::string> ran;
  std::vector<bool> pullDownShownWhileRunning;
  CommandResult quitAnswer = CommandResult::Done;
};

TEST_F(MenuTest, BarAndPullDownLayout) {
  bar.show(screen);
  files->show(screen);
  const auto& shown = screen.shown();
  EXPECT_EQ(shown.rowText(0), " Files    Edit    Help<F1>    Quit<ESC>");
  EXPECT_EQ(shown.attr(0, 0), 0x0F);  // highlighted
  EXPECT_EQ(shown.attr(0, 9), 0x70);
  EXPECT_EQ(bar.itemColumn(1), 9);
  // The longest texts have 12 characters, which with a blank on either side makes 14 between the
  // borders. Separators take a row of their own: the three items on rows 2 to 4 are followed by
  // the line on row 5.
  EXPECT_EQ(shown.rowText(1), "┌──────────────┐");
  EXPECT_EQ(shown.rowText(2), "│ New          │");
  EXPECT_EQ(shown.attr(2, 1), 0x0F);
  EXPECT_EQ(shown.attr(3, 1), 0x70);
  EXPECT_EQ(shown.rowText(5), "├──────────────┤");
  EXPECT_EQ(shown.rowText(9), "│ About RVX... │");
  EXPECT_EQ(shown.rowText(10), "└──────────────┘");
}

TEST_F(MenuTest, FirstLettersAndHotKeysHighlightWithoutRunning) {
  // T is neither a hot key nor a first letter; t is the hot key of "Save C / OUT".
  EXPECT_THROW(run("Enter S S S s T t"), ScriptExhausted);
  // Each S goes to the next item with that first letter, and from the last of them round to the
  // first, which the lower-case s shows to work in either case. Hot keys do depend on case: T
  // matches nothing and so adds no entry, while t goes straight to its item.
  EXPECT_EQ(status,
            (std::vector<std::string>{"Store and Save operations", "about New", "about Save",
                                      "about Save C / OUT", "about Save C / MOD", "about Save",
                                      "about Save C / OUT"}));
  EXPECT_TRUE(ran.empty());
}

TEST_F(MenuTest, UpAndDownWrapAndSkipSeparators) {
  // The first Up goes from New round to the last item, and the second steps over the separator
  // above it.
  EXPECT_THROW(run("Enter Up Up Down Down Down Down"), ScriptExhausted);
  EXPECT_EQ(status, (std::vector<std::string>{"Store and Save operations", "about New",
                                              "about About RVX...", "about Save C / MOD",
                                              "about About RVX...", "about New", "about Open",
                                              "about Save"}));
}

TEST_F(MenuTest, LeftAndRightMoveBetweenPullDowns) {
  EXPECT_THROW(run("Enter Right Right"), ScriptExhausted);
  EXPECT_TRUE(help->shown());
  EXPECT_FALSE(edit->shown());
  EXPECT_FALSE(files->shown());
  // Right from Help: Quit is only highlighted; Right again opens Files.
  EXPECT_THROW(run("Right"), ScriptExhausted);
  EXPECT_EQ(bar.highlightedItem().text, "Quit<ESC> ");
  EXPECT_FALSE(help->shown());
  EXPECT_TRUE(ran.empty());
  EXPECT_THROW(run("Right Enter"), ScriptExhausted);
  EXPECT_TRUE(files->shown());
}

TEST_F(MenuTest, CommandsRunAndTheirOptionsApply) {
  // The first F5 highlights Edit on the bar and Enter opens it; the second F5 is then the hot key
  // of the item inside. Neither runs anything, so a single command is logged.
  EXPECT_THROW(run("F5 Enter F5 Enter"), ScriptExhausted);
  EXPECT_EQ(ran, std::vector<std::string>{"Registers <F5>"});
  EXPECT_TRUE(edit->shown());  // shown again after the command
  // Left moves from the open Edit menu to Files, where the letter finds the About item.
  EXPECT_THROW(run("Left a Enter"), ScriptExhausted);
  EXPECT_EQ(ran.back(), "About RVX...");
  EXPECT_FALSE(pullDownShownWhileRunning.back());  // hidden while running
  EXPECT_FALSE(files->shown());                    // closed after
}

TEST_F(MenuTest, CloseAfterOnTheBarLeavesItUnlessCancelled) {
  quitAnswer = CommandResult::Cancelled;
  // Left from the first item goes round to Quit. Its command answers Cancelled, so the bar stays
  // open and the script runs out instead.
  EXPECT_THROW(run("Left Enter"), ScriptExhausted);
  quitAnswer = CommandResult::Done;
  // Quit is still highlighted from the run before, and the bar returns the key that ran it.
  EXPECT_EQ(run("Enter"), kKeyEnter);
  EXPECT_EQ(ran, (std::vector<std::string>{"Quit", "Quit"}));
}

TEST_F(MenuTest, EscClosesAPullDownThenLeavesTheBar) {
  EXPECT_EQ(run("Enter Esc Esc"), kKeyEsc);
  EXPECT_FALSE(files->shown());
}

TEST_F(MenuTest, EachKeyIsOneFrameEvenWhenItQueuesAnother) {
  // F5 queues an Enter that opens the highlighted pull-down: the two show
  // together, as one frame.
  const MenuKeyHook hook = [&](MenuRunState& state, Key key) -> std::optional<Key> {
    if (key == kKeyF5) state.screen.queueKey(kKeyEnter);
    return key;
  };
  screen.headless().addKeys("F5 Down Down Up Esc");
  const std::size_t keyCount = screen.headless().keysLeft();
  // Indexed by the number of keys read so far, hence one entry more than there are keys: the first
  // counts frames before any key, the last those after the Esc. That Esc closes only the
  // pull-down, so the bar draws once more and then finds no key left.
  std::vector<int> framesBeforeKey(keyCount + 1, 0);
  // Screen row 1 of each frame, where an open pull-down has its top border. With one frame for
  // each key, entry n is the screen after n keys.
  std::vector<std::string> pullDownRow;
  screen.headless().setDrawObserver([&](const HeadlessBackend& shown) {
    ++framesBeforeKey[keyCount - shown.keysLeft()];
    pullDownRow.push_back(shown.rowText(1));
  });
  EXPECT_THROW(runMenuBar(screen, bar, hook), ScriptExhausted);
  EXPECT_EQ(framesBeforeKey, (std::vector<int>{1, 1, 1, 1, 1, 1}));
  // The Edit pull-down came with the F5 and stayed through the moves.
  EXPECT_EQ(pullDownRow[1].rfind("         ┌─", 0), 0u) << pullDownRow[1];
  EXPECT_EQ(pullDownRow[4], pullDownRow[1]);
  EXPECT_EQ(pullDownRow[5], "");  // closed by the Esc
}

TEST_F(MenuTest, KeyHookSeesEveryKeyFirst) {
  int asked = 0;
  const MenuKeyHook hook = [&](MenuRunState& state, Key key) -> std::optional<Key> {
    if (key == kKeyPgDn) return std::nullopt;
    // The order of the conditions matters: an Esc is counted only when no pull-down is open. The
    // first of these is swallowed, as if the user had declined to leave, and the second goes
    // through and ends the run.
    if (key == kKeyEsc && state.pullDown == nullptr && ++asked == 1) return std::nullopt;
    return key;
  };
  screen.headless().addKeys("PgDn Esc Right Esc");
  EXPECT_EQ(runMenuBar(screen, bar, hook), kKeyEsc);
  EXPECT_EQ(asked, 2);
  // With no pull-down open, Right has moved the highlight along the bar, which shows that the run
  // went on after the swallowed Esc.
  EXPECT_EQ(bar.highlightedItem().text, "Edit  ");
}

}  // namespace
}  // namespace rvx
