// The six hot-key sets and the stack of sets in force. A window's set is the
// rows of its key table (screen/key_table.hpp) that have a set name, pushed
// with their actions bound to the window (HotKeysOf) while the window has the
// keyboard; its form's bindings come from the same table (BindEntryKeys).
//
// Only the top set of the stack is defined with the screen's hot-key
// dispatcher; pushing a set undefines the keys of the one below, popping
// defines them again.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/form.hpp"
#include "screen/key_table.hpp"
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

// A key of a pushed set with the action it runs.
struct HotKey {
  Key key;
  std::string_view name;  // completes "cannot define %s"
  HotKeyAction action;    // null: the key is passed on
};
using HotKeys = std::vector<HotKey>;

// The key set of a window's table, its actions bound to `context`, in table order.
template <typename Context, typename Move>
HotKeys HotKeysOf(std::span<const KeyCommand<Context, Move>> table, Context& context) {
  HotKeys keys;
  for (const auto& row : table) {
    if (row.setName.empty()) continue;
    for (Key k = row.key; k <= row.last(); ++k) {
      HotKeyAction action;
      if (row.hot != nullptr) {
        action = [hot = row.hot, &context](Key pressed) { return hot(context, pressed); };
      }
      keys.push_back({k, row.setName, std::move(action)});
    }
  }
  return keys;
}

// Binds the table's entry keys in the window's form.
template <typename Context, typename Move>
void BindEntryKeys(Form& form, std::span<const KeyCommand<Context, Move>> table) {
  for (const auto& row : table) {
    if (row.entry != FormCommand::Default) form.bindKey(row.key, row.entry);
  }
}

class KeySetStack {
 public:
  explicit KeySetStack(Screen& screen);

  // Undefines the top set's keys, pushes `set` and defines its keys with
  // their actions. A key that cannot be defined stops the program ("cannot
  // define F3").
  void PushKeySet(KeySetId set, HotKeys keys);
  // Pops the top set and defines the keys of the new top; five beeps when
  // the stack is empty.
  void PopKeySet();

  bool empty() const { return m_stack.empty(); }
  std::size_t depth() const { return m_stack.size(); }
  KeySetId top() const { return m_stack.back().set; }

 private:
  struct Pushed {
    KeySetId set;
    HotKeys keys;
  };
  void defineKeys(const Pushed& pushed);
  void undefineKeys(const Pushed& pushed);

  Screen& m_screen;
  std::vector<Pushed> m_stack;
};

// Pushes a set for the life of the object (a window loop).
class ScopedKeySet {
 public:
  ScopedKeySet(KeySetStack& stack, KeySetId set, HotKeys keys) : m_stack(stack) {
    m_stack.PushKeySet(set, std::move(keys));
  }
  ~ScopedKeySet() { m_stack.PopKeySet(); }
  ScopedKeySet(const ScopedKeySet&) = delete;
  ScopedKeySet& operator=(const ScopedKeySet&) = delete;

 private:
  KeySetStack& m_stack;
};

}  // namespace rvx
