#include "app/shell/key_sets.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "app/shell/fatal.hpp"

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
  return {};
}

KeySetStack::KeySetStack(Screen& screen) : m_screen(screen) {}

void KeySetStack::defineKeys(const Pushed& pushed) {
  for (const KeySetKey& k : KeysOf(pushed.set)) {
    HotKeyAction action = pushed.others;
    for (const KeyAction& given : pushed.actions) {
      if (given.key == k.key) action = given.action;
    }
    if (!action) action = [](Key passed) -> std::optional<Key> { return passed; };
    if (!m_screen.defineHotKey(k.key, std::move(action)))
      throw TerminalErrorStop("cannot define " + std::string(k.errorName));
  }
}

void KeySetStack::undefineKeys(const Pushed& pushed) {
  for (const KeySetKey& k : KeysOf(pushed.set)) m_screen.undefineHotKey(k.key);
}

void KeySetStack::PushKeySet(KeySetId set, KeyActions actions, HotKeyAction others) {
  const auto keys = KeysOf(set);
  for (const KeyAction& given : actions) {
    const bool held = std::any_of(keys.begin(), keys.end(),
                                  [&given](const KeySetKey& k) { return k.key == given.key; });
    if (!held) {
      throw std::invalid_argument("key set " + std::to_string(set) + " holds no key " +
                                  keyName(given.key));
    }
  }
  if (!m_stack.empty()) undefineKeys(m_stack.back());
  m_stack.push_back({set, std::move(actions), std::move(others)});
  defineKeys(m_stack.back());
}

void KeySetStack::PopKeySet() {
  if (m_stack.empty()) {
    for (int i = 0; i < 5; ++i) m_screen.beep();
    return;
  }
  undefineKeys(m_stack.back());
  m_stack.pop_back();
  if (!m_stack.empty()) defineKeys(m_stack.back());
}

}  // namespace rvx
