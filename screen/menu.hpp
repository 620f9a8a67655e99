// Menus: a horizontal bar whose items open vertical pull-downs or run
// commands, pull-downs whose items run commands.
//
// Running the bar (runMenuBar):
//   on the bar       Left / Right move the highlight (wrapping); Enter opens
//                    the item's pull-down or runs its command; Esc leaves the
//                    bar (runMenuBar returns Esc)
//   in a pull-down   Up / Down move (wrapping, skipping separators); Enter
//                    runs the item; Esc closes the pull-down; Left / Right
//                    close it and open the neighbouring bar item's pull-down
//                    (an item without one is only highlighted)
//   anywhere         a key equal to an item's hot key highlights that item
//                    (searching after the highlighted one, wrapping);
//                    otherwise a printable key equal (in upper case) to an
//                    item's first letter highlights the next such item
// The highlighted item's description goes to the message line. After a
// command the pull-down shows again with the same item highlighted; an item
// marked closeAfter leaves its menu level instead (the bar: runMenuBar
// returns), unless the command reports Cancelled. hideWhileRunning takes the
// pull-down off the screen while its command runs.
//
// A per-key hook sees every key first and may consume or replace it.
//
// A pull-down's items are a list view inside its frame: the view keeps the
// highlight and draws the item rows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "screen/key_table.hpp"
#include "screen/keys.hpp"
#include "screen/list_view.hpp"
#include "screen/window.hpp"

namespace rvx {

class Screen;
class Menu;

enum class CommandResult { Done, Cancelled };
using MenuCommand = std::function<CommandResult()>;

struct MenuItem {
  std::string text;
  Key hotKey = kKeyNone;
  std::string description;
  MenuCommand command;  // for a bar item with a pull-down: none
  std::shared_ptr<Menu> pullDown;
  bool separator = false;
  bool hideWhileRunning = false;
  bool closeAfter = false;
  bool selectable() const { return !separator; }
};

struct MenuStyle {
  std::uint8_t item = 0x70;
  std::uint8_t highlight = 0x0F;
  std::uint8_t frame = 0x70;  // frame and separators of a pull-down
  BorderStyle border = BorderStyle::Single;
  int padding = 1;  // blanks on each side of an item's text
};

class Menu {
 public:
  enum class Kind { Bar, PullDown };
  Menu(Kind kind, int row, int col, MenuStyle style = {});
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  Kind kind() const { return m_kind; }
  int row() const { return m_row; }
  int col() const { return m_col; }
  const MenuStyle& style() const { return m_style; }

  MenuItem& add(MenuItem item);
  void addSeparator();
  // Adds an item that opens a new pull-down at (row, col); returns the
  // pull-down, to be filled by the caller.
  Menu& addPullDown(MenuItem item, int row, int col, MenuStyle style);
  std::vector<MenuItem>& items() { return m_items; }
  const std::vector<MenuItem>& items() const { return m_items; }

  std::size_t highlighted() const;
  const MenuItem& highlightedItem() const { return m_items.at(highlighted()); }
  void setHighlighted(std::size_t index);
  // Hot key, then first letter; false when no item matches.
  bool highlightByKey(Key key);
  void moveHighlight(int step);  // wraps, skips separators

  // Screen column of a bar item (bars lay their items side by side).
  int itemColumn(std::size_t index) const;
  int width() const;
  int height() const;

  // Opens the menu's window (drawn with the highlight) or closes it.
  void show(Screen& screen);
  void hide();
  bool shown() const { return m_window != nullptr; }
  void redraw();
  Window* window() { return m_window; }

 private:
  // A pull-down's item rows, frame columns included (separators meet the
  // frame in tees).
  class Rows final : public ListSource {
   public:
    explicit Rows(const Menu& menu) : m_menu(menu) {}
    std::size_t rowCount() const override { return m_menu.m_items.size(); }
    void drawRow(std::size_t index, ListRow& row) const override;
    bool selectable(std::size_t index) const override { return m_menu.m_items[index].selectable(); }

   private:
    const Menu& m_menu;
  };
  void drawFrame();

  Kind m_kind;
  int m_row;
  int m_col;
  MenuStyle m_style;
  std::vector<MenuItem> m_items;
  std::size_t m_highlighted = 0;  // the bar's; a pull-down's list view keeps its own
  Rows m_rows{*this};
  std::unique_ptr<ListView> m_list;  // pull-downs
  Screen* m_screen = nullptr;
  Window* m_window = nullptr;
};

// What a key hook can see and change while the bar runs.
struct MenuRunState {
  Screen& screen;
  Menu& bar;
  Menu* pullDown;  // the open pull-down, or null while the bar has the keyboard
};
// Returns the key the menus are to handle, or nothing when it was consumed.
using MenuKeyHook = std::function<std::optional<Key>(MenuRunState& state, Key key)>;

// Runs the bar until it is left; returns Esc, or the key that ran a
// close-after bar item (Enter).
Key runMenuBar(Screen& screen, Menu& bar, const MenuKeyHook& hook = {});

// A run of the bar (runMenuBar), as the menus' key table works on it.
class MenuRun;
// What a key does on the bar and in an open pull-down (null: the key
// highlights an item by hot key or first letter there). A move returns the
// key runMenuBar ends with, or nothing to go on.
struct MenuMove {
  std::optional<Key> (MenuRun::*onBar)(Key key) = nullptr;
  std::optional<Key> (MenuRun::*inPullDown)(Key key) = nullptr;
  explicit constexpr operator bool() const { return onBar != nullptr || inPullDown != nullptr; }
};
using MenuKey = KeyCommand<MenuRun, MenuMove>;
// The menus' own keys, seen after the run's key hook.
std::span<const MenuKey> MenuKeyTable();

}  // namespace rvx
