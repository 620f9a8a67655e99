/*
 * Builds a window with one row per initialization variable and puts the rows back to Undefined on
 * request. Building walks the variable table by index: each pass writes the name, makes a pick
 * list and adds an entry field tied to both the variable's text and that list. The lists and the
 * form are kept in State so that they outlast the build, and a reset redraws through the same
 * fields.
 */
#include "wizard/ui/initialization_window.hpp"

#include <optional>
#include <vector>

#include "editor/pick_one.hpp"
#include "screen/form.hpp"
#include "screen/picklist.hpp"
#include "screen/screen.hpp"
#include "shell/app.hpp"
#include "shell/fatal.hpp"
#include "shell/windows.hpp"

namespace rvx {

namespace {
constexpr int kNameColumn = 1;
constexpr int kValueColumn = 19;
constexpr std::uint8_t kNormalColour = 0x1F;
constexpr std::uint8_t kCurrentColour = 0x70;
}  // namespace

struct InitializationWindow::State {
  Window* window = nullptr;
  // Per variable: its pick-list header ("%d %d %d %s") and the kit list made from it.
  std::vector<std::string> headers;
  std::vector<PickList> lists;
  // The window's data-entry form, one field per variable over its text.
  std::unique_ptr<Form> form;
};

InitializationWindow::InitializationWindow() : m_state(std::make_unique<State>()) {}
InitializationWindow::~InitializationWindow() = default;

void buildInitializationWindow(App& app) {
  InitializationWindow& init = *app.initializationWindow;
  InitializationWindow::State& s = init.state();
  Window& window = app.windows->open(WindowId::W_FctVars);
  s.window = &window;
  s.headers.clear();
  s.lists.clear();
  // Fields are given pointers into this vector, so it must not reallocate while rows are being
  // added. Without the full reservation, a later push_back could move the lists and leave earlier
  // fields pointing at freed memory.
  s.lists.reserve(kInitVariableCount);
  s.form = std::make_unique<Form>(app.screen);
  const auto table = InitVariableTable();
  for (int i = 0; i < kInitVariableCount; ++i) {
    const InitVariableInfo& info = table[static_cast<std::size_t>(i)];
    InitVariable& variable = init.variables[i];
    variable.value = kUndefined;
    variable.text = VariableText(info, kUndefined);
    window.write(i, kNameColumn, info.name);

    s.headers.push_back(FormatPickHeader(15, 0, 7, "Pick One"));
    std::vector<PickItem> names;
    for (std::string_view name : info.choices)
      names.push_back({std::string(name), std::string(name)});
    std::optional<PickList> list = PickList::fromHeader(s.headers.back(), std::move(names));
    // The number is the row plus one, so a failure at i = 0 reports ERROR #1.
    if (!list) {
      throw FatalStop("\r\n\nERROR #" + std::to_string(i + 1) + "\r\n\n", 0);
    }
    s.lists.push_back(std::move(*list));

    FieldSpec spec;
    spec.window = &window;
    spec.row = i;
    spec.col = kValueColumn;
    // The field gets the address of the variable's own string, not a copy, so that string must
    // stay in place as long as the form is used.
    spec.text = &variable.text;
    spec.explanation = std::string(info.explanation);
    spec.accessCode = 43;
    spec.pickList = &s.lists.back();
    spec.onEnter = [](EntryField& field) { field.draw(kCurrentColour); };
    spec.onLeave = [](EntryField& field) { field.draw(kNormalColour); };
    EntryField& field = s.form->add(std::move(spec));
    field.draw();
  }
  window.scrollTo(0);
}

void resetAllVariables(App& app) {
  InitializationWindow& init = *app.initializationWindow;
  init.variables.resetAll();
  // The variables are reset even when no form has been built yet; only the redraw needs one.
  if (!init.state().form) return;
  for (std::size_t i = 0; i < init.state().form->size(); ++i) init.state().form->field(i).draw();
}

}  // namespace rvx
