// The six hot-key sets and the stack of sets in force. Only the top set's keys
// are defined with the screen's hot-key dispatcher; pushing a set undefines the
// keys of the one below, popping defines them again.
//
// The shell fixes which keys each set holds; the owner of each window loop
// registers the actions for its set's keys (setAction). A key without an
// action is passed on unchanged, so the window's own input routine sees it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "screen/keys.hpp"
#include "screen/screen.hpp"

namespace rvx {

enum KeySetId : int {
  MAIN_MENU_KEYS = 1,
  REGISTER_EDITOR_KEYS = 2,
  INITIALIZATION_KEYS = 3,
  CODE_SEQUENCE_KEYS = 4,
  QUICKSEARCH_KEYS = 5,
  FIELD_EDIT_KEYS = 6,
};
inline constexpr int kKeySetCount = 6;

struct KeySetKey {
  Key key;
  std::string_view errorName;  // completes "cannot define %s"
};

// The keys of a set, in definition order.
std::span<const KeySetKey> KeysOf(KeySetId set);

class KeySetStack {
 public:
  explicit KeySetStack(Screen& screen);

  // The action run for `key` while `set` is on top.
  void setAction(KeySetId set, Key key, HotKeyAction action);
  // The same action for every key of the set (QuickSearch's typing).
  void setActionForAll(KeySetId set, const HotKeyAction& action);

  // Undefines the top set's keys, pushes `set` and defines its keys. A key that
  // cannot be defined stops the program ("cannot define F3").
  void PushKeySet(KeySetId set);
  // Pops the top set and defines the keys of the new top; five beeps when
  // the stack is empty.
  void PopKeySet();

  bool empty() const { return m_stack.empty(); }
  std::size_t depth() const { return m_stack.size(); }
  KeySetId top() const { return m_stack.back(); }

 private:
  void defineKeys(KeySetId set);
  void undefineKeys(KeySetId set);
  HotKeyAction actionFor(KeySetId set, Key key) const;

  struct Binding {
    KeySetId set;
    Key key;
    HotKeyAction action;
  };
  Screen& m_screen;
  std::vector<Binding> m_actions;
  std::vector<KeySetId> m_stack;
};

// Pushes a set for the life of the object (a window loop).
class ScopedKeySet {
 public:
  ScopedKeySet(KeySetStack& stack, KeySetId set) : m_stack(stack) { m_stack.PushKeySet(set); }
  ~ScopedKeySet() { m_stack.PopKeySet(); }
  ScopedKeySet(const ScopedKeySet&) = delete;
  ScopedKeySet& operator=(const ScopedKeySet&) = delete;

 private:
  KeySetStack& m_stack;
};

}  // namespace rvx
