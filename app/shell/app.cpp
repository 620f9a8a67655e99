/*
 * Builds the application's parts over one borrowed screen and settles the order in which they are
 * made and released.
 */
#include "app/shell/app.hpp"

#include "app/editor/quick_search.hpp"
#include "app/editor/register_editor.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"
#include "app/shell/key_sets.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/messages.hpp"
#include "app/shell/windows.hpp"
#include "app/wizard/initialization_window.hpp"

namespace rvx {

// The register editor receives this object while it is half built: messages, quickSearch and
// initializationWindow are still null, so its constructor must not use them.
App::App(Screen& screen)
    : screen(screen),
      sequence(std::make_unique<CodeSequence>()),
      windows(std::make_unique<ShellWindows>(screen)),
      keySets(std::make_unique<KeySetStack>(screen)),
      menu(std::make_unique<MainMenu>()),
      registerEditor(std::make_unique<RegisterEditor>(*this)),
      quickSearch(std::make_unique<QuickSearch>()),
      initializationWindow(std::make_unique<InitializationWindow>()) {
  // Made here because messages is declared before windows: in the initializer list it would be
  // built first, from a null windows pointer.
  messages = std::make_unique<Messages>(screen, *windows);
}

// The menus hold window handles of the screen; they go before the other parts.
App::~App() {
  menu.reset();
}

}  // namespace rvx
