#include "app/editor/quick_search.hpp"

#include "screen/form.hpp"
#include "screen/screen.hpp"
#include "app/shell/app.hpp"
#include "app/shell/help_pages.hpp"
#include "app/shell/key_sets.hpp"
#include "app/shell/windows.hpp"

namespace rvx {

struct QuickSearch::State {
  Window* window = nullptr;
  SearchRun run;
  std::unique_ptr<Form> form;  // one field over the run's text
  EntryField* field = nullptr;
  // The done key about to reach the entry line was put there by a typed
  // character: it asks for a search. A done key the user presses does not.
  bool searchPending = false;
};

QuickSearch::QuickSearch() : m_state(std::make_unique<State>()) {}
QuickSearch::~QuickSearch() = default;

namespace {

constexpr int kEntryColumn = 7;
constexpr int kMatchRow = 1;

bool isSearchCharacter(Key key) {
  return (key >= '0' && key <= '9') || (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') ||
         key == '_';
}

// What every key of QUICKSEARCH_KEYS does in the search line.
HotKeyAction searchTyping(App& app) {
  QuickSearch::State& s = app.quickSearch->state();
  return [&app, &s](Key key) -> std::optional<Key> {
    if (isSearchCharacter(key)) {
      // A full line takes no more (the entry line refuses it), so no search
      // runs for it either.
      if (s.run.searchText().size() >= SearchRun::kTextLength) return std::nullopt;
      // The entry line types the character; the done key right behind it
      // ends the line, and the search runs with the text as it then stands.
      s.searchPending = true;
      app.screen.unreadKey(kKeyDone);
      return key;
    }
    switch (key) {
      case kKeySpace:
        return std::nullopt;  // a search text never holds a blank
      case kKeyCtrlN:
        s.run.stepNext();
        return kKeyDone;
      case kKeyDone:
        if (s.searchPending) {
          s.searchPending = false;
          return key;
        }
        return kKeyEnter;  // ends the search like Enter
      case kKeyF1:
        showQuickSearchHelp(app);
        return std::nullopt;
      default:
        return key;
    }
  };
}

}  // namespace

void BuildQuickSearch(App& app) {
  QuickSearch::State& s = app.quickSearch->state();
  Window& window = app.windows->open(WindowId::W_Search);
  s.window = &window;
  window.write(0, 1, "Find:");
  window.write(1, 1, "->");
  s.run.text().assign(SearchRun::kTextLength, ' ');
  s.form = std::make_unique<Form>(app.screen);
  // Any key that leaves the line ends the form; PgUp and PgDn leave it too.
  s.form->setPostFieldHook([](Form&, EntryField&, Key key) { return NextStep::end(key); });
  s.form->bindKey(kKeyPgUp, FormCommand::Accept);
  s.form->bindKey(kKeyPgDn, FormCommand::Accept);
  FieldSpec spec;
  spec.window = &window;
  spec.row = 0;
  spec.col = kEntryColumn;
  spec.text = &s.run.text();
  spec.accessCode = 43;
  spec.clearOnType = true;
  spec.check = [](EntryField&, Key) { return true; };
  s.field = &s.form->add(std::move(spec));
  s.field->draw();
}

bool QuickSearchActive(App& app) {
  return app.quickSearch->state().run.active();
}

std::optional<SearchPlace> RunQuickSearch(App& app, const SearchPlace& current) {
  QuickSearch::State& s = app.quickSearch->state();
  if (!s.run.active()) {
    s.run.start(current);
    s.field->draw();
  }
  s.searchPending = false;
  Key end = kKeyNone;
  {
    ScopedKeySet keys(*app.keySets, QUICKSEARCH_KEYS, {}, searchTyping(app));
    // The cursor goes after the text typed so far (a full text stays full).
    // Being the line's first key, End also keeps the first typed character
    // from clearing it.
    if (!s.run.searchText().empty()) app.screen.unreadKey(kKeyEnd);
    end = s.form->run(s.field);
  }
  switch (end) {
    case kKeyAbort:
      s.run.end();
      return s.run.origin();
    case kKeyDone: {
      std::optional<SearchPlace> target;
      if (const auto match = s.run.search()) {
        s.window->clearLine(kMatchRow, kEntryColumn);
        s.window->write(kMatchRow, kEntryColumn, match->name);
        target = match->place.target();
      } else {
        app.screen.beep();
      }
      // Back to the search line as soon as the editor has moved.
      app.screen.unreadKey(kKeyF4);
      return target;
    }
    default:
      s.run.end();
      return std::nullopt;
  }
}

}  // namespace rvx
