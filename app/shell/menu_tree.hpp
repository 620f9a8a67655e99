// The menu tree: every bar item and pull-down item as one record with its
// text, hot key, command, status-line description and options, in the order
// they appear. The menus are built from this table alone (main_menu.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "screen/keys.hpp"
#include "screen/menu.hpp"

namespace rvx {

struct App;

using ShellCommandFunction = CommandResult (*)(App& app);

// A menu item's options, combined with |.
enum class MenuOptions : std::uint8_t {
  None = 0,
  HideWhileRunning = 1,  // the pull-down leaves the screen while the command runs
  CloseAfter = 2,        // the menu level is left after the command (unless cancelled)
};
constexpr MenuOptions operator|(MenuOptions a, MenuOptions b) {
  return static_cast<MenuOptions>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool has(MenuOptions options, MenuOptions option) {
  return (static_cast<std::uint8_t>(options) & static_cast<std::uint8_t>(option)) != 0;
}

struct MenuItemSpec {
  std::string_view text;  // empty: a separator
  Key hotKey = kKeyNone;
  // What the item runs; null for a bar item that opens its pull-down.
  ShellCommandFunction command = nullptr;
  std::string_view description;
  MenuOptions options = MenuOptions::None;
  // A bar item's pull-down and the column it opens at (row 1).
  std::span<const MenuItemSpec> pullDown = {};
  int pullDownColumn = 0;

  bool separator() const { return text.empty(); }
};

// The pull-downs in bar order.
enum class PullDown { Files = 0, Edit = 1, View = 2, Help = 3 };

// The bar's items; the first four open the pull-downs.
std::span<const MenuItemSpec> BarItems();

}  // namespace rvx
