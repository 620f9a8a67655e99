// The main menu: the bar on the top row with its four pull-downs, the main
// loop that runs it with the main menu's hot keys, the menu key handling
// around it, and the menu's own commands ("New", Quit). What each item runs
// is in menu_commands.hpp.
#pragma once

#include <memory>
#include <optional>

#include "screen/menu.hpp"
#include "app/shell/menu_tree.hpp"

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
  friend std::optional<Key> menuKeyHook(App& app, MenuRunState& state, Key key);
  std::unique_ptr<Menu> m_bar;
  bool m_passingQuit = false;  // "Quit<ESC> " reached sideways from a pull-down
};

// The menu key handling applied to every key before the menus' own.
std::optional<Key> menuKeyHook(App& app, MenuRunState& state, Key key);

// Creates the bar, the pull-downs and every item, in menu-tree order.
void BuildMenus(App& app);
// The main loop: pushes MAIN_MENU_KEYS, runs the bar until Quit is confirmed,
// pops the set.
void RunMainMenu(App& app);

// "New": asks, then loads the reset values, empties the code sequence, resets
// the initialization variables and shows that no file is loaded.
void ResetCodeSequence(App& app);
// Quit's question; true when it was answered Y.
bool ConfirmQuit(App& app);

}  // namespace rvx
