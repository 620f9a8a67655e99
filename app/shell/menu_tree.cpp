/*
 * Holds the menus as constant tables, one array for each pull-down and one for the bar, and hands
 * out the bar. A bar item with a null command carries a span over its pull-down's array, so a
 * caller reaches the whole tree from the bar alone. Some commands return their own result, while
 * others are wrapped or written as lambdas to give a fixed one. The result matters where an item
 * has CloseAfter, because a cancelled command keeps the menu level open.
 */
#include "app/shell/menu_tree.hpp"

#include <array>

#include "app/editor/register_summary.hpp"
#include "app/files/file_commands.hpp"
#include "app/sequence/code_sequence_window.hpp"
#include "app/sequence/edit_at.hpp"
#include "app/shell/app.hpp"
#include "app/shell/help_pages.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/windows.hpp"
#include "app/wizard/initialization_window.hpp"

namespace rvx {
namespace {

using O = MenuOptions;
using Result = CommandResult;

// A command that cannot be cancelled (whatever it returns is not needed).
template <auto Run>
Result done(App& app) {
  // Run is a template argument, so each use makes a separate plain function whose address fits the
  // command pointer, with nothing to store beside it.
  Run(app);
  return Result::Done;
}

constexpr O kHide = O::HideWhileRunning;
// The default text is empty, which is what separator() tests, and the default command is null, so
// there is nothing to run.
constexpr MenuItemSpec kSeparator{};

// The array's length is deduced from its initialisers, so an item is added just by writing it in
// its place. The array has static storage, which the span in kBar relies on.
constexpr std::array kFiles{
    MenuItemSpec{"New", kKeyNone, done<ResetCodeSequence>, "Reset Code Sequence"},
    MenuItemSpec{"Open", kKeyNone, OpenSequenceFile, "Load Code Sequence from File"},
    MenuItemSpec{"Save", kKeyNone, SaveSequenceFile, "Save Code Sequence to File"},
    kSeparator,
    MenuItemSpec{"Save C / OUT", 't', GenerateCOut,
                 "Save Code Sequence using C function calls: OUT (Reg. Offset, Value)"},
    MenuItemSpec{"Save C / MOD", 'd', GenerateCModify,
                 "Save Code Sequence using C function calls: MODIFY (Reg. Offset, Value, Mask)"},
    MenuItemSpec{"Save ASM", 'm', GenerateAsm,
                 "Save Code Sequence as an Assembler table: Reg. Name, Value"},
    kSeparator,
    MenuItemSpec{"Save C (Reset)", 'r', GenerateCReset,
                 "Save reset values of all registers in C, using: OUT (Reg. Offset, Value)", kHide},
    MenuItemSpec{"Save C (Include)", 'i', GenerateCInclude,
                 "Save C \"Include\" file with symbols definitions for all registers", kHide},
    kSeparator,
    MenuItemSpec{"About RVX...", kKeyNone,
                 [](App& app) {
                   // ShowAboutBox is a method, so a lambda without captures adapts it to the
                   // command pointer. It returns Done, so CloseAfter takes effect and the
                   // pull-down is left once a key has closed the box.
                   app.windows->ShowAboutBox();
                   return Result::Done;
                 },
                 "", kHide | O::CloseAfter},
};

// Every editor started from here runs with the pull-down off the screen, so
// that nothing covers the rows being edited (the Code Sequence window's F5
// starts the Register editor).
constexpr std::array kEdit{
    MenuItemSpec{"Registers <F5>", kKeyF5, done<EditAtEnd>,
                 "Edit Register Content (at the end of the current Code Sequence)", kHide},
    MenuItemSpec{"Commands", kKeyNone,
                 [](App& app) {
                   // The lambda supplies the second argument: true to edit here, false in the View
                   // item of the same name.
                   RunCodeSequenceWindow(app, true);
                   return Result::Done;
                 },
                 "Edit Code Sequence", kHide},
    MenuItemSpec{"Functions", kKeyNone, done<runFunctionEditor>,
                 "Edit Initialization variables (at the end of the current Code Sequence)", kHide},
};

// These items leave out HideWhileRunning, unlike those of kEdit, so the pull-down stays on the
// screen while they run.
constexpr std::array kView{
    MenuItemSpec{"Registers <F3>", kKeyF3, done<SummaryAtCurrent>,
                 "View Summary of Register Values (at the end of the current Code Sequence)"},
    MenuItemSpec{"Commands", kKeyNone,
                 [](App& app) {
                   RunCodeSequenceWindow(app, false);
                   return Result::Done;
                 },
                 "View Code Sequence"},
};

constexpr std::array kHelp{
    MenuItemSpec{"Registers", kKeyNone, done<showRegistersHelp>,
                 "\"Register / Register Detail\" window operation", kHide},
    // From the menu the page describes the whole window, editing keys included.
    MenuItemSpec{"Commands", kKeyNone,
                 [](App& app) {
                   showCodeSequenceHelp(app, true);
                   return Result::Done;
                 },
                 "\"Code Sequence\" window operation", kHide},
    MenuItemSpec{"Functions", kKeyNone, done<showInitializationHelp>,
                 "\"Initialization\" window operation", kHide},
    MenuItemSpec{"Search", kKeyNone, done<showQuickSearchHelp>,
                 "QuickSearch operation (accessible from Register / Register Detail windows)",
                 kHide},
    kSeparator,
    MenuItemSpec{"Editors", kKeyNone, done<showEditorsHelp>, "The three editors of the RVX", kHide},
    MenuItemSpec{"Field Types", kKeyNone, done<showFieldTypesHelp>,
                 "The different types of register fields", kHide},
    MenuItemSpec{"Code Generation", kKeyNone, done<showCodeGenerationHelp>,
                 "Two ways to generate C code", kHide},
};

// The order must match PullDown, where Files is 0 and Help is 3. Each opening column is the one
// before it plus that item's text length and two: 0 + 7 + 2 = 9, 9 + 6 + 2 = 17, 17 + 6 + 2 = 25.
// A text of another length therefore calls for new columns to its right. Quit has no pull-down;
// when ConfirmQuit gives false it returns Cancelled, so CloseAfter does not leave the bar.
constexpr std::array kBar{
    MenuItemSpec{"Files  ", kKeyNone, nullptr, "Store and Save operations", O::None, kFiles, 0},
    MenuItemSpec{"Edit  ", kKeyF5, nullptr, "Edit device content", O::None, kEdit, 9},
    MenuItemSpec{"View  ", kKeyNone, nullptr, "View register values, commands", O::None, kView, 17},
    MenuItemSpec{"Help<F1>  ", kKeyF1, nullptr, "Bitvellum Operation", O::None, kHelp, 25},
    MenuItemSpec{"Quit<ESC> ", kKeyNone,
                 [](App& app) { return ConfirmQuit(app) ? Result::Done : Result::Cancelled; },
                 "Quit Bitvellum", O::CloseAfter},
};

}  // namespace

std::span<const MenuItemSpec> BarItems() {
  // The span points into static storage, so it stays valid for the whole run.
  return kBar;
}

}  // namespace rvx
