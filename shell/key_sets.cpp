/*
 * Swaps groups of hot keys in and out of the screen's dispatcher as window loops nest. KeysOf maps
 * a set to its constant table, and defining and undefining both walk that table, so they cover the
 * same keys. Actions are looked up when a set is defined, so one registered while its set is
 * already on top takes effect only when that set is next defined.
 */
#include "shell/key_sets.hpp"

#include <array>
#include <string>

#include "shell/fatal.hpp"

namespace rvx {
namespace {

constexpr std::array kMainMenuKeys{
    KeySetKey{kKeyF3, "F3"},
    KeySetKey{kKeyF5, "F5"},
    KeySetKey{kKeyF6, "F6"},
};

constexpr std::array kRegisterEditorKeys{
    KeySetKey{kKeyTab, "TAB"},
    KeySetKey{kKeyPgDn, "PGDN"},
    KeySetKey{kKeyPgUp, "PGUP"},
    KeySetKey{kKeyF1, "F1"},
    KeySetKey{kKeyF3, "F3"},
    KeySetKey{kKeyF4, "F4"},
    KeySetKey{kKeyF8, "F8"},
    KeySetKey{kKeyDone, "'key.done'"},
    KeySetKey{kKeyAbort, "'key.abort'"},
};

// Sets 3 and 6 hold the same keys.
constexpr std::array kHelpSummaryAbortKeys{
    KeySetKey{kKeyF1, "F1"},
    KeySetKey{kKeyF3, "F3"},
    KeySetKey{kKeyAbort, "'key.abort'"},
};

constexpr std::array kCodeSequenceKeys{
    KeySetKey{kKeyF1, "F1"},
    KeySetKey{kKeyF3, "F3"},
};

// Ten digits, 26 small and 26 capital letters, the underscore and five further keys make 68
// entries. The table is built at compile time, so writing past its end would not compile.
constexpr auto kQuickSearchKeys = [] {
  constexpr std::string_view kName = "key for search";
  std::array<KeySetKey, 10 + 26 + 26 + 1 + 5> keys{};
  std::size_t n = 0;
  for (char c = '0'; c <= '9'; ++c) keys[n++] = {c, kName};
  for (char c = 'a'; c <= 'z'; ++c) keys[n++] = {c, kName};
  for (char c = 'A'; c <= 'Z'; ++c) keys[n++] = {c, kName};
  keys[n++] = {'_', kName};
  keys[n++] = {kKeySpace, kName};
  keys[n++] = {kKeyBackspace, kName};
  keys[n++] = {kKeyF1, kName};
  keys[n++] = {kKeyDone, kName};
  keys[n++] = {kKeyCtrlN, kName};
  return keys;
}();

}  // namespace

std::span<const KeySetKey> KeysOf(KeySetId set) {
  switch (set) {
    case MAIN_MENU_KEYS:
      return kMainMenuKeys;
    case REGISTER_EDITOR_KEYS:
      return kRegisterEditorKeys;
    case INITIALIZATION_KEYS:
    case FIELD_EDIT_KEYS:
      return kHelpSummaryAbortKeys;
    case CODE_SEQUENCE_KEYS:
      return kCodeSequenceKeys;
    case QUICKSEARCH_KEYS:
      return kQuickSearchKeys;
  }
  // Reached only by a value outside the enumeration; the empty span makes defining or undefining
  // it do nothing.
  return {};
}

KeySetStack::KeySetStack(Screen& screen) : m_screen(screen) {}

void KeySetStack::setAction(KeySetId set, Key key, HotKeyAction action) {
  // Replacing in place keeps one binding per set and key, so the first match in actionFor is the
  // latest action.
  for (Binding& binding : m_actions) {
    if (binding.set == set && binding.key == key) {
      binding.action = std::move(action);
      return;
    }
  }
  m_actions.push_back({set, key, std::move(action)});
}

void KeySetStack::setActionForAll(KeySetId set, const HotKeyAction& action) {
  for (const KeySetKey& k : KeysOf(set)) setAction(set, k.key, action);
}

HotKeyAction KeySetStack::actionFor(KeySetId set, Key key) const {
  for (const Binding& binding : m_actions) {
    // A binding that holds an empty action counts as none.
    if (binding.set == set && binding.key == key && binding.action) return binding.action;
  }
  return [](Key passed) -> std::optional<Key> { return passed; };
}

void KeySetStack::defineKeys(KeySetId set) {
  for (const KeySetKey& k : KeysOf(set)) {
    if (!m_screen.defineHotKey(k.key, actionFor(set, k.key)))
      throw TerminalErrorStop("cannot define " + std::string(k.errorName));
  }
}

void KeySetStack::undefineKeys(KeySetId set) {
  for (const KeySetKey& k : KeysOf(set)) m_screen.undefineHotKey(k.key);
}

void KeySetStack::PushKeySet(KeySetId set) {
  // Sets share keys such as F3, so the old keys must go first; undefining them afterwards would
  // also remove the new set's F3.
  if (!m_stack.empty()) undefineKeys(m_stack.back());
  m_stack.push_back(set);
  defineKeys(set);
}

void KeySetStack::PopKeySet() {
  if (m_stack.empty()) {
    for (int i = 0; i < 5; ++i) m_screen.beep();
    return;
  }
  const KeySetId popped = m_stack.back();
  m_stack.pop_back();
  undefineKeys(popped);
  if (!m_stack.empty()) defineKeys(m_stack.back());
}

}  // namespace rvx
