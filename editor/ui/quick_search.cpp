/*
 * Sets up the search window so that a one-field form edits the state's blank-padded text in place.
 */
#include "editor/ui/quick_search.hpp"

#include "screen/form.hpp"
#include "screen/screen.hpp"
#include "shell/app.hpp"
#include "shell/windows.hpp"

namespace rvx {

struct QuickSearch::State {
  Window* window = nullptr;
  std::string text = std::string(16, ' ');  // the search text, blank-padded
  std::unique_ptr<Form> form;               // one field over the search text
};

QuickSearch::QuickSearch() : m_state(std::make_unique<State>()) {}
QuickSearch::~QuickSearch() = default;

void BuildQuickSearch(App& app) {
  QuickSearch::State& s = app.quickSearch->state();
  Window& window = app.windows->open(WindowId::W_Search);
  s.window = &window;
  window.write(0, 1, "Find:");
  window.write(1, 1, "->");
  s.text.assign(16, ' ');
  s.form = std::make_unique<Form>(app.screen);
  FieldSpec spec;
  spec.window = &window;
  spec.row = 0;
  spec.col = 7;
  // The field gets the address of the state's own string, so that string must stay put while the
  // form lives. State declares the text before the form, so the form is destroyed first.
  spec.text = &s.text;
  spec.accessCode = 43;
  spec.clearOnType = true;
  spec.check = [](EntryField&, Key) { return true; };
  s.form->add(std::move(spec)).draw();
}

}  // namespace rvx
