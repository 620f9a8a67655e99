// The menu tree: every bar item and pull-down item with its text, hot key,
// status-line description, command and options, in the order they appear.
// The menus are built from this table alone (see main_menu.cpp), so the texts
// live in one place.
#pragma once

#include <span>
#include <string_view>

namespace rvx {

// What a menu item does when it is chosen. The bar items that open a pull-down
// name the pull-down; every other value is one command of the program.
enum class ShellCommand {
  None,  // separators
  FilesMenu,
  EditMenu,
  ViewMenu,
  HelpMenu,
  Quit,
  ResetCodeSequence,
  LoadCodeSequence,
  SaveCodeSequence,
  SaveCOut,
  SaveCModify,
  SaveAsm,
  SaveCReset,
  SaveCInclude,
  ShowAboutBox,
  EditAtEnd,
  EditCommands,
  RunFunctionEditor,
  SummaryAtCurrent,
  ViewCommands,
  ShowRegistersHelp,
  ShowCodeSequenceHelp,
  ShowInitializationHelp,
  ShowQuickSearchHelp,
  ShowEditorsHelp,
  ShowFieldTypesHelp,
  ShowCodeGenerationHelp,
};

struct MenuItemSpec {
  std::string_view text;
  int hotKey = 0;  // 0: none
  std::string_view description;
  ShellCommand command = ShellCommand::None;
  bool separator = false;
  bool hideWhileRunning = false;  // the pull-down leaves the screen while the command runs
  bool closeAfter = false;        // the menu level is left after the command (unless cancelled)
};

// The pull-downs in bar order, with the column each opens at (row 1).
enum class PullDown { Files = 0, Edit = 1, View = 2, Help = 3 };
inline constexpr int kPullDownCount = 4;
inline constexpr int kPullDownColumns[kPullDownCount] = {0, 9, 17, 25};

std::span<const MenuItemSpec> BarItems();
std::span<const MenuItemSpec> PullDownItems(PullDown pullDown);

}  // namespace rvx
