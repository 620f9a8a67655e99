/*
 * Swaps whole hot-key sets in and out of the screen's dispatcher as windows nest, undefining the
 * old top first so that two sets sharing a key never have it defined together.
 */
#include "app/shell/key_sets.hpp"

#include <string>

#include "app/shell/fatal.hpp"

namespace rvx {

KeySetStack::KeySetStack(Screen& screen) : m_screen(screen) {}

void KeySetStack::defineKeys(const Pushed& pushed) {
  for (const HotKey& k : pushed.keys) {
    // Copied, not moved out of the set, because the same set is defined again when the one above
    // it is popped.
    HotKeyAction action = k.action;
    if (!action) action = [](Key passed) -> std::optional<Key> { return passed; };
    if (!m_screen.defineHotKey(k.key, std::move(action)))
      throw TerminalErrorStop("cannot define " + std::string(k.name));
  }
}

void KeySetStack::undefineKeys(const Pushed& pushed) {
  for (const HotKey& k : pushed.keys) m_screen.undefineHotKey(k.key);
}

void KeySetStack::PushKeySet(KeySetId set, HotKeys keys) {
  if (!m_stack.empty()) undefineKeys(m_stack.back());
  m_stack.push_back({set, std::move(keys)});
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
