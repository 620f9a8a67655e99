/*
 * Drives the main menu with key scripts on a headless screen and checks what is then shown, which
 * state has changed and whether the program ended. A scenario either runs to a confirmed Quit,
 * where run returns the exit status, or lets its script run dry inside RunMainMenu, which throws
 * ScriptExhausted and leaves the screen as the last key made it. Most checks read that screen:
 * attribute 0x0F marks the highlighted item on the bar and in a pull-down, and row 24 holds the
 * status line with the item's description or a question.
 */
#include "app/shell/main_menu.hpp"

#include <gtest/gtest.h>

#include <string>

#include "screen/backend/headless.hpp"
#include "sequence/code_sequence.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "app/shell/windows.hpp"
#include "wizard/init_variables.hpp"
#include "app/wizard/initialization_window.hpp"

namespace rvx {
namespace {

// The whole program on a headless screen, driven by a key script. The script
// ends with what is needed to leave; a scenario that leaves early or waits for
// more keys fails.
struct Program {
  explicit Program(const std::string& keys) : screen(keys) {}
  // The script must end with a confirmed Quit. If it does not, the menu asks for one key too many
  // and ScriptExhausted leaves this call.
  int run() { return RunProgram(app); }
  // Runs until the script runs out, then shows what the screen had.
  const HeadlessBackend& runUntilScriptEnds() {
    StartUp(app);
    EXPECT_THROW(RunMainMenu(app), ScriptExhausted);
    return screen.shown();
  }
  // Declared before app, which is built from it and must be destroyed first.
  HeadlessScreen screen;
  App app{screen};
};

// The highlighted item of the open pull-down: its row text between the frame.
std::string highlightedItem(const HeadlessBackend& s, int left = 0) {
  // The pull-down is found by its highlight alone: the first row whose cell next to the left frame
  // has attribute 0x0F. The caller gives the pull-down's left column, 0 for Files and 9 for Edit.
  for (int row = 2; row < 24; ++row) {
    if (s.attr(row, left + 1) == 0x0F) {
      std::string text = s.text(row, left + 2, 18);
      // The text is UTF-8, and the set lists a space and the three bytes of the vertical frame
      // line. Trimming both also removes the right frame of a pull-down narrower than the 18
      // columns read.
      const auto end = text.find_last_not_of(" \xe2\x94\x82");
      return text.substr(0, end == std::string::npos ? 0 : end + 1);
    }
  }
  // No highlighted row, which the tests take as no pull-down open in that column.
  return "";
}

TEST(MainMenu, FirstLettersAndHotKeysInTheFilesPullDown) {
  struct Case {
    const char* keys;
    const char* highlighted;
  };
  // Six items start with S, so each S moves to the next of them and the seventh is back at "Save".
  // A hot key such as t goes straight to its item; both kinds of key move the highlight without
  // running the command.
  const Case cases[] = {
      {"Enter", "New"},
      {"Enter S", "Save"},
      {"Enter S S", "Save C / OUT"},
      {"Enter S S S", "Save C / MOD"},
      {"Enter S S S S", "Save ASM"},
      {"Enter S S S S S", "Save C (Reset)"},
      {"Enter S S S S S S", "Save C (Include)"},
      {"Enter S S S S S S S", "Save"},
      {"Enter t", "Save C / OUT"},
      {"Enter i", "Save C (Include)"},
      {"Enter T", "New"},  // upper case T is neither a hot key nor a first letter
      {"Enter A", "About RVX..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Program program(c.keys);
    const auto& s = program.runUntilScriptEnds();
    EXPECT_EQ(highlightedItem(s), c.highlighted) << s.screenText();
  }
}

TEST(MainMenu, DescriptionOfTheHighlightedItemIsOnTheStatusLine) {
  Program program("Enter t");
  const auto& s = program.runUntilScriptEnds();
  EXPECT_EQ(s.rowText(24), "Save Code Sequence using C function calls: OUT (Reg. Offset, Value)");
}

TEST(MainMenu, RightFromHelpHighlightsQuitWithoutAskingThenOpensFiles) {
  // The bar wraps: from Files, Left goes to Quit and a second Left to Help. Enter opens Help's
  // pull-down, and Right then reaches Quit, which has none to open.
  Program help("Left Left Enter Right");
  const auto& s = help.runUntilScriptEnds();
  EXPECT_EQ(s.text(0, 37, 12), " Quit<ESC>  ");
  EXPECT_EQ(s.attr(0, 38), 0x0F);
  EXPECT_EQ(s.rowText(24), "Quit Bitvellum") << "no question asked";

  // One more Right wraps from Quit to Files. Its pull-down opens without another Enter, so passing
  // over Quit does not end the pull-down mode.
  Program files("Left Left Enter Right Right");
  const auto& t = files.runUntilScriptEnds();
  EXPECT_EQ(highlightedItem(t), "New") << "the Files pull-down is open";
  EXPECT_EQ(t.attr(0, 1), 0x0F);
}

TEST(MainMenu, EscOnTheBarAnsweredNoKeepsTheHighlightAndYesQuits) {
  Program no("Right Right Esc n");
  const auto& s = no.runUntilScriptEnds();
  EXPECT_EQ(s.attr(0, 18), 0x0F) << "View stays highlighted";
  EXPECT_EQ(s.rowText(24), "View register values, commands");

  // Quitting must use up the whole script: a key left over would mean that the program ended
  // before the question was answered.
  Program yes("Right Esc y");
  EXPECT_EQ(yes.run(), 0);
  EXPECT_EQ(yes.screen.headless().keysLeft(), 0u);
}

TEST(MainMenu, EscInAPullDownClosesOnlyThePullDown) {
  Program program("Enter Esc");
  const auto& s = program.runUntilScriptEnds();
  EXPECT_EQ(highlightedItem(s), "");
  EXPECT_EQ(s.text(1, 1, 13), "[ Registers ]") << "the Registers window shows again";
  EXPECT_EQ(s.attr(0, 1), 0x0F);
}

TEST(MainMenu, HotKeysDoNothingAtTheQuitQuestion) {
  // F5 would queue an Enter that answers no, F3 would cover the question with
  // the summary, F6 would count towards the live-recording switch.
  for (const char* keys : {"Esc F5 y", "Esc F3 y", "Esc F6 F6 F6 F6 F6 y", "Left Enter F5 y"}) {
    SCOPED_TRACE(keys);
    Program program(keys);
    // Starts at a value the program does not return here, so a run that throws also fails the
    // status check.
    int status = -1;
    // A hot key that answered the question with no would put the program back in the menu, where y
    // does not quit, and the script would run out with an exception.
    EXPECT_NO_THROW(status = program.run()) << program.screen.shown().screenText();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(program.screen.shown().bellCount(), 0);
    EXPECT_FALSE(program.app.liveRecordSwitch.on());
    EXPECT_FALSE(program.screen.hasQueuedKeys());
  }
}

TEST(MainMenu, QuitItemAsksAndStaysOnNo) {
  // The second Enter asks again without any move on the bar, which shows that Quit kept the
  // highlight after N.
  Program program("Left Enter N Enter Y");
  EXPECT_EQ(program.run(), 0);
}

TEST(MainMenu, FiveF6PressesBeepOnceAndSetTheSwitch) {
  Program program("F6 F6 F6 F6 F6");
  const auto& s = program.runUntilScriptEnds();
  EXPECT_EQ(s.bellCount(), 1);
  EXPECT_TRUE(program.app.liveRecordSwitch.on());

  Program sixth("F6 F6 F6 F6 F6 F6");
  sixth.runUntilScriptEnds();
  EXPECT_FALSE(sixth.app.liveRecordSwitch.on());

  // The sixth press switches off and is also the first of the next five. With four more after
  // Right, presses 5 and 10 each beep and the switch ends up on.
  Program again("F6 F6 F6 F6 F6 F6 Right F6 F6 F6 F6");
  const auto& t = again.runUntilScriptEnds();
  EXPECT_EQ(t.bellCount(), 2) << "other keys do not reset the count";
  EXPECT_TRUE(again.app.liveRecordSwitch.on());
}

TEST(MainMenu, AboutBoxClosesTheFilesPullDown) {
  // A highlights About, Enter opens the box and x closes it. The Files pull-down does not come
  // back, though Files stays highlighted on the bar.
  Program program("Enter A Enter x");
  const auto& s = program.runUntilScriptEnds();
  EXPECT_EQ(highlightedItem(s), "") << s.screenText();
  EXPECT_EQ(s.attr(0, 1), 0x0F);
  EXPECT_EQ(s.rowText(24), "Store and Save operations");
}

TEST(MainMenu, AboutBoxContents) {
  // The script ends while the box waits for a key, so the box is still on the screen.
  Program program("Enter A Enter");
  const auto& s = program.runUntilScriptEnds();
  // W_About2 inner area starts at row 4, column 12; texts centred by (58 - n) / 2.
  const auto centred = [&](int row, const std::string& text) {
    return s.text(4 + row, 12 + (58 - static_cast<int>(text.size())) / 2,
                  static_cast<int>(text.size()));
  };
  EXPECT_EQ(centred(1, "    R V X    "), "    R V X    ");
  // The first cell of the title: 13 characters give (58 - 13) / 2 = 22, and 12 + 22 is column 34;
  // text row 1 is screen row 5.
  EXPECT_EQ(s.attr(5, 34), 0x1F);
  EXPECT_EQ(centred(4, "Bitvellum  Version 1.2"), "Bitvellum  Version 1.2");
  EXPECT_EQ(centred(5, "for Telvo's KPX"), "for Telvo's KPX");
  EXPECT_EQ(centred(7, "\"TV4812  Kapexon\""), "\"TV4812  Kapexon\"");
  EXPECT_NE(s.rowText(14).find("Authors:"), std::string::npos);
  EXPECT_EQ(s.attr(1, 9), 0x7F) << "W_About1 frame of blanks";
  EXPECT_EQ(s.ch(1, 9), ' ');
  EXPECT_EQ(s.attr(20, 9), 0x7F);
  EXPECT_NE(s.attr(21, 9), 0x7F) << "the About box ends on row 20";
}

TEST(MainMenu, CommandsInEditAndViewOpenTheCodeSequenceWindow) {
  // Edit allows F7 (it beeps on the reset entry); View ignores it. Enter
  // leaves the window and the pull-down is back.
  for (const bool edit : {true, false}) {
    Program program(edit ? "Right Enter C Enter F7" : "Right Right Enter C Enter F7");
    const auto& s = program.runUntilScriptEnds();
    EXPECT_EQ(s.text(3, 11, 45), "--------------  RESET VALUES  ---------------");
    EXPECT_EQ(s.bellCount(), edit ? 1 : 0);
  }
  Program program("Right Enter C Enter Enter");
  const auto& s = program.runUntilScriptEnds();
  // Cut to eight characters because the item's text may go on after its name.
  EXPECT_EQ(highlightedItem(s, 9).substr(0, 8), "Commands");
}

TEST(MainMenu, PgDnIsConsumedAndOnQuitEatsAFollowingEnter) {
  // Without the swallowing, Enter on Quit would ask its question, Right would be ignored there,
  // and row 24 would still show the question.
  Program program("PgDn Left PgDn Enter Right");
  const auto& s = program.runUntilScriptEnds();
  EXPECT_EQ(s.attr(0, 1), 0x0F) << "Enter was eaten, Right moved to Files";
  EXPECT_EQ(s.rowText(24), "Store and Save operations");
}

TEST(MainMenu, NewAnsweredYesEmptiesTheSequenceNoKeepsIt) {
  for (const bool yes : {false, true}) {
    Program program(yes ? "Enter Enter y" : "Enter Enter n");
    // StartUp is called here and not through runUntilScriptEnds, because the entry, the file name
    // and the variable must be put in place after it and before the menu reads its first key.
    StartUp(program.app);
    program.app.sequence->AppendApply();
    program.app.windows->showFileNameIndicator("\"DEMO.RVX\"");
    // A variable that a routine had set, shown so in the Initialization window.
    InitVariable& configuration =
        program.app.initializationWindow->variables[InitVar::Configuration];
    configuration.value = 1;
    program.app.windows->get(WindowId::W_FctVars)->write(0, 19, "Chosen        ");
    EXPECT_THROW(RunMainMenu(program.app), ScriptExhausted);
    // AppendApply made a second entry behind the reset entry. New removes it and keeps the reset
    // entry, so an emptied sequence counts 1, not 0.
    EXPECT_EQ(program.app.sequence->CountEntries(), yes ? 1u : 2u);
    EXPECT_EQ(configuration.value, yes ? kUndefined : 1u);
    // The Initialization window's first inner row: the variable's text at column 19.
    EXPECT_EQ(program.screen.shown().text(16, 17 + 19, 14),
              yes ? "Undefined     " : "Chosen        ");
    EXPECT_EQ(program.screen.shown().text(0, 65, 15),
              yes ? " -- No File -- " : "\"DEMO.RVX\"     ");
  }
}

}  // namespace
}  // namespace rvx

namespace rvx {
namespace {

TEST(MainMenu, F5OpensEditAndStartsRegistersFromTheBarOrAnotherPullDown) {
  // The Register editor starts; Esc and y leave it, back in the Edit pull-down.
  for (const char* keys : {"F5 F5", "Enter F5", "Right Right Enter F5", "Left Left Enter F5"}) {
    SCOPED_TRACE(keys);
    Program program(std::string(keys) + " Esc y");
    const auto& s = program.runUntilScriptEnds();
    EXPECT_EQ(highlightedItem(s, 9), "Registers <F5>") << s.screenText();
    EXPECT_EQ(s.attr(0, 10), 0x0F) << "Edit highlighted on the bar";
    // F5 works by queuing keys; one left in the queue would act later as if it had been typed.
    EXPECT_FALSE(program.screen.hasQueuedKeys());
    EXPECT_EQ(s.rowText(24), "Edit Register Content (at the end of the current Code Sequence)");
  }
}

TEST(ShutDown, LeavesTheClosingPanelAlone) {
  Program program("Esc y");
  EXPECT_EQ(program.run(), 0);
  const auto& s = program.screen.shown();
  // W_About2's inner area: rows 4-18 (19 for the panel), columns 12-68.
  const auto centred = [&](int row, std::string_view text) {
    const int n = static_cast<int>(text.size());
    return s.text(4 + row, 12 + (58 - n) / 2, n);
  };
  EXPECT_EQ(centred(2, "TELVO will appreciate your comments"),
            "TELVO will appreciate your comments");
  EXPECT_EQ(centred(3, "on this Version 1.2 of the"), "on this Version 1.2 of the");
  EXPECT_EQ(centred(6, "BITVELLUM"), "BITVELLUM");
  // BITVELLUM has 9 letters, so it starts at column 12 + 24 = 36 of row 4 + 6. The next check does
  // the same for the 35 characters on row 6, at column 23.
  EXPECT_EQ(s.attr(10, 12 + (58 - 9) / 2), 0x0C);
  EXPECT_EQ(s.attr(6, 12 + (58 - 35) / 2), 0x0F);
  EXPECT_EQ(centred(13, "--oOo--"), "--oOo--");
  for (int row = 13; row <= 16; ++row) EXPECT_NE(s.rowText(row), "") << "contact line " << row;
  EXPECT_EQ(s.attr(21, 9), 0x7F) << "one row taller than the About box";
  // Row 21 is the panel's last; the row under it has the plain attribute 0x07, so nothing of the
  // panel reaches it.
  EXPECT_EQ(s.attr(22, 9), 0x07);
  EXPECT_EQ(s.attr(19, 11), 0x1F) << "W_About2 frame of blanks";
  EXPECT_EQ(s.rowText(0), "") << "every other window is closed";
  EXPECT_EQ(s.rowText(24), "");
}

}  // namespace
}  // namespace rvx
