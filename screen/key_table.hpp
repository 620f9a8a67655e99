// A window's key table: one row per key, saying what the key does and which
// action does it. Each window declares one table; its key set (hot keys), its
// form's bindings and its own handling of keys are all taken from it, so one
// row answers "what does this key do here?".
//
// A row with a set name belongs to the window's key set: its `hot` action
// runs as the key is read, before the window sees the key. The `move` is the
// window's own handling of the key once it has it (a form's step after an
// entry, a list's move); `entry` is the key's binding in the window's form
// (Accept: the key ends the entry as Enter does). A row with none of these
// says what the key does where the kit handles it alone (typing, Left / Right
// in a text).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "screen/keys.hpp"

namespace rvx {

enum class FormCommand;

// One row of a window's key table. `Context` is what the actions work on (the
// window), `Move` the window's own kind of action.
template <typename Context, typename Move = std::nullptr_t>
struct KeyCommand {
  Key key;
  Key lastKey = kKeyNone;    // a row for the keys key ... lastKey (search characters)
  std::string_view command;  // what the key does
  // Its name in the window's key set ("cannot define %s"); empty: not in the set.
  std::string_view setName = {};
  // Runs as the key is read; returns the key passed on, or nothing (consumed).
  // Null: the key is passed on as it is.
  std::optional<Key> (*hot)(Context&, Key) = nullptr;
  Move move = {};
  FormCommand entry{};  // FormCommand::Default

  // The last key of the row (key itself unless the row is a range).
  constexpr Key last() const { return lastKey != kKeyNone ? lastKey : key; }
  constexpr bool holds(Key k) const { return k >= key && k <= last(); }
};

// The row of a table that holds `key` and has a move, or null.
template <typename Context, typename Move>
const KeyCommand<Context, Move>* MoveOf(std::span<const KeyCommand<Context, Move>> table, Key key) {
  for (const auto& row : table) {
    if (row.move && row.holds(key)) return &row;
  }
  return nullptr;
}

// Every key a table gives a meaning.
template <typename Context, typename Move>
std::vector<Key> KeysOf(std::span<const KeyCommand<Context, Move>> table) {
  std::vector<Key> keys;
  for (const auto& row : table) {
    for (Key k = row.key; k <= row.last(); ++k) keys.push_back(k);
  }
  return keys;
}

}  // namespace rvx
