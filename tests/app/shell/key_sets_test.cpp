#include "app/shell/key_sets.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "screen/backend/headless.hpp"
#include "app/shell/fatal.hpp"

namespace rvx {
namespace {

TEST(KeySetStack, OnlyTheTopSetIsDefinedAndPopRestoresTheOneBelow) {
  HeadlessScreen screen;
  KeySetStack stack(screen);
  stack.PushKeySet(MAIN_MENU_KEYS);
  EXPECT_TRUE(screen.isHotKey(kKeyF5));
  stack.PushKeySet(CODE_SEQUENCE_KEYS);
  EXPECT_FALSE(screen.isHotKey(kKeyF5));
  EXPECT_TRUE(screen.isHotKey(kKeyF1));
  EXPECT_TRUE(screen.isHotKey(kKeyF3));
  stack.PushKeySet(REGISTER_EDITOR_KEYS);
  stack.PushKeySet(QUICKSEARCH_KEYS);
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
  const ScopedKeySet menu(stack, MAIN_MENU_KEYS);
  {
    const ScopedKeySet window(stack, INITIALIZATION_KEYS,
                              {{kKeyF1, consumeKey([&] { ++windowHelps; })}});
    EXPECT_EQ(screen.readKey(), kKeyF3) << "F1 consumed, F3 passed on";
    EXPECT_EQ(windowHelps, 1);
    EXPECT_EQ(screen.readKey(), 'x');
    // A set pushed on top with actions of its own, popped again.
    {
      const ScopedKeySet inner(stack, CODE_SEQUENCE_KEYS,
                               {{kKeyF1, consumeKey([&] { ++menuHelps; })}});
      EXPECT_EQ(screen.readKey(), 'y');
      EXPECT_EQ(menuHelps, 1);
    }
    // The window's own F1 is back.
    EXPECT_EQ(screen.readKey(), 'z');
    EXPECT_EQ(windowHelps, 2);
  }
  EXPECT_EQ(stack.depth(), 1u);
  EXPECT_FALSE(screen.isHotKey(kKeyF1));
}

TEST(KeySetStack, OneActionForEveryKeyAndNoActionForAKeyOutsideTheSet) {
  HeadlessScreen screen("a Z Ctrl-N");
  KeySetStack stack(screen);
  std::vector<Key> typed;
  {
    const ScopedKeySet search(stack, QUICKSEARCH_KEYS, {{kKeyCtrlN, nullptr}},
                              [&](Key key) -> std::optional<Key> {
                                typed.push_back(key);
                                return std::nullopt;
                              });
    EXPECT_EQ(screen.readKey(), kKeyCtrlN);  // its own entry: passed on
  }
  EXPECT_EQ(typed, (std::vector<Key>{'a', 'Z'}));
  EXPECT_THROW(ScopedKeySet(stack, CODE_SEQUENCE_KEYS, {{kKeyF4, consumeKey([] {})}}),
               std::invalid_argument);
  EXPECT_TRUE(stack.empty());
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
      {QUICKSEARCH_KEYS, 'Z', "\nTERMINAL ERROR: cannot define key for search\n"},
  };
  for (const Case& c : cases) {
    HeadlessScreen screen;
    KeySetStack stack(screen);
    screen.defineHotKey(c.taken, [](Key k) -> std::optional<Key> { return k; });
    try {
      stack.PushKeySet(c.set);
      ADD_FAILURE() << c.text;
    } catch (const FatalStop& stop) {
      EXPECT_STREQ(stop.output(), c.text);
      EXPECT_EQ(stop.exitStatus(), 1);
    }
  }
}

TEST(KeySets, HoldTheirKeysInDefinitionOrder) {
  EXPECT_EQ(KeysOf(MAIN_MENU_KEYS).size(), 3u);
  EXPECT_EQ(KeysOf(REGISTER_EDITOR_KEYS).size(), 9u);
  EXPECT_EQ(KeysOf(REGISTER_EDITOR_KEYS).front().key, kKeyTab);
  EXPECT_EQ(KeysOf(REGISTER_EDITOR_KEYS).back().key, kKeyAbort);
  EXPECT_EQ(KeysOf(QUICKSEARCH_KEYS).size(), 68u);
  EXPECT_EQ(KeysOf(CODE_SEQUENCE_KEYS).size(), 2u);
}

}  // namespace
}  // namespace rvx
