#include "app/shell/main_menu.hpp"

#include <array>

#include "app/editor/register_editor.hpp"
#include "app/editor/register_summary.hpp"
#include "app/shell/app.hpp"
#include "app/shell/key_sets.hpp"
#include "app/shell/messages.hpp"
#include "app/shell/windows.hpp"
#include "app/wizard/initialization_window.hpp"
#include "device/model.hpp"
#include "files/file_name.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

MainMenu::MainMenu() = default;
MainMenu::~MainMenu() {
  hide();
}

Menu& MainMenu::pullDown(PullDown which) {
  return *m_bar->items().at(static_cast<std::size_t>(which)).pullDown;
}

void MainMenu::hide() {
  if (!m_bar) return;
  for (MenuItem& item : m_bar->items()) {
    if (item.pullDown) item.pullDown->hide();
  }
  m_bar->hide();
}

namespace {

MenuItem toMenuItem(App& app, const MenuItemSpec& spec) {
  MenuItem item;
  item.text = std::string(spec.text);
  item.hotKey = spec.hotKey;
  item.description = std::string(spec.description);
  item.hideWhileRunning = has(spec.options, MenuOptions::HideWhileRunning);
  item.closeAfter = has(spec.options, MenuOptions::CloseAfter);
  if (spec.command != nullptr) item.command = [&app, run = spec.command] { return run(app); };
  return item;
}

MenuStyle menuStyle(const ShellWindows& windows) {
  MenuStyle style;
  style.item = windows.menuColours().item;
  style.highlight = windows.menuColours().highlighted;
  style.frame = windows.menuColours().frame;
  return style;
}

using Passed = std::optional<Key>;

bool onQuit(const MenuRunState& menus) {
  return menus.bar.highlighted() == BarItems().size() - 1;
}

// Left / Right: from a pull-down the menus move to the neighbouring bar item
// and open it; onto "Quit<ESC> " they only highlight it, and the next
// sideways move from there opens its neighbour as from a pull-down.
Passed sideways(MainMenuKeys& keys, Key key) {
  MenuRunState& menus = *keys.menus;
  bool& passingQuit = keys.passingQuit();
  if (menus.pullDown != nullptr) {
    const std::size_t n = menus.bar.items().size();
    const std::size_t target = (menus.bar.highlighted() + (key == kKeyLeft ? n - 1 : 1)) % n;
    passingQuit = target == n - 1;
    return key;
  }
  if (passingQuit && onQuit(menus)) keys.app.screen.unreadKey(kKeyEnter);
  passingQuit = false;
  return key;
}

// PgDn does nothing in the menus; on "Quit<ESC> " a PgDn or Enter right
// behind it goes too.
Passed swallowPgDn(MainMenuKeys& keys, Key) {
  if (onQuit(*keys.menus)) {
    Screen& screen = keys.app.screen;
    const Key next = screen.readKeyNoHotKeys();
    if (next != kKeyPgDn && next != kKeyEnter) screen.unreadKey(next);
  }
  return std::nullopt;
}

// Esc on the bar leaves it only when Quit is confirmed; in a pull-down it
// closes the pull-down.
Passed quitOnEsc(MainMenuKeys& keys, Key key) {
  if (keys.menus->pullDown != nullptr) return key;
  if (ConfirmQuit(keys.app)) return key;
  return std::nullopt;
}

// F5 in another pull-down goes to the Edit pull-down as well: close this one,
// let F5 highlight "Edit  " on the bar (the queued Enter opens it), and send
// F5 again to pick "Registers <F5>" there.
Passed f5ToEdit(MainMenuKeys& keys, Key key) {
  MenuRunState& menus = *keys.menus;
  if (menus.pullDown != nullptr && menus.pullDown != &keys.app.menu->pullDown(PullDown::Edit)) {
    menus.pullDown = nullptr;
    keys.app.screen.queueKey(kKeyF5);
  }
  return key;
}

}  // namespace

bool& MainMenuKeys::passingQuit() {
  return app.menu->m_passingQuit;
}

std::span<const MainMenuKey> MainMenuKeyTable() {
  static constexpr std::array kTable{
      MainMenuKey{.key = kKeyF3,
                  .command = "View Summary of Register Values",
                  .setName = "F3",
                  .hot = [](MainMenuKeys& keys, Key) -> Passed {
                    SummaryAtCurrent(keys.app);
                    return std::nullopt;
                  }},
      // On the bar F5 highlights "Edit  " and the Enter opens it; in the Edit
      // pull-down it highlights "Registers <F5>" and the Enter starts it.
      MainMenuKey{.key = kKeyF5,
                  .command = "Edit Register Content",
                  .setName = "F5",
                  .hot = [](MainMenuKeys& keys, Key key) -> Passed {
                    keys.app.screen.queueKey(kKeyEnter);
                    return key;
                  },
                  .move = f5ToEdit},
      // Every press counts towards the live-recording switch.
      MainMenuKey{.key = kKeyF6,
                  .command = "Switch live recording",
                  .setName = "F6",
                  .hot = [](MainMenuKeys& keys, Key) -> Passed {
                    if (keys.app.liveRecordSwitch.press()) keys.app.screen.beep();
                    return std::nullopt;
                  }},
      MainMenuKey{.key = kKeyPgDn, .command = "Nothing", .move = swallowPgDn},
      MainMenuKey{.key = kKeyEsc, .command = "Quit, or close the pull-down", .move = quitOnEsc},
      MainMenuKey{.key = kKeyLeft, .command = "Previous bar item", .move = sideways},
      MainMenuKey{.key = kKeyRight, .command = "Next bar item", .move = sideways},
  };
  return kTable;
}

void BuildMenus(App& app) {
  MainMenu& menu = *app.menu;
  const MenuStyle style = menuStyle(*app.windows);
  menu.m_bar = std::make_unique<Menu>(Menu::Kind::Bar, 0, 0, style);
  for (const MenuItemSpec& spec : BarItems()) {
    MenuItem item = toMenuItem(app, spec);
    if (spec.pullDown.empty()) {
      menu.m_bar->add(std::move(item));
      continue;
    }
    Menu& pullDown = menu.m_bar->addPullDown(std::move(item), 1, spec.pullDownColumn, style);
    for (const MenuItemSpec& entry : spec.pullDown) {
      if (entry.separator()) {
        pullDown.addSeparator();
      } else {
        pullDown.add(toMenuItem(app, entry));
      }
    }
  }
}

void RunMainMenu(App& app) {
  MainMenuKeys hotKeys{app};
  const ScopedKeySet keys(*app.keySets, MAIN_MENU_KEYS, HotKeysOf(MainMenuKeyTable(), hotKeys));
  runMenuBar(app.screen, app.menu->bar(), [&app](MenuRunState& state, Key key) -> Passed {
    MainMenuKeys menus{app, &state};
    const MainMenuKey* row = MoveOf(MainMenuKeyTable(), key);
    // A sideways move onto "Quit<ESC> " counts only for the next sideways move.
    if (row == nullptr || row->move != sideways) menus.passingQuit() = false;
    return row != nullptr ? row->move(menus, key) : Passed(key);
  });
}

bool ConfirmQuit(App& app) {
  if (!app.lastSaved.matches(*app.sequence))
    return app.messages->askYesNo("Quit", " - The code sequence is not saved - Quit ? (Y/N) ");
  return app.messages->askYesNo("Quit", " - Are you sure ? (Y/N) ");
}

void ResetCodeSequence(App& app) {
  if (!app.messages->askYesNo("Current values will be lost", " - Reset ? (Y/N) ")) return;
  app.registerEditor->loadValues(ResetValues());
  app.sequence->ClearCodeSequence();
  resetAllVariables(app);
  app.windows->showFileNameIndicator(kNoFileIndicator);
  app.lastSaved = SequenceSnapshot();
}

}  // namespace rvx
