#include "app/editor/quick_search.hpp"

#include <array>

#include "app/shell/app.hpp"
#include "app/shell/help_pages.hpp"
#include "app/shell/windows.hpp"
#include "screen/form.hpp"
#include "screen/screen.hpp"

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

using Passed = std::optional<Key>;

// A character typed into the line searches again.
Passed typeAndSearch(App& app, Key key) {
  QuickSearch::State& s = app.quickSearch->state();
  // A full line takes no more (the entry line refuses it), so no search
  // runs for it either.
  if (s.run.searchText().size() >= SearchRun::kTextLength) return std::nullopt;
  // The entry line types the character; the done key right behind it ends
  // the line, and the search runs with the text as it then stands.
  s.searchPending = true;
  app.screen.unreadKey(kKeyDone);
  return key;
}

// The search as the line stands: the cursor goes to the match (with a beep
// when there is none) and the run goes on, back in the line as soon as the
// editor has moved.
std::optional<SearchPlace> searchAndGoOn(App& app) {
  QuickSearch::State& s = app.quickSearch->state();
  std::optional<SearchPlace> target;
  if (const auto match = s.run.search()) {
    s.window->clearLine(kMatchRow, kEntryColumn);
    s.window->write(kMatchRow, kEntryColumn, match->name);
    target = match->place.target();
  } else {
    app.screen.beep();
  }
  app.screen.unreadKey(kKeyF4);
  return target;
}

// The run ends; the cursor goes back where it began.
std::optional<SearchPlace> backToOrigin(App& app) {
  QuickSearch::State& s = app.quickSearch->state();
  s.run.end();
  return s.run.origin();
}

// The run ends; the cursor stays on the last match.
std::optional<SearchPlace> endSearch(App& app) {
  app.quickSearch->state().run.end();
  return std::nullopt;
}

}  // namespace

std::span<const QuickSearchKey> QuickSearchKeyTable() {
  constexpr std::string_view kName = "key for search";
  constexpr std::string_view kType = "Type a search character";
  static constexpr std::array kTable{
      QuickSearchKey{
          .key = '0', .lastKey = '9', .command = kType, .setName = kName, .hot = typeAndSearch},
      QuickSearchKey{
          .key = 'a', .lastKey = 'z', .command = kType, .setName = kName, .hot = typeAndSearch},
      QuickSearchKey{
          .key = 'A', .lastKey = 'Z', .command = kType, .setName = kName, .hot = typeAndSearch},
      QuickSearchKey{.key = '_', .command = kType, .setName = kName, .hot = typeAndSearch},
      // A search text never holds a blank.
      QuickSearchKey{.key = kKeySpace,
                     .command = "Nothing",
                     .setName = kName,
                     .hot = [](App&, Key) -> Passed { return std::nullopt; }},
      QuickSearchKey{.key = kKeyBackspace, .command = "Shorten the search text", .setName = kName},
      QuickSearchKey{.key = kKeyF1,
                     .command = "Context-sensitive help",
                     .setName = kName,
                     .hot = [](App& app, Key) -> Passed {
                       showQuickSearchHelp(app);
                       return std::nullopt;
                     }},
      // The done key a typed character put behind itself searches; one the
      // user presses ends the search like Enter.
      QuickSearchKey{.key = kKeyDone,
                     .command = "Stay on the match",
                     .setName = kName,
                     .hot = [](App& app, Key key) -> Passed {
                       QuickSearch::State& s = app.quickSearch->state();
                       if (!s.searchPending) return kKeyEnter;
                       s.searchPending = false;
                       return key;
                     },
                     .move = searchAndGoOn},
      QuickSearchKey{.key = kKeyCtrlN,
                     .command = "Find the next name",
                     .setName = kName,
                     .hot = [](App& app, Key) -> Passed {
                       app.quickSearch->state().run.stepNext();
                       return kKeyDone;
                     }},
      QuickSearchKey{.key = kKeyEnter, .command = "Stay on the match", .move = endSearch},
      QuickSearchKey{
          .key = kKeyEsc, .command = "Go back where the search began", .move = backToOrigin},
      QuickSearchKey{.key = kKeyUp, .command = "Leave the search", .move = endSearch},
      QuickSearchKey{.key = kKeyDown, .command = "Leave the search", .move = endSearch},
      QuickSearchKey{.key = kKeyPgUp,
                     .command = "Leave the search",
                     .move = endSearch,
                     .entry = FormCommand::Accept},
      QuickSearchKey{.key = kKeyPgDn,
                     .command = "Leave the search",
                     .move = endSearch,
                     .entry = FormCommand::Accept},
  };
  return kTable;
}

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
  BindEntryKeys(*s.form, QuickSearchKeyTable());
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
    ScopedKeySet keys(*app.keySets, QUICKSEARCH_KEYS, HotKeysOf(QuickSearchKeyTable(), app));
    // The cursor goes after the text typed so far (a full text stays full).
    // Being the line's first key, End also keeps the first typed character
    // from clearing it.
    if (!s.run.searchText().empty()) app.screen.unreadKey(kKeyEnd);
    end = s.form->run(s.field);
  }
  // The line ended: its key says what comes of the search.
  const QuickSearchKey* row = MoveOf(QuickSearchKeyTable(), end);
  return (row != nullptr ? row->move : endSearch)(app);
}

}  // namespace rvx
