#include "wizard/ui/initialization_window.hpp"

#include "shell/app.hpp"

namespace rvx {

struct InitializationWindow::State {};

InitializationWindow::InitializationWindow() : m_state(std::make_unique<State>()) {}
InitializationWindow::~InitializationWindow() = default;

void buildInitializationWindow(App& app) {
  if (!app.initializationWindow)
    app.initializationWindow = std::make_unique<InitializationWindow>();
  app.initializationWindow->variables.resetAll();
}

}  // namespace rvx
