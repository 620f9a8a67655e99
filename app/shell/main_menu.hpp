// The main menu: the bar on the top row with its four pull-downs (built from
// the menu tree, menu_tree.hpp), the main loop that runs it, the main menu's
// key table, and the menu's own commands ("New", Quit).
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "app/shell/key_sets.hpp"
#include "app/shell/menu_tree.hpp"
#include "screen/menu.hpp"

namespace rvx {

struct App;

class MainMenu {
 public:
  MainMenu();
  ~MainMenu();
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  bool built() const { return m_bar != nullptr; }
  Menu& bar() { return *m_bar; }
  // The pull-down of a bar item.
  Menu& pullDown(PullDown which);
  // Takes the bar and any pull-down off the screen.
  void hide();

 private:
  friend void BuildMenus(App& app);
  friend struct MainMenuKeys;
  std::unique_ptr<Menu> m_bar;
  bool m_passingQuit = false;  // "Quit<ESC> " reached sideways from a pull-down
};

// What the main menu's keys work on: the program, and while the menus have
// the keyboard their state (null for the hot keys, which also act while a
// command that pushes no key set of its own runs).
struct MainMenuKeys {
  App& app;
  MenuRunState* menus = nullptr;
  // A sideways move out of a pull-down onto "Quit<ESC> " only highlights it;
  // the next sideways move opens its neighbour's pull-down.
  bool& passingQuit();
};
using MainMenuMove = std::optional<Key> (*)(MainMenuKeys& keys, Key key);
using MainMenuKey = KeyCommand<MainMenuKeys, MainMenuMove>;
// The main menu's keys: MAIN_MENU_KEYS (rows with a set name), then the keys
// the menus see before their own handling (rows with a move).
std::span<const MainMenuKey> MainMenuKeyTable();

// Creates the bar, the pull-downs and every item, in menu-tree order.
void BuildMenus(App& app);
// The main loop: pushes MAIN_MENU_KEYS, runs the bar until Quit is confirmed,
// pops the set.
void RunMainMenu(App& app);

// "New": asks, then loads the reset values, empties the code sequence, resets
// the initialization variables and shows that no file is loaded.
void ResetCodeSequence(App& app);
// Quit's question, which warns when the code sequence is not saved; true
// when it was answered Y.
bool ConfirmQuit(App& app);

}  // namespace rvx
