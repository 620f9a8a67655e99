/*
 * Checks the status line's questions and messages and the note window, each on an App that is
 * built but not started. Scripted keys answer the prompts; the tests then compare the returned
 * answer, the keys left and the cells shown. A script that runs out inside a question leaves it on
 * the screen, so its layout can be read.
 */
#include "app/shell/messages.hpp"

#include <gtest/gtest.h>

#include <string>

#include "screen/backend/headless.hpp"
#include "app/shell/app.hpp"
#include "app/shell/windows.hpp"

namespace rvx {
namespace {

TEST(AskYesNo, OnlyYMeansYesAndOtherKeysAreIgnored) {
  struct Case {
    const char* keys;
    bool yes;
  };
  const Case cases[] = {
      {"Y", true},
      {"y", true},
      {"N", false},
      {"n", false},
      {"Enter", false},
      {"Esc", false},
      {"F1 Up Down Left Right PgDn a 1 y", true},
      {"F1 Right q Enter", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    HeadlessScreen screen(c.keys);
    App app(screen);
    EXPECT_EQ(app.messages->askYesNo("Quit", " - Are you sure ? (Y/N) "), c.yes);
    // An early answer would leave keys unread, so this also proves that the ignored keys did not
    // decide.
    EXPECT_EQ(screen.headless().keysLeft(), 0u) << "every key was read";
    EXPECT_EQ(screen.shown().rowText(24), "") << "the question is cleared";
  }
}

TEST(AskYesNo, ShowsLabelQuestionAndDefaultUnderCursor) {
  // F1 is no answer, so the question is still waiting when the script runs out and has not been
  // cleared.
  HeadlessScreen screen("F1");
  App app(screen);
  EXPECT_THROW(app.messages->askYesNo("Quit", " - Are you sure ? (Y/N) "), ScriptExhausted);
  const auto& s = screen.shown();
  EXPECT_EQ(s.rowText(24), "Quit - Are you sure ? (Y/N) N");
  EXPECT_EQ(s.attr(24, 0), 0x4E) << "label highlighted";
  EXPECT_EQ(s.attr(24, 4), 0x4F) << "question in the status colour";
  EXPECT_TRUE(s.cursor().visible);
  EXPECT_EQ(s.cursor().row, 24);
  // The label's 4 and the question's 24 characters fill columns 0 to 27, so the cursor stands on
  // the default N at 28.
  EXPECT_EQ(s.cursor().col, 28);
}

TEST(PromptKey, ReturnsTheAllowedCharacterInUpperCase) {
  struct Case {
    const char* keys;
    const char* allowed;
    char defaultChoice;
    char result;
  };
  // Enter returns the default, raised to upper case; with default 0 there is none and Enter is
  // ignored. Esc gives 0 even when a default exists.
  const Case cases[] = {
      {"Enter", "ABC", 'b', 'B'},
      {"Enter c", "ABC", 0, 'C'},
      {"x Esc", "ABC", 'a', 0},
      {"F5 a", "ABC", 0, 'A'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    HeadlessScreen screen(c.keys);
    App app(screen);
    EXPECT_EQ(app.messages->promptKey(c.allowed, c.defaultChoice), c.result);
  }
}

TEST(StatusLine, LabelThenTextAndWaitingMessage) {
  HeadlessScreen screen("x");
  App app(screen);
  Messages& messages = *app.messages;
  messages.showStatusLabel("Loading...", " DEMO.RVX");
  EXPECT_EQ(screen.shown().rowText(24), "Loading... DEMO.RVX");
  EXPECT_EQ(screen.shown().attr(24, 0), 0x4E);
  // The label fills columns 0 to 9 and the text starts with a blank at 10, so this is the D of the
  // file name.
  EXPECT_EQ(screen.shown().attr(24, 11), 0x4F);
  messages.showStatusAndWait("Unable to open file");
  EXPECT_EQ(screen.headless().keysLeft(), 0u);
  EXPECT_EQ(screen.shown().rowText(24), "");
}

TEST(StatusLine, WaitingMessageAndPromptReadWithHotKeysSuspended) {
  HeadlessScreen screen("F5 F5 F3 y");
  App app(screen);
  // Stays 0 if the hot keys are suspended. The first F5 just dismisses the message; the prompt
  // skips F5 and F3 and takes y. Had an action run, its queued Enter would have chosen the default
  // N.
  int actions = 0;
  for (Key key : {kKeyF3, kKeyF5}) {
    screen.defineHotKey(key, [&](Key k) -> std::optional<Key> {
      ++actions;
      screen.queueKey(kKeyEnter);
      return k;
    });
  }
  app.messages->showStatusAndWait("Unable to open file");
  EXPECT_EQ(app.messages->promptKey("YN", 'N'), 'Y');
  EXPECT_EQ(actions, 0);
  EXPECT_FALSE(screen.hasQueuedKeys());
}

TEST(MessageWindow, NoteWrapsAtWidthAndAtCarriageReturnAndCoversQuickSearch) {
  HeadlessScreen screen;
  App app(screen);
  ShellWindows& windows = *app.windows;
  windows.open(WindowId::W_Search);
  // Row 15 is the top border row of the note. Its text is kept to prove that closing the note
  // brings QuickSearch back.
  const std::string below = screen.shown().rowText(15);
  // A carriage return starts a new line. The second part also wraps by itself: with "the" it would
  // need 26 columns and the window has 25, so "the" moves down whole.
  app.messages->openMessage("Baud rate: 9600\rClock: 1843200 Hz from the RxC pin\rDone");
  const auto& s = screen.shown();
  // Inner area: rows 16-22, columns 54-78 (25 columns).
  EXPECT_EQ(s.ch(15, 53), 0xC9) << "double border";
  EXPECT_EQ(s.ch(23, 79), 0xBC);
  EXPECT_EQ(s.text(16, 54, 25), "Baud rate: 9600          ");
  EXPECT_EQ(s.text(17, 54, 25), "Clock: 1843200 Hz from   ");  // between words
  EXPECT_EQ(s.text(18, 54, 25), "the RxC pin              ");
  EXPECT_EQ(s.text(19, 54, 25), "Done                     ");
  EXPECT_EQ(s.attr(16, 54), 0x0F);
  EXPECT_EQ(s.attr(15, 53), 0x09);
  app.messages->closeMessage();
  EXPECT_EQ(screen.shown().rowText(15), below);
}

}  // namespace
}  // namespace rvx
