#include "app/shell/main_menu.hpp"

#include "device/model.hpp"
#include "app/editor/register_editor.hpp"
#include "app/editor/register_summary.hpp"
#include "files/file_name.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"
#include "app/shell/app.hpp"
#include "app/shell/key_sets.hpp"
#include "app/shell/menu_commands.hpp"
#include "app/shell/messages.hpp"
#include "app/shell/windows.hpp"
#include "app/wizard/initialization_window.hpp"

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
  item.hideWhileRunning = spec.hideWhileRunning;
  item.closeAfter = spec.closeAfter;
  const ShellCommand command = spec.command;
  item.command = [&app, command] { return RunShellCommand(app, command); };
  return item;
}

MenuStyle menuStyle(const ShellWindows& windows) {
  MenuStyle style;
  style.item = windows.menuColours().item;
  style.highlight = windows.menuColours().highlighted;
  style.frame = windows.menuColours().frame;
  return style;
}

// The menu key handling applied before the menus' own.
}  // namespace

std::optional<Key> menuKeyHook(App& app, MenuRunState& state, Key key) {
  Menu& bar = state.bar;
  const std::size_t quit = BarItems().size() - 1;
  const bool onQuit = bar.highlighted() == quit;
  // Moving sideways out of a pull-down onto "Quit<ESC> " only highlights it;
  // the next sideways move opens its neighbour's pull-down, as from a pull-down.
  bool& passingQuit = app.menu->m_passingQuit;
  const bool sideways = key == kKeyLeft || key == kKeyRight;
  if (sideways && state.pullDown != nullptr) {
    const std::size_t n = bar.items().size();
    const std::size_t target = (bar.highlighted() + (key == kKeyLeft ? n - 1 : 1)) % n;
    passingQuit = target == quit;
    return key;
  }
  if (sideways && passingQuit && onQuit) {
    passingQuit = false;
    app.screen.unreadKey(kKeyEnter);
    return key;
  }
  passingQuit = false;
  switch (key) {
    case kKeyPgDn:
      if (onQuit) {
        const Key next = app.screen.readKeyNoHotKeys();
        if (next != kKeyPgDn && next != kKeyEnter) app.screen.unreadKey(next);
      }
      return std::nullopt;
    case kKeyEsc:
      if (state.pullDown != nullptr) return key;
      if (ConfirmQuit(app)) return key;
      return std::nullopt;
    case kKeyF5:
      // F5 in another pull-down goes to the Edit pull-down as well: close this
      // one, let F5 highlight "Edit  " on the bar (the queued Enter opens it),
      // and send F5 again to pick "Registers <F5>" there.
      if (state.pullDown != nullptr && state.pullDown != &app.menu->pullDown(PullDown::Edit)) {
        state.pullDown = nullptr;
        app.screen.queueKey(kKeyF5);
      }
      return key;
    default:
      return key;
  }
}

void BuildMenus(App& app) {
  MainMenu& menu = *app.menu;
  const MenuStyle style = menuStyle(*app.windows);
  menu.m_bar = std::make_unique<Menu>(Menu::Kind::Bar, 0, 0, style);
  const auto bar = BarItems();
  for (std::size_t i = 0; i < bar.size(); ++i) {
    MenuItem item = toMenuItem(app, bar[i]);
    if (i >= static_cast<std::size_t>(kPullDownCount)) {
      menu.m_bar->add(std::move(item));
      continue;
    }
    item.command = nullptr;
    Menu& pullDown = menu.m_bar->addPullDown(std::move(item), 1, kPullDownColumns[i], style);
    for (const MenuItemSpec& spec : PullDownItems(static_cast<PullDown>(i))) {
      if (spec.separator) {
        pullDown.addSeparator();
      } else {
        pullDown.add(toMenuItem(app, spec));
      }
    }
  }
}

void RunMainMenu(App& app) {
  const ScopedKeySet keys(
      *app.keySets, MAIN_MENU_KEYS,
      {
          {kKeyF3, consumeKey([&app] { SummaryAtCurrent(app); })},
          // On the bar F5 highlights "Edit  " and the Enter opens it; in the
          // Edit pull-down it highlights "Registers <F5>" and the Enter starts it.
          {kKeyF5,
           [&app](Key key) -> std::optional<Key> {
             app.screen.queueKey(kKeyEnter);
             return key;
           }},
          {kKeyF6, consumeKey([&app] {
             if (app.liveRecordSwitch.press()) app.screen.beep();
           })},
      });
  runMenuBar(app.screen, app.menu->bar(),
             [&app](MenuRunState& state, Key key) { return menuKeyHook(app, state, key); });
}

bool ConfirmQuit(App& app) {
  return app.messages->askYesNo("Quit", " - Are you sure ? (Y/N) ");
}

void ResetCodeSequence(App& app) {
  if (!app.messages->askYesNo("Current values will be lost", " - Reset ? (Y/N) ")) return;
  LoadRegisterValues(app, ResetValues());
  app.sequence->ClearCodeSequence();
  resetAllVariables(app);
  app.windows->showFileNameIndicator(kNoFileIndicator);
}

}  // namespace rvx
