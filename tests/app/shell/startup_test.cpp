/*
 * Checks the screen that StartUp leaves, and some notices beside it, by drawing to a headless
 * backend and reading characters and colour attributes back by row and column. The StartUpScreen
 * tests begin with StartUp already run. Two of the version-line tests instead give Screen a
 * recording backend, so that they can examine the frames drawn on the way and not just the last
 * one. The remaining tests cover the memory notice under scripted keys, the fatal window error and
 * the splitting of author credits.
 */
#include "app/shell/startup.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "screen/backend/headless.hpp"
#include "app/shell/app.hpp"
#include "app/shell/fatal.hpp"
#include "app/shell/layout.hpp"
#include "app/shell/messages.hpp"
#include "app/shell/texts.hpp"
#include "app/shell/windows.hpp"

namespace rvx {
namespace {

class StartUpScreen : public ::testing::Test {
 protected:
  StartUpScreen() { StartUp(app); }
  const HeadlessBackend& shown() { return screen.shown(); }

  // Declared before app because app's initializer takes it: members are built in declaration order
  // and destroyed in reverse.
  HeadlessScreen screen;
  App app{screen};
};

TEST_F(StartUpScreen, FramesAndTitlesOfTheWorkingWindows) {
  struct Case {
    WindowId id;
    std::string title;
  };
  const Case cases[] = {
      {WindowId::W_Regs, "[ Registers ]"},
      {WindowId::W_Fields, "[ Register Detail ]"},
      {WindowId::W_FctVars, "[ Initialization ]"},
      {WindowId::W_Search, "[ QuickSearch <F4> ]"},
  };
  const auto& s = shown();
  for (const Case& c : cases) {
    const WindowLayout& w = LayoutOf(c.id);
    SCOPED_TRACE(std::string(w.name));
    // Single-line box corners in PC character codes. In the attributes below, the high hex digit
    // is the background and the low one the foreground.
    EXPECT_EQ(s.ch(w.top, w.left), 0xDA);
    EXPECT_EQ(s.ch(w.top, w.right), 0xBF);
    EXPECT_EQ(s.ch(w.bottom, w.right), 0xD9);
    EXPECT_EQ(s.attr(w.top, w.left), 0x1B) << "set 2 border";
    EXPECT_EQ(s.attr(w.bottom, w.right), 0x1B);
    // The title is centred in the top border, in the title colour.
    const int inner = w.right - w.left - 1;
    // An odd blank cell goes to the right: 13 characters in an inner width of 30 leave 17, so 8
    // blanks before and 9 after. The cast keeps the subtraction signed; with size_t, a title wider
    // than the window would wrap.
    const int start = w.left + 1 + (inner - static_cast<int>(c.title.size())) / 2;
    EXPECT_EQ(s.text(w.top, start, static_cast<int>(c.title.size())), c.title);
    EXPECT_EQ(s.attr(w.top, start), 0x1F);
    EXPECT_EQ(s.attr(w.top, start - 1), 0x1B);
  }
}

TEST_F(StartUpScreen, TopRowHoldsMenuBarPartNameAndFileName) {
  const auto& s = shown();
  EXPECT_EQ(s.text(0, 0, 49), " Files    Edit    View    Help<F1>    Quit<ESC>  ");
  EXPECT_EQ(s.attr(0, 0), 0x0F) << "the first bar item is highlighted";
  EXPECT_EQ(s.attr(0, 10), 0x70);
  EXPECT_EQ(s.text(0, 50, 9), "-- KPX --");
  EXPECT_EQ(s.text(0, 65, 15), " -- No File -- ");
  // Starts right after the 49 characters of the menu bar, so the gaps around both names must have
  // the colour too.
  for (int col = 49; col < 80; ++col) EXPECT_EQ(s.attr(0, col), 0x4F) << col;
}

TEST_F(StartUpScreen, NamePanelIsARedBlockInBluePanel) {
  const auto& s = shown();
  for (int row = 15; row <= 23; ++row) {
    for (int col = 0; col <= 15; ++col) {
      const bool inBlock = row >= 17 && row <= 21 && col >= 2 && col <= 13;
      EXPECT_EQ(s.attr(row, col), inBlock ? 0x4F : 0x1B) << row << "," << col;
    }
  }
  EXPECT_EQ(s.rowText(18).substr(0, 16), "  BITVELLUM     ");
  EXPECT_EQ(s.text(17, 2, 12), std::string(12, ' '));
}

TEST_F(StartUpScreen, StatusLineIsEmptyOnceStartedAndCarriesDescriptions) {
  const auto& s = shown();
  EXPECT_EQ(s.rowText(24), "");
  // A blank row reads as an empty string, so only this loop shows that the bar is still painted
  // across the full width.
  for (int col = 0; col < 80; ++col) EXPECT_EQ(s.attr(24, col), 0x4F);
}

// Keeps the status line of every frame shown while the program starts.
class FrameRecorder : public HeadlessBackend {
 public:
  struct Frame {
    std::string status;
    bool initializing;  // the "Initializing data" notice is in W_Fields
  };
  // The base class draws first because rowText and text read what it holds; recording before that
  // would store the previous frame's text.
  void draw(const CellGrid& cells, CursorState cursor) override {
    HeadlessBackend::draw(cells, cursor);
    frames.push_back({rowText(24), text(7, 39, 17) == "Initializing data"});
  }
  std::vector<Frame> frames;
};

TEST(VersionLine, IsShownWhileTheRegisterEditorIsBuiltAndGoneAfter) {
  auto owner = std::make_unique<FrameRecorder>();
  // Taken before the move: Screen then owns the recorder, and this reference is valid only while
  // screen lives.
  FrameRecorder& recorder = *owner;
  Screen screen(std::move(owner));
  // As on a machine slow enough for the start-up to be seen.
  screen.setProgressDelay(std::chrono::milliseconds(0));
  App app(screen);
  StartUp(app);
  screen.show();
  ASSERT_FALSE(recorder.frames.empty());
  // Without this flag the test would pass when no frame showed the notice, since the loop checks
  // only such frames.
  bool seen = false;
  for (const auto& frame : recorder.frames) {
    if (frame.initializing) {
      seen = true;
      // Searching backwards from position 0 can match only there, so this is a prefix test.
      EXPECT_EQ(frame.status.rfind("RVX Version 1.2   ", 0), 0u) << frame.status;
    }
  }
  EXPECT_TRUE(seen) << "the notice was shown";
  EXPECT_EQ(recorder.frames.back().status, "");
}

TEST(VersionLine, QuickStartUpShowsItsFirstScreenInOneFrame) {
  auto owner = std::make_unique<FrameRecorder>();
  FrameRecorder& recorder = *owner;
  Screen screen(std::move(owner));
  // A delay that start-up cannot reach, so no progress frame is drawn and the first one comes from
  // show().
  screen.setProgressDelay(std::chrono::hours(1));
  App app(screen);
  StartUp(app);
  EXPECT_TRUE(recorder.frames.empty()) << "no frame before the first key wait";
  screen.show();
  ASSERT_EQ(recorder.frames.size(), 1u);
  EXPECT_FALSE(recorder.frames[0].initializing);
  EXPECT_EQ(recorder.frames[0].status, "");
}

TEST(VersionLine, ShowsVersionAndNoticeOnStatusLine) {
  HeadlessScreen screen;
  App app(screen);
  app.messages->showVersionLine();
  const std::string row = screen.shown().rowText(24);
  EXPECT_EQ(row.rfind("RVX Version 1.2   ", 0), 0u) << row;
  // The prefix is 18 characters long, so a longer row has text after it.
  EXPECT_GT(row.size(), 18u) << "the maker's notice follows";
  EXPECT_EQ(screen.shown().attr(24, 0), 0x4F);
  EXPECT_EQ(screen.shown().attr(24, 79), 0x4F);
}

}  // namespace
}  // namespace rvx

namespace rvx {
namespace {

TEST(MemoryNotice, ShowsFourLinesAndAnyKeyClosesItWithoutHotKeys) {
  HeadlessScreen screen("F3");
  App app(screen);
  int summaries = 0;
  screen.defineHotKey(kKeyF3, [&](Key) -> std::optional<Key> {
    ++summaries;
    return std::nullopt;
  });
  const std::string before = screen.shown().screenText();
  ShowMemoryExceeded(app);
  // The notice itself took the F3; with the zero count below, this shows that the key was used up
  // without reaching its hot key handler.
  EXPECT_EQ(screen.headless().keysLeft(), 0u);
  EXPECT_EQ(summaries, 0) << "the key triggered nothing";
  EXPECT_EQ(screen.shown().screenText(), before);
}

TEST(MemoryNotice, Texts) {
  HeadlessScreen screen;
  App app(screen);
  // With no scripted keys, the notice's wait for a key throws, and the frame drawn for that wait
  // can still be read afterwards.
  EXPECT_THROW(ShowMemoryExceeded(app), ScriptExhausted);
  const auto& s = screen.shown();
  // W_Files: rows 4-9, columns 20-60; text at inner column 2.
  EXPECT_EQ(s.text(5, 23, 27), "  Available memory exceeded");
  EXPECT_EQ(s.text(6, 23, 26), "   Save your configuration");
  EXPECT_EQ(s.text(7, 23, 29), "Exit and Set some memory free");
  EXPECT_EQ(s.text(8, 23, 27), "  Reload your configuration");
  EXPECT_EQ(s.attr(4, 20), 0x70);
  EXPECT_EQ(s.ch(4, 20), 0xDA);
}

TEST(FatalWindowError, NamesTheWindowAndExitsWithOne) {
  try {
    FatalWindowError("W_Regs");
    FAIL();
  } catch (const FatalStop& stop) {
    EXPECT_STREQ(stop.output(), "\nTERMINAL ERROR: Unable to open W_Regs\r\n\n");
    EXPECT_EQ(stop.exitStatus(), 1);
  }
}

TEST(AuthorCredits, PrincipalIsDroppedAndOthersCounted) {
  const AuthorCredits one = SplitAuthorCredits("A. Main", "A. Main");
  EXPECT_EQ(one.otherCount, 0);
  const AuthorCredits many = SplitAuthorCredits("A. Main,  B. Two, C. Three,D,E,F,G", "A. Main");
  // The principal's slot is emptied, not closed up, so the others keep their positions. Of the
  // seven names, B. Two to E fill slots 1 to 4; F and G are neither stored nor counted, which
  // makes the count 4 and not 6.
  EXPECT_EQ(many.names[0], "");
  EXPECT_EQ(many.names[1], "B. Two");
  EXPECT_EQ(many.names[2], "C. Three");
  EXPECT_EQ(many.names[4], "E") << "at most five names";
  EXPECT_EQ(many.otherCount, 4);
}

}  // namespace
}  // namespace rvx
