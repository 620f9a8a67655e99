// The six hot-key sets and the stack of sets in force. Only the top set's keys
// are defined with the screen's hot-key dispatcher; pushing a set undefines the
// keys of the one below, popping defines them again.
//
// The shell fixes which keys each set holds. The actions come with the push:
// the loop that pushes a set says there what each key does, in one scoped
// object that pops the set when the loop ends:
//
//   ScopedKeySet keys(*app.keySets, CODE_SEQUENCE_KEYS, {
//       {kKeyF1, consumeKey([&] { showCodeSequenceHelp(app); })},
//       {kKeyF3, consumeKey([&] { SummaryAtCursor(app); })},
//   });
//
// A key of the set given no action is passed on unchanged, so the window's
// own input routine sees it (the Register editor's Tab and PgDn).
#pragma once

#include <cstddef>
#include <optional>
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

// What one key of a pushed set does.
struct KeyAction {
  Key key;
  HotKeyAction action;
};
using KeyActions = std::vector<KeyAction>;

// An action that runs `work` and consumes the key.
template <typename Work>
HotKeyAction consumeKey(Work work) {
  return [work = std::move(work)](Key) -> std::optional<Key> {
    work();
    return std::nullopt;
  };
}

class KeySetStack {
 public:
  explicit KeySetStack(Screen& screen);

  // Undefines the top set's keys, pushes `set` and defines its keys, each with
  // its action from `actions`, or else `others` (QuickSearch gives every key
  // the same), or else none: the key is passed on. A key that cannot be
  // defined stops the program ("cannot define F3"); an action for a key the
  // set does not hold is a mistake in the program (std::invalid_argument).
  void PushKeySet(KeySetId set, KeyActions actions = {}, HotKeyAction others = {});
  // Pops the top set and defines the keys of the new top; five beeps when
  // the stack is empty.
  void PopKeySet();

  bool empty() const { return m_stack.empty(); }
  std::size_t depth() const { return m_stack.size(); }
  KeySetId top() const { return m_stack.back().set; }

 private:
  struct Pushed {
    KeySetId set;
    KeyActions actions;
    HotKeyAction others;
  };
  void defineKeys(const Pushed& pushed);
  void undefineKeys(const Pushed& pushed);

  Screen& m_screen;
  std::vector<Pushed> m_stack;
};

// Pushes a set with its actions for the life of the object (a window loop).
class ScopedKeySet {
 public:
  ScopedKeySet(KeySetStack& stack, KeySetId set, KeyActions actions = {}, HotKeyAction others = {})
      : m_stack(stack) {
    m_stack.PushKeySet(set, std::move(actions), std::move(others));
  }
  ~ScopedKeySet() { m_stack.PopKeySet(); }
  ScopedKeySet(const ScopedKeySet&) = delete;
  ScopedKeySet& operator=(const ScopedKeySet&) = delete;

 private:
  KeySetStack& m_stack;
};

}  // namespace rvx
