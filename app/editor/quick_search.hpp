// The QuickSearch window under the Register Detail window: "Find:" with the
// search entry line and "->" with the last match. F4 in the Register editor
// puts the cursor into the entry line; every character typed searches again
// and the editor's cursor jumps to the register or field holding the match.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "app/shell/key_sets.hpp"
#include "editor/search.hpp"

namespace rvx {

struct App;

class QuickSearch {
 public:
  QuickSearch();
  ~QuickSearch();
  QuickSearch(const QuickSearch&) = delete;
  QuickSearch& operator=(const QuickSearch&) = delete;

  struct State;
  State& state() { return *m_state; }

 private:
  std::unique_ptr<State> m_state;
};

// Opens the QuickSearch window at start-up, writes its two labels and builds
// the form of its entry line.
void BuildQuickSearch(App& app);

// F4 in the Register editor, at the editor's entry `current` (a register's
// row or a field's row). Starts a search run unless one is going on, and runs
// the entry line until it is left. Returns where the editor's cursor goes:
//  - after a typed character or Ctrl-N, the register or field holding the
//    match (nothing when the text is nowhere, with a beep); the run goes on,
//    and F4 is queued so that the editor comes straight back here;
//  - after Esc, the entry where the run began; the run ends;
//  - after Enter, Ctrl-Enter, Up, Down, PgUp or PgDn, nothing (the cursor
//    stays on the last match); the run ends.
std::optional<SearchPlace> RunQuickSearch(App& app, const SearchPlace& current);

// The entry line's keys: QUICKSEARCH_KEYS (rows with a set name) and the
// form's keys that leave the line.
// A key's move is what comes of the search once the line has ended with it.
using QuickSearchMove = std::optional<SearchPlace> (*)(App& app);
using QuickSearchKey = KeyCommand<App, QuickSearchMove>;
std::span<const QuickSearchKey> QuickSearchKeyTable();

// Whether a search run is going on (between the first F4 and its end).
bool QuickSearchActive(App& app);

}  // namespace rvx
