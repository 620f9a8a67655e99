/*
 * Pushes key sets on a KeySetStack over a headless screen and checks which hot keys the screen
 * then knows, whose actions run, and what a clashing push or an extra pop does. Sets builds the
 * program without starting it and turns each window's key table into HotKeys through HotKeysOf, so
 * the sets tested come from the tables themselves. Scripted keys show the effect of an action: a
 * key it swallows never comes back from readKey, a key it passes on does.
 */
#include "app/shell/key_sets.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/editor/quick_search.hpp"
#include "app/editor/register_editor.hpp"
#include "app/sequence/code_sequence_window.hpp"
#include "app/shell/app.hpp"
#include "app/shell/fatal.hpp"
#include "app/shell/main_menu.hpp"
#include "app/wizard/initialization_window.hpp"
#include "screen/backend/headless.hpp"

namespace rvx {
namespace {

// The key sets of the windows, each as its window's table gives it, with the
// actions bound to a program that is built but not started.
struct Sets {
  explicit Sets(std::string_view keys = "") : screen(keys) {}
  // Members are built in the order declared, and each later one is built from an earlier one: app
  // needs screen, while menu and sequence need app. Another order would hand out references to
  // objects not yet built.
  HeadlessScreen screen;
  App app{screen};
  MainMenuKeys menu{app};
  CodeSequenceLoop sequence{app, true};

  // Each table is bound to the object its actions work on, such as menu or the Register editor, so
  // the HotKeys returned must not be run after this Sets is gone.
  HotKeys of(KeySetId set) {
    switch (set) {
      case MAIN_MENU_KEYS:
        return HotKeysOf(MainMenuKeyTable(), menu);
      case REGISTER_EDITOR_KEYS:
        return HotKeysOf(RegisterEditor::keyTable(), *app.registerEditor);
      case INITIALIZATION_KEYS:
        return HotKeysOf(InitializationKeyTable(), app);
      case CODE_SEQUENCE_KEYS:
        return HotKeysOf(CodeSequenceWindow::keyTable(), sequence);
      case QUICKSEARCH_KEYS:
        return HotKeysOf(QuickSearchKeyTable(), app);
      case FIELD_EDIT_KEYS:
        return HotKeysOf(RegisterEditor::fieldQuestionKeys(), *app.registerEditor);
    }
    return {};
  }
  std::vector<Key> keysOf(KeySetId set) {
    std::vector<Key> keys;
    for (const HotKey& k : of(set)) keys.push_back(k.key);
    return keys;
  }
};

// F5 tells the main menu's set from the others: it goes when the Code Sequence set, which has F1
// and F3, is pushed over it. In the same way 'q' belongs to QuickSearch and Tab to the Register
// editor, so the pair swaps when QuickSearch is popped. After two more pops F6 shows that the main
// menu's keys are defined again.
TEST(KeySetStack, OnlyTheTopSetIsDefinedAndPopRestoresTheOneBelow) {
  Sets sets;
  HeadlessScreen& screen = sets.screen;
  KeySetStack stack(screen);
  stack.PushKeySet(MAIN_MENU_KEYS, sets.of(MAIN_MENU_KEYS));
  EXPECT_TRUE(screen.isHotKey(kKeyF5));
  stack.PushKeySet(CODE_SEQUENCE_KEYS, sets.of(CODE_SEQUENCE_KEYS));
  EXPECT_FALSE(screen.isHotKey(kKeyF5));
  EXPECT_TRUE(screen.isHotKey(kKeyF1));
  EXPECT_TRUE(screen.isHotKey(kKeyF3));
  stack.PushKeySet(REGISTER_EDITOR_KEYS, sets.of(REGISTER_EDITOR_KEYS));
  stack.PushKeySet(QUICKSEARCH_KEYS, sets.of(QUICKSEARCH_KEYS));
  EXPECT_EQ(stack.depth(), 4u);
  EXPECT_TRUE(screen.isHotKey('q'));
  EXPECT_FALSE(screen.isHotKey(kKeyTab));
  stack.PopKeySet();
  EXPECT_FALSE(screen.isHotKey('q'));
  EXPECT_TRUE(screen.isHotKey(kKeyTab));
  stack.PopKeySet();
  stack.PopKeySet();
  EXPECT_TRUE(screen.isHotKey(kKeyF6));
  stack.PopKeySet();
  EXPECT_TRUE(stack.empty());
  EXPECT_FALSE(screen.isHotKey(kKeyF3));
  // Four pushes met four pops, so no pop found the stack empty, which would have rung the bell.
  EXPECT_EQ(screen.shown().bellCount(), 0);
}

TEST(KeySetStack, UnderflowBeepsFiveTimes) {
  HeadlessScreen screen;
  KeySetStack stack(screen);
  stack.PopKeySet();
  EXPECT_EQ(screen.shown().bellCount(), 5);
  EXPECT_TRUE(stack.empty());
}

TEST(KeySetStack, ActionsComeWithThePushAndGoWithThePop) {
  HeadlessScreen screen("F1 F3 x F1 y F1 z");
  KeySetStack stack(screen);
  int menuHelps = 0;
  int windowHelps = 0;
  // An action that returns nullopt swallows its key, and readKey goes on to the next key of the
  // script. The counter is captured by reference, so it must outlive the set that holds the
  // action.
  const auto counting = [](int& count) -> HotKeyAction {
    return [&count](Key) -> std::optional<Key> {
      ++count;
      return std::nullopt;
    };
  };
  const ScopedKeySet menu(stack, MAIN_MENU_KEYS, {{kKeyF5, "F5", nullptr}});
  {
    const ScopedKeySet window(stack, INITIALIZATION_KEYS,
                              {{kKeyF1, "F1", counting(windowHelps)}, {kKeyF3, "F3", nullptr}});
    EXPECT_EQ(screen.readKey(), kKeyF3) << "F1 consumed, F3 passed on";
    EXPECT_EQ(windowHelps, 1);
    EXPECT_EQ(screen.readKey(), 'x');
    // A set pushed on top with actions of its own, popped again.
    {
      // Both open sets with an F1 have an action for it, but the top one's runs: the second F1 of
      // the script raises menuHelps to 1 and leaves windowHelps at 1. Here menuHelps counts for
      // this inner set, not for the main menu's.
      const ScopedKeySet inner(stack, CODE_SEQUENCE_KEYS, {{kKeyF1, "F1", counting(menuHelps)}});
      EXPECT_EQ(screen.readKey(), 'y');
      EXPECT_EQ(menuHelps, 1);
    }
    // The window's own F1 is back.
    EXPECT_EQ(screen.readKey(), 'z');
    EXPECT_EQ(windowHelps, 2);
  }
  // The window's set was popped by its destructor at the end of the block; the menu's set is left,
  // and it has no F1.
  EXPECT_EQ(stack.depth(), 1u);
  EXPECT_FALSE(screen.isHotKey(kKeyF1));
}

// A table's rows with a set name make the set, a row of a range one key each;
// a row without action passes its key on, and a row without set name is the
// window's own (not a hot key).
TEST(KeyTables, GiveTheirSetInTableOrderWithTheirActions) {
  struct Counter {
    std::vector<Key> seen;
  };
  using Row = KeyCommand<Counter>;
  static constexpr std::array kTable{
      Row{.key = 'a',
          .lastKey = 'c',
          .command = "count",
          .setName = "letter",
          .hot = [](Counter& c, Key k) -> std::optional<Key> {
            c.seen.push_back(k);
            return std::nullopt;
          }},
      Row{.key = kKeyEnter, .command = "the window's own"},
      Row{.key = kKeyF1, .command = "passed on", .setName = "F1"},
  };
  Counter counter;
  const HotKeys keys = HotKeysOf(std::span<const Row>(kTable), counter);
  std::vector<Key> order;
  for (const HotKey& k : keys) order.push_back(k.key);
  EXPECT_EQ(order, (std::vector<Key>{'a', 'b', 'c', kKeyF1}));

  HeadlessScreen screen("b F1 c Enter");
  KeySetStack stack(screen);
  const ScopedKeySet set(stack, MAIN_MENU_KEYS, keys);
  // Two reads use up four keys: b is counted and swallowed before F1 comes back, and c before
  // Enter. Enter is not in the set, so it arrives as plain input.
  EXPECT_EQ(screen.readKey(), kKeyF1);
  EXPECT_EQ(screen.readKey(), kKeyEnter);
  EXPECT_EQ(counter.seen, (std::vector<Key>{'b', 'c'}));
}

TEST(KeySetStack, KeyAlreadyDefinedStopsWithItsName) {
  struct Case {
    KeySetId set;
    Key taken;
    const char* text;
  };
  const Case cases[] = {
      {MAIN_MENU_KEYS, kKeyF6, "\nTERMINAL ERROR: cannot define F6\n"},
      {REGISTER_EDITOR_KEYS, kKeyPgDn, "\nTERMINAL ERROR: cannot define PGDN\n"},
      {REGISTER_EDITOR_KEYS, kKeyDone, "\nTERMINAL ERROR: cannot define 'key.done'\n"},
      {FIELD_EDIT_KEYS, kKeyEsc, "\nTERMINAL ERROR: cannot define 'key.abort'\n"},
      {INITIALIZATION_KEYS, kKeyF3, "\nTERMINAL ERROR: cannot define F3\n"},
      {QUICKSEARCH_KEYS, 'Z', "\nTERMINAL ERROR: cannot define key for search\n"},
  };
  for (const Case& c : cases) {
    // A new screen for each case, so that a key taken in one case is not still defined in the
    // next.
    Sets sets;
    KeySetStack stack(sets.screen);
    // The key is defined on the screen directly, not through the stack, so the push below is the
    // first to meet it as already taken.
    sets.screen.defineHotKey(c.taken, [](Key k) -> std::optional<Key> { return k; });
    try {
      stack.PushKeySet(c.set, sets.of(c.set));
      ADD_FAILURE() << c.text;
    } catch (const FatalStop& stop) {
      // The message names the key by the set name of its table row, not by the key pressed: 'Z' is
      // reported as "key for search".
      EXPECT_STREQ(stop.output(), c.text);
      EXPECT_EQ(stop.exitStatus(), 1);
    }
  }
}

TEST(KeySets, HoldTheirKeysInDefinitionOrder) {
  Sets sets;
  EXPECT_EQ(sets.keysOf(MAIN_MENU_KEYS), (std::vector<Key>{kKeyF3, kKeyF5, kKeyF6}));
  EXPECT_EQ(sets.keysOf(REGISTER_EDITOR_KEYS),
            (std::vector<Key>{kKeyTab, kKeyPgDn, kKeyPgUp, kKeyF1, kKeyF3, kKeyF4, kKeyF8, kKeyDone,
                              kKeyAbort}));
  EXPECT_EQ(sets.keysOf(INITIALIZATION_KEYS), (std::vector<Key>{kKeyF1, kKeyF3, kKeyAbort}));
  EXPECT_EQ(sets.keysOf(FIELD_EDIT_KEYS), (std::vector<Key>{kKeyF1, kKeyF3, kKeyAbort}));
  EXPECT_EQ(sets.keysOf(CODE_SEQUENCE_KEYS), (std::vector<Key>{kKeyF1, kKeyF3}));
  const std::vector<Key> search = sets.keysOf(QUICKSEARCH_KEYS);
  // '0' at index 0 and 'a' at index 10 put the digits ahead of the letters, and Ctrl-N closes the
  // set.
  EXPECT_EQ(search.size(), 68u);
  EXPECT_EQ(search.front(), '0');
  EXPECT_EQ(search[10], 'a');
  EXPECT_EQ(search.back(), kKeyCtrlN);
}

}  // namespace
}  // namespace rvx
