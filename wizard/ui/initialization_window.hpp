// The Initialization window: one row per initialization variable, its name and
// its value, each value an entry field with the variable's pick list.
#pragma once

#include <memory>

#include "wizard/init_variables.hpp"

namespace rvx {

struct App;

class InitializationWindow {
 public:
  InitializationWindow();
  ~InitializationWindow();
  InitializationWindow(const InitializationWindow&) = delete;
  InitializationWindow& operator=(const InitializationWindow&) = delete;

  InitVariables variables;
  struct State;
  State& state() { return *m_state; }

 private:
  std::unique_ptr<State> m_state;
};

// Fills the Initialization window at start-up (the window is already open, or is
// opened here when it is not): every variable Undefined, its name and value shown.
void buildInitializationWindow(App& app);

// Sets every initialization variable back to Undefined and shows it so.
void resetAllVariables(App& app);

}  // namespace rvx
