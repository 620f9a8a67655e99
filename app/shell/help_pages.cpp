/*
 * Holds the text of the help screens as constant tables and shows the one asked for. Each table
 * lists texts by row and column and frames by their top, left, bottom and right edges. HelpPage
 * picks the table for a HelpScreen value, ShowHelp passes it on to ShowPage, and the small
 * functions at the end each name one screen for their callers. The tables have static storage, so
 * a page may refer to them after HelpPage has returned. The key lists are plain text, separate
 * from the key tables that drive the windows: a key changed there must be changed here too.
 */
#include "app/shell/help_pages.hpp"

#include <array>

namespace rvx {
namespace {

// Every text stands exactly as shown, leading blanks, double blanks and the
// alignment blanks of the key lists included.

constexpr std::array kRegisters{
    PageText(1, 32, "PickOne window"),
    PageFrame(0, 25, 2, 52),
    PageText(3, 15, "Home,End   : Move between \"PickOne\" selections"),
    PageText(4, 15, "Enter      : Accept current selection"),
    PageText(7, 10, "Registers window"),
    PageFrame(6, 4, 8, 31),
    PageText(7, 49, "Register Detail window"),
    PageFrame(6, 46, 8, 73),
    PageText(9, 4, "Enter hexadecimal value or \"PickOne\""),
    PageText(9, 46, "Enter binary value or \"PickOne\""),
    PageText(10, 4, "Tab: Go to Register Detail window"),
    PageText(10, 46, "Tab: Go to Registers window"),
    PageText(12, 15, "Arrows     : Move between data entry fields"),
    PageText(13, 15, "PgUp/PgDn  : Go to previous/next register"),
    PageText(14, 15, "Enter      : Accept current value"),
    PageText(15, 15, "Ctrl-Enter : Exit and accept changes"),
    PageText(16, 15, "Esc        : Quit without saving"),
    PageText(17, 15, "F1         : Context-sensitive help"),
    PageText(18, 15, "F3         : View current register summary"),
    PageText(19, 15, "F4         : Start QuickSearch"),
    PageText(20, 15, "F8         : Apply commands"),
    PageText(21, 15, "             (resets command fields to \"NullCommand\")"),
};

// Key names are padded to 11 characters before the colon, so with lines starting at column 15 the
// descriptions line up at column 28. Keep the padding when adding a key.
constexpr std::array kQuestion{
    PageText(2, 32, "PickOne window"),
    PageFrame(1, 25, 3, 52),
    PageText(4, 15, "Home,End   : Move between \"PickOne\" selections"),
    PageText(5, 15, "Enter      : Accept current selection"),
    PageText(8, 31, "Registers window"),
    PageFrame(7, 25, 9, 52),
    PageText(10, 25, "Enter binary value or \"PickOne\""),
    PageText(12, 15, "Enter      : Accept current value"),
    PageText(13, 15, "F1         : Context-sensitive help"),
    PageText(14, 15, "F3         : View current register summary"),
};

// Titles are centred by hand. A frame from column 25 to 52 leaves 26 columns inside, so a title
// starts at 26 plus half the spare width: this one has 22 characters, leaving 4 spare, and starts
// at 28. A changed title needs a new column.
constexpr std::array kInitialization{
    PageText(2, 32, "PickOne window"),
    PageFrame(1, 25, 3, 52),
    PageText(4, 15, "Home,End   : Move between \"PickOne\" selections"),
    PageText(5, 15, "Enter      : Accept current selection"),
    PageText(8, 28, "Initialization  window"),
    PageFrame(7, 25, 9, 52),
    PageText(10, 25, "Enter value or \"PickOne\""),
    PageText(12, 15, "Arrows     : Move between initialization variables"),
    PageText(13, 15, "PgUp/PgDn  : Go to previous/next register"),
    PageText(14, 15, "Enter      : Accept current value and implement"),
    PageText(15, 15, "Esc        : Quit without saving"),
    PageText(16, 15, "F3         : View current register summary"),
};

// The last three lines are the editing keys, left out when the window only views.
constexpr std::array kCodeSequence{
    PageText(2, 29, "Code Sequence window"),
    PageFrame(1, 25, 3, 52),
    PageText(4, 15, "Arrows     : Move between commands"),
    PageText(5, 15, "PgUp,PgDn  : Go to previous/next \"Apply Commands\""),
    PageText(6, 15, "Home,End   : Go to beginning/end of code sequence"),
    PageText(7, 15, "Enter,Esc  : Exit"),
    PageText(9, 15, "F1         : Context-sensitive help"),
    PageText(10, 15, "F3         : View register summary at cursor"),
    PageText(11, 15, "F5         : Edit register configuration at cursor"),
    PageText(12, 15, "F6         : Delete command at cursor"),
    PageText(13, 15, "F7         : Delete command set around cursor"),
};
// Counts the F5, F6 and F7 lines from the end of the table. A line added after them, or an editing
// key added or removed, must change this number, or the viewing page loses or keeps the wrong
// lines.
constexpr std::size_t kCodeSequenceEditLines = 3;

// The title has 18 characters, so 8 of the 26 columns are spare and it starts at 26 + 4 = 30.
constexpr std::array kQuickSearch{
    PageText(2, 30, "QuickSearch window"),
    PageFrame(1, 25, 3, 52),
    PageText(4, 15, "Enter      : Abandon search and return to current field"),
    PageText(5, 15, "Esc        : Abandon search and return to initial field"),
    PageText(6, 15, "Ctrl-N     : Find next match"),
};

// The paragraphs are broken into rows by hand, so a longer wording means moving words through the
// rows that follow. Row numbers left out, here 5, 10 and 14, make the gaps between paragraphs.
// Text starts at column 3, and the two blanks that open a continuation line bring it under the
// words after the dash.
constexpr std::array kEditors{
    PageText(2, 35, "Editors"),
    PageFrame(1, 25, 3, 52),
    PageText(4, 3, "  The RVX allows you to program a device in 3 different ways:"),
    PageText(6, 3, "- The Register Editor: in the Registers and Register Detail windows,"),
    PageText(7, 3, "  assign values to the register fields or select values in the pop-up"),
    PageText(8, 3, "  \"PickOne\" windows.  Build one or successive \"command sets\" by"),
    PageText(9, 3, "  updating any number of fields."),
    PageText(11, 3, "- The Command Editor: in the Command window, review the succession of"),
    PageText(12, 3, "  command sets, which constitute your \"code sequence\"; edit/delete/"),
    PageText(13, 3, "  insert any command set anywhere in this ordered sequence."),
    PageText(15, 3, "- The Function Editor: in the Initialization window, program the device"),
    PageText(16, 3, "  from a functional stand-point.  Select the desired values for high-"),
    PageText(17, 3, "  level parameters, and the RVX will show you how to implement them."),
    PageText(18, 3, "  The RVX provides explanations along the way and stores the"),
    PageText(19, 3, "  corresponding command sets in memory."),
};

// The longest name sets the table's columns: "WOC: " takes 5 characters, "Write-Only-Command" 18
// and two blanks follow, so the dash stands at offset 25 in all four type lines. A longer name
// would mean padding the other three again. The RW line is the widest: 73 characters from column
// 3, ending in column 75.
constexpr std::array kFieldTypes{
    PageText(2, 33, "Field  Types"),
    PageFrame(1, 25, 3, 52),
    PageText(4, 3, "The RVX considers the following types of fields:"),
    PageText(6, 3, "RO:  Read-Only           -  Only accessible for Read operations"),
    PageText(7, 3, "RW:  Read-Write          -  Accessible for both Read and Write operations"),
    PageText(8, 3, "WO:  Write-Only          -  Only accessible for Write operations"),
    PageText(9, 3, "WOC: Write-Only-Command  -  Only accessible for Write operations"),
    PageText(11, 3, "     In a Write Register operation where the user is only interested"),
    PageText(12, 3, "     in updating some of the fields, the RVX automatically sets the"),
    PageText(13, 3, "     other fields of the register to the right values."),
    PageText(15, 3, "     - For a \"status\" field (RW, WO), the RVX duplicates the latest"),
    PageText(16, 3, "       modified value of that field."),
    PageText(18, 3, "     - For a \"command\" field (WOC), the RVX uses the default value"),
    PageText(19, 3, "       \"NullCommand\" (All command fields have one)."),
};

// Laid out as the Editors page is, with rows 7, 12 and 17 left out as gaps. The title has 17
// characters, an odd number, so the spare 9 columns split into 4 before it and 5 after.
constexpr std::array kCodeGeneration{
    PageText(2, 30, "C Code Generation"),
    PageFrame(1, 25, 3, 52),
    PageText(4, 3, "  After you have built a code sequence, the RVX can generate the"),
    PageText(5, 3, "  equivalent C code in two different ways: using \"OUT\" or \"MODIFY\""),
    PageText(6, 3, "  function calls."),
    PageText(8, 3, "- OUT (Register Offset, Register Value)"),
    PageText(9, 3, "  The RVX generates Write Register operations setting the entire"),
    PageText(10, 3, "  registers (all fields).  The RVX assumes that the device is in the"),
    PageText(11, 3, "  reset configuration at the beginning of the code sequence."),
    PageText(13, 3, "- MODIFY (Register Offset, Partial Register Value, Mask)"),
    PageText(14, 3, "  Each function call only writes the register fields that you have"),
    PageText(15, 3, "  updated.  The current value of the other fields is not included."),
    PageText(16, 3, "  The initial state of the device is irrelevant."),
    PageText(18, 3, "  Refer to the user's guide for directions on how to implement"),
    PageText(19, 3, "  the OUT and MODIFY functions."),
};

}  // namespace

// Without a default case, a compiler that checks switches over enumerations can point out a
// HelpScreen value added without its page.
Page HelpPage(HelpScreen screen) {
  switch (screen) {
    case HelpScreen::Registers:
      return kRegisters;
    case HelpScreen::Question:
      return kQuestion;
    case HelpScreen::Initialization:
      return kInitialization;
    case HelpScreen::CodeSequence:
      return kCodeSequence;
    case HelpScreen::CodeSequenceView:
      // The viewing page is the front of the editing page, not a table of its own: 11 items less 3
      // leaves 8, ending with the F3 line. Changes to the shared lines therefore reach both pages.
      return Page(kCodeSequence).first(kCodeSequence.size() - kCodeSequenceEditLines);
    case HelpScreen::QuickSearch:
      return kQuickSearch;
    case HelpScreen::Editors:
      return kEditors;
    case HelpScreen::FieldTypes:
      return kFieldTypes;
    case HelpScreen::CodeGeneration:
      return kCodeGeneration;
  }
  // Reached only by a value that is none of the cases above; it gives an empty page.
  return {};
}

// The way to the screen shared by all the functions below.
void ShowHelp(App& app, HelpScreen screen) {
  ShowPage(app, HelpPage(screen));
}

void showRegistersHelp(App& app) {
  ShowHelp(app, HelpScreen::Registers);
}
void showQuestionHelp(App& app) {
  ShowHelp(app, HelpScreen::Question);
}
void showInitializationHelp(App& app) {
  ShowHelp(app, HelpScreen::Initialization);
}
// The flag must be the one the window was opened with, so that the page lists F5 to F7 only where
// those keys act. The F1 row of the Code Sequence window's key table passes it from its loop
// object.
void showCodeSequenceHelp(App& app, bool editAllowed) {
  ShowHelp(app, editAllowed ? HelpScreen::CodeSequence : HelpScreen::CodeSequenceView);
}
void showQuickSearchHelp(App& app) {
  ShowHelp(app, HelpScreen::QuickSearch);
}
void showEditorsHelp(App& app) {
  ShowHelp(app, HelpScreen::Editors);
}
void showFieldTypesHelp(App& app) {
  ShowHelp(app, HelpScreen::FieldTypes);
}
void showCodeGenerationHelp(App& app) {
  ShowHelp(app, HelpScreen::CodeGeneration);
}

}  // namespace rvx
