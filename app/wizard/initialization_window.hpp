// The Initialization window: one row per initialization variable, its name and
// its value, each value an entry field with the variable's pick list.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "app/shell/key_sets.hpp"
#include "wizard/dialogue.hpp"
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
  // The Function editor's flags, kept for the whole run.
  FunctionState functionState;
  struct State;
  State& state() { return *m_state; }

 private:
  std::unique_ptr<State> m_state;
};

// Where the cursor goes after an accepted entry of `left` ended by `key`.
using InitializationMove = NextStep (*)(App& app, Form& form, EntryField& left, Key key);
using InitializationKey = KeyCommand<App, InitializationMove>;
// The window's keys: INITIALIZATION_KEYS (rows with a set name) and its form's.
std::span<const InitializationKey> InitializationKeyTable();

// Fills the Initialization window at start-up (the window is already open, or is
// opened here when it is not): every variable Undefined, its name and value shown.
// The window's form and pick lists are made when it first runs.
void buildInitializationWindow(App& app);

// Sets every initialization variable back to Undefined and shows it so.
void resetAllVariables(App& app);

// Edit -> Functions: the Initialization window as a form from the first
// variable; Enter on a variable accepts its text and implements it at the end
// of the code sequence, Esc leaves (values accepted before stay). Which
// variable was implemented, if any, and whether it was done or abandoned.
struct Implementation {
  InitVar variable;
  bool done;
};
std::optional<Implementation> runFunctionEditor(App& app);

// The variable's text rewritten from its value, and its field drawn in its
// normal colour.
void showVariableValue(App& app, InitVar variable);

// A routine's question: the Initialization window's form on this variable
// only; Enter accepts the value typed or picked, Esc abandons.
StepEnd askVariable(App& app, InitVar variable);
// The variable's row brought into view and drawn highlighted, or back to normal.
void highlightVariable(App& app, InitVar variable, bool on);

}  // namespace rvx
