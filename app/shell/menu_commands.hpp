// What each menu item does: one table beside the menu tree (menu_tree.hpp),
// item -> command. The menus are built from the tree and run the command
// this table gives for the item.
#pragma once

#include <optional>

#include "screen/menu.hpp"
#include "app/shell/menu_tree.hpp"

namespace rvx {

struct App;

using ShellCommandFunction = CommandResult (*)(App& app);

// The command of a menu item; nothing for the bar items that open a
// pull-down and for separators.
std::optional<ShellCommandFunction> CommandOf(ShellCommand item);

// Runs the command of a menu item (nothing to run: Done).
CommandResult RunShellCommand(App& app, ShellCommand item);

}  // namespace rvx
