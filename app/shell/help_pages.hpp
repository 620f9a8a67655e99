// The built-in operating manual: eight help screens, each a page of fixed
// text with a framed title, shown in the help window until any key.
//
// F1 shows the screen of the window that has the keyboard: the Register
// editor (showRegistersHelp), a Function-editor question on one field
// (showQuestionHelp), the Initialization window, the Code Sequence window and
// QuickSearch. The Help menu shows all but the question screen.
#pragma once

#include "app/shell/pages.hpp"

namespace rvx {

struct App;

enum class HelpScreen {
  Registers,
  Question,
  Initialization,
  CodeSequence,      // as from "Edit Code Sequence": with F5, F6 and F7
  CodeSequenceView,  // as from "View Code Sequence": ends with F3
  QuickSearch,
  Editors,
  FieldTypes,
  CodeGeneration,
};

// The page of a help screen.
Page HelpPage(HelpScreen screen);
// Shows a help screen and waits for one key with the hot keys suspended.
void ShowHelp(App& app, HelpScreen screen);

void showRegistersHelp(App& app);
void showQuestionHelp(App& app);
void showInitializationHelp(App& app);
// The Code Sequence window's keys; F5, F6 and F7 only when the window edits
// (`editAllowed`), not when it only views.
void showCodeSequenceHelp(App& app, bool editAllowed);
void showQuickSearchHelp(App& app);
void showEditorsHelp(App& app);
void showFieldTypesHelp(App& app);
void showCodeGenerationHelp(App& app);

}  // namespace rvx
