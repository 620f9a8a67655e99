// The keys each window's table gives a meaning, for tests that walk them.
#pragma once

#include <set>
#include <vector>

#include "app/editor/quick_search.hpp"
#include "app/editor/register_editor.hpp"
#include "app/sequence/code_sequence_window.hpp"
#include "app/shell/main_menu.hpp"
#include "app/wizard/initialization_window.hpp"

namespace rvx::testing {

inline std::vector<std::vector<Key>> WindowKeyTables() {
  return {KeysOf(MainMenuKeyTable()),
          KeysOf(RegisterEditor::keyTable()),
          KeysOf(RegisterEditor::fieldQuestionKeys()),
          KeysOf(InitializationKeyTable()),
          KeysOf(CodeSequenceWindow::keyTable()),
          KeysOf(QuickSearchKeyTable())};
}

// Every key some window's table holds, once each.
inline std::set<Key> EveryWindowKey() {
  std::set<Key> keys;
  for (const std::vector<Key>& table : WindowKeyTables()) keys.insert(table.begin(), table.end());
  return keys;
}

}  // namespace rvx::testing
