#include "app/wizard/initialization_window.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "app/editor/register_editor.hpp"
#include "app/editor/register_summary.hpp"
#include "app/shell/app.hpp"
#include "app/shell/help_pages.hpp"
#include "app/shell/key_sets.hpp"
#include "app/shell/layout.hpp"
#include "app/shell/windows.hpp"
#include "app/wizard/screen_steps.hpp"
#include "editor/pick_one.hpp"
#include "screen/form.hpp"
#include "screen/picklist.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/replay.hpp"
#include "wizard/variable_entry.hpp"

namespace rvx {

namespace {
constexpr int kVariableNameColumn = 1;
constexpr int kValueColumn = 19;
}  // namespace

struct InitializationWindow::State {
  Window* window = nullptr;
  // Per variable, its pick list.
  std::vector<PickList> lists;
  // The window's data-entry form, one field per variable over its text.
  std::unique_ptr<Form> form;
  // The variable Enter was pressed on in the last run of the form, or -1.
  int chosen = -1;
  // While a routine asks for one variable: that variable (the cursor stays
  // on it); -1 while the user chooses which variable to implement.
  int onlyVariable = -1;
};

InitializationWindow::InitializationWindow() : m_state(std::make_unique<State>()) {}
InitializationWindow::~InitializationWindow() = default;

namespace {

// A variable's text in its row, as its entry field draws it; nothing before
// the window is built.
void drawVariable(App& app, int row, std::optional<std::uint8_t> attr = std::nullopt) {
  InitializationWindow& init = *app.initializationWindow;
  Window* window = init.state().window;
  if (window == nullptr) return;
  window->write(row, kValueColumn, init.variables[VariableAt(row)].text,
                attr.value_or(window->colours().field));
}

// acceptEntry: the typed or picked text becomes the variable's value. A text
// starting with '<' (the "< Your Value >" line) is refused and the cursor
// stays; any other text stores a number, a name's index, or Undefined.
bool acceptEntry(App& app, InitVar variable) {
  InitVariables& variables = app.initializationWindow->variables;
  const InitVariableInfo& info = InfoOf(variable);
  const std::string& text = variables[variable].text;
  const std::optional<std::uint32_t> value = EntryValue(info, text);
  if (!value) return false;
  // A number that cannot be read ("1.5M", "10MHz") is not taken: one beep as
  // it turns Undefined. A text left as the value showed it is nothing typed.
  const bool typed = text != VariableText(info, variables[variable].value) &&
                     text.find_first_not_of(' ') != std::string::npos;
  if (info.numeric && *value == kUndefined && typed) app.screen.beep();
  // The text shows the value as stored: "0x10K" becomes "16384".
  variables.set(variable, *value);
  return true;
}

// A variable's names, each with the text the field shows once it is chosen
// (a numeric example as the number it stands for: "64K" shows 64000), so
// that the pop-up opens on the name of the value shown.
std::vector<PickItem> choiceItems(const InitVariableInfo& info) {
  std::vector<PickItem> items;
  for (std::string_view name : info.choices) {
    std::string code(name);
    if (const std::optional<std::uint32_t> value = EntryValue(info, name)) {
      code = VariableText(info, *value);
      code.erase(code.find_last_not_of(' ') + 1);
    }
    items.push_back({std::string(name), std::move(code)});
  }
  return items;
}

// Enter (or the done key) accepts and ends the form on the variable.
NextStep implementChosen(App& app, Form& form, EntryField& left, Key) {
  app.initializationWindow->state().chosen = static_cast<int>(form.indexOf(left).value_or(0));
  return NextStep::end(kKeyDone);
}

// The arrows (and Tab) move between variables, except while a routine asks
// for one.
NextStep moveByKey(App& app, Form&, EntryField&, Key) {
  if (app.initializationWindow->state().onlyVariable >= 0) return NextStep::stay();
  return NextStep::byKey();
}

// PgUp and PgDn move a window's height of variables, stopping at the first
// and the last.
NextStep moveByPage(App& app, Form& form, EntryField& left, Key key) {
  InitializationWindow::State& s = app.initializationWindow->state();
  if (s.onlyVariable >= 0) return NextStep::stay();
  const int page = s.window->innerHeight();
  const int last = static_cast<int>(form.size()) - 1;
  const int here = static_cast<int>(form.indexOf(left).value_or(0));
  const int target = std::clamp(here + (key == kKeyPgUp ? -page : page), 0, last);
  return NextStep::goTo(form.field(static_cast<std::size_t>(target)));
}

// The form over the variables' texts and its pick lists, made when the
// window is first run: until then the window only shows the texts.
void buildForm(App& app) {
  InitializationWindow& init = *app.initializationWindow;
  InitializationWindow::State& s = init.state();
  Window& window = *s.window;
  s.lists.clear();
  s.lists.reserve(kInitVariableCount);
  FormOptions options;
  options.arrowsEndAtEdges = false;  // Up on the first and Down on the last stay
  options.wrap = false;
  options.pickListStyle = kPopupStyle;
  s.form = std::make_unique<Form>(app.screen, options);
  BindEntryKeys(*s.form, InitializationKeyTable());
  s.form->setPostFieldHook([&app](Form& form, EntryField& left, Key key) {
    const InitializationKey* row = MoveOf(InitializationKeyTable(), key);
    return (row != nullptr ? row->move : moveByKey)(app, form, left, key);
  });
  const auto table = InitVariableTable();
  for (int i = 0; i < kInitVariableCount; ++i) {
    const InitVariableInfo& info = table[static_cast<std::size_t>(i)];
    s.lists.push_back(PopupPickList(kPickOneTitle, choiceItems(info)));
    FieldSpec spec;
    spec.window = &window;
    spec.row = i;
    spec.col = kValueColumn;
    spec.text = &init.variables[VariableAt(i)].text;
    spec.explanation = std::string(info.explanation);
    spec.accessCode = 43;
    spec.pickList = &s.lists.back();
    spec.check = [&app, i](EntryField&, Key) { return acceptEntry(app, VariableAt(i)); };
    // The first key typed replaces the whole text: 9600 typed over
    // "Undefined" is 9600, not "9600fined".
    spec.clearOnType = true;
    spec.onEnter = [](EntryField& field) { field.draw(kCurrentRowColour); };
    spec.onLeave = [](EntryField& field) { field.draw(kNormalColour); };
    s.form->add(std::move(spec));
  }
}

// Runs the form from `start` with the window's key set; the key that ended it.
Key runForm(App& app, int start) {
  InitializationWindow::State& s = app.initializationWindow->state();
  if (!s.form) buildForm(app);
  s.chosen = -1;
  const ScopedKeySet keys(*app.keySets, INITIALIZATION_KEYS,
                          HotKeysOf(InitializationKeyTable(), app));
  const Key end = s.form->run(&s.form->field(static_cast<std::size_t>(start)));
  app.screen.hideCursor();
  return end;
}

}  // namespace

std::span<const InitializationKey> InitializationKeyTable() {
  using Passed = std::optional<Key>;
  static constexpr std::array kTable{
      InitializationKey{.key = kKeyF1,
                        .command = "Context-sensitive help",
                        .setName = "F1",
                        .hot = [](App& app, Key) -> Passed {
                          showInitializationHelp(app);
                          return std::nullopt;
                        }},
      InitializationKey{.key = kKeyF3,
                        .command = "View current register summary",
                        .setName = "F3",
                        .hot = [](App& app, Key) -> Passed {
                          SummaryLive(app);
                          return std::nullopt;
                        }},
      InitializationKey{.key = kKeyAbort,
                        .command = "Quit without saving",
                        .setName = "'key.abort'",
                        .hot = [](App& app, Key key) -> Passed {
                          return AbortUnlessLiveRecording(*app.registerEditor, key);
                        }},
      InitializationKey{.key = kKeyEnter,
                        .command = "Accept current value and implement",
                        .move = implementChosen},
      InitializationKey{.key = kKeyDone,
                        .command = "Accept current value and implement",
                        .move = implementChosen},
      InitializationKey{
          .key = kKeyUp, .command = "Move between initialization variables", .move = moveByKey},
      InitializationKey{
          .key = kKeyDown, .command = "Move between initialization variables", .move = moveByKey},
      InitializationKey{
          .key = kKeyTab, .command = "Go to next initialization variable", .move = moveByKey},
      InitializationKey{.key = kKeyPgUp,
                        .command = "Go to previous page of variables",
                        .move = moveByPage,
                        .entry = FormCommand::Accept},
      InitializationKey{.key = kKeyPgDn,
                        .command = "Go to next page of variables",
                        .move = moveByPage,
                        .entry = FormCommand::Accept},
  };
  return kTable;
}

void buildInitializationWindow(App& app) {
  InitializationWindow& init = *app.initializationWindow;
  InitializationWindow::State& s = init.state();
  Window& window = app.windows->open(WindowId::W_FctVars);
  s.window = &window;
  // The form and its pick lists are made when the window first runs.
  s.form.reset();
  s.lists.clear();
  const auto table = InitVariableTable();
  for (int i = 0; i < kInitVariableCount; ++i) {
    init.variables.set(VariableAt(i), kUndefined);
    window.write(i, kVariableNameColumn, table[static_cast<std::size_t>(i)].name);
    drawVariable(app, i);
  }
  window.scrollTo(0);
}

void resetAllVariables(App& app) {
  InitializationWindow& init = *app.initializationWindow;
  init.variables.resetAll();
  for (int i = 0; i < kInitVariableCount; ++i) drawVariable(app, i);
}

void showVariableValue(App& app, InitVar variable) {
  InitializationWindow& init = *app.initializationWindow;
  InitVariable& v = init.variables[variable];
  v.text = VariableText(InfoOf(variable), v.value);
  drawVariable(app, RowOf(variable), kNormalColour);
}

void highlightVariable(App& app, InitVar variable, bool on) {
  InitializationWindow::State& s = app.initializationWindow->state();
  if (s.window == nullptr) return;
  if (on) s.window->ensureVisible(RowOf(variable));
  drawVariable(app, RowOf(variable), on ? kCurrentRowColour : kNormalColour);
}

StepEnd askVariable(App& app, InitVar variable) {
  InitializationWindow::State& s = app.initializationWindow->state();
  s.onlyVariable = RowOf(variable);
  const Key end = runForm(app, RowOf(variable));
  s.onlyVariable = -1;
  // An entry left with Esc shows the stored value again.
  showVariableValue(app, variable);
  return end == kKeyAbort ? StepEnd::Abort : StepEnd::Accept;
}

std::optional<Implementation> runFunctionEditor(App& app) {
  InitializationWindow& init = *app.initializationWindow;
  CodeSequence& sequence = *app.sequence;
  sequence.setCurrent(sequence.tail());
  const Key end = runForm(app, 0);
  const int chosen = init.state().chosen;
  if (end == kKeyAbort || chosen < 0) {
    for (int i = 0; i < kInitVariableCount; ++i) showVariableValue(app, VariableAt(i));
    return std::nullopt;
  }
  RegisterValues before{};
  RegisterValues after{};
  const SequenceOutcome outcome = ValuesAround(sequence, app.device.levels, before, after);
  if (outcome != SequenceOutcome::Done) {
    for (int i = 0; i < BeepCount(outcome); ++i) app.screen.beep();
    return std::nullopt;
  }
  ScreenSteps steps(app);
  Dialogue dialogue(app.device, sequence, init.variables, init.functionState, steps);
  const bool done = implementVariable(dialogue, VariableAt(chosen), after);
  return Implementation{VariableAt(chosen), done};
}

}  // namespace rvx
