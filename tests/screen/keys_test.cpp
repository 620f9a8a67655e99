/*
 * Checks the key codes, the names they convert to and from, and the parser for key scripts, then
 * how a screen hands keys to its reader. The fixture's screen is fed the script "F3 a F5 b", so
 * its tests need no terminal. Queued keys are read before the script, and a hot-key action may
 * swallow a key, replace it or queue more while a read is under way.
 */
#include "screen/keys.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "screen/backend/headless.hpp"

namespace rvx {
namespace {

TEST(Keys, CodesAreThePcCodes) {
  struct Case {
    Key key;
    int code;
  };
  const Case cases[] = {
      {kKeyF1, 315},      {kKeyF2, 316},       {kKeyF3, 317},      {kKeyF10, 324},
      {kKeyHome, 327},    {kKeyUp, 328},       {kKeyPgUp, 329},    {kKeyLeft, 331},
      {kKeyRight, 333},   {kKeyEnd, 335},      {kKeyDown, 336},    {kKeyPgDn, 337},
      {kKeyIns, 338},     {kKeyDel, 339},      {kKeyCtrlEnd, 373}, {kKeyCtrlHome, 375},
      {kKeyEnter, 13},    {kKeyCtrlEnter, 10}, {kKeyEsc, 27},      {kKeyTab, 9},
      {kKeyBackspace, 8}, {kKeyCtrlN, 14}};
  for (const auto& c : cases) EXPECT_EQ(c.key, c.code) << keyName(c.key);
}

TEST(Keys, NamesRoundTrip) {
  for (Key key = 1; key < 400; ++key) {
    const std::string name = keyName(key);
    const auto back = keyFromName(name);
    // The assertion has to stop the test here: the next line dereferences the optional, which must
    // not be empty.
    ASSERT_TRUE(back.has_value()) << name;
    EXPECT_EQ(*back, key) << name;
  }
}

TEST(Keys, ParseReadsLikeTyping) {
  EXPECT_EQ(parseKeys("F5 Down Down Enter Ctrl-Enter"),
            (std::vector<Key>{kKeyF5, kKeyDown, kKeyDown, kKeyEnter, kKeyCtrlEnter}));
  EXPECT_EQ(parseKeys("\"HDLC\" Enter"), (std::vector<Key>{'H', 'D', 'L', 'C', kKeyEnter}));
  EXPECT_EQ(parseKeys("\"a b\" y Y esc pgdn"),
            (std::vector<Key>{'a', ' ', 'b', 'y', 'Y', kKeyEsc, kKeyPgDn}));
  // Inside quotes a doubled quote stands for one quote character, so this script types the eight
  // characters of say "hi".
  EXPECT_EQ(parseKeys("\"say \"\"hi\"\"\""), typed("say \"hi\""));
  // Ctrl-J and Ctrl-Enter share code 10, so both names give the same key.
  EXPECT_EQ(parseKeys("Ctrl-J Ctrl-N Ctrl-Home"),
            (std::vector<Key>{kKeyCtrlEnter, kKeyCtrlN, kKeyCtrlHome}));
  EXPECT_TRUE(parseKeys("").empty());
}

TEST(Keys, ParseRefusesUnknownNames) {
  EXPECT_THROW(parseKeys("F5 Dwn"), std::invalid_argument);
  EXPECT_THROW(parseKeys("\"open"), std::invalid_argument);
}

class KeyboardTest : public ::testing::Test {
 protected:
  HeadlessScreen screen{"F3 a F5 b"};
};

TEST_F(KeyboardTest, HotKeyActionsConsumeOrReplaceKeys) {
  int summaries = 0;
  // An action that returns no key swallows the one it was given, and the same read goes on to the
  // next key of the script.
  ASSERT_TRUE(screen.defineHotKey(kKeyF3, [&](Key) -> std::optional<Key> {
    ++summaries;
    return std::nullopt;
  }));
  ASSERT_TRUE(screen.defineHotKey(kKeyF5, [&](Key key) -> std::optional<Key> {
    // Queued while F5 is still being handled, the Enter comes after the F5 the action returns but
    // before the script's "b".
    screen.queueKey(kKeyEnter);
    return key;
  }));
  // A key takes one action at a time: the second definition is refused and the first still runs,
  // as the count of summaries shows.
  EXPECT_FALSE(screen.defineHotKey(kKeyF3, [](Key k) { return std::optional<Key>(k); }));
  EXPECT_EQ(screen.readKey(), 'a');  // F3 consumed
  EXPECT_EQ(summaries, 1);
  EXPECT_EQ(screen.readKey(), kKeyF5);
  EXPECT_EQ(screen.readKey(), kKeyEnter);  // queued by the action
  EXPECT_EQ(screen.readKey(), 'b');
}

TEST_F(KeyboardTest, ReadsWithHotKeysSuspendedAndUndefinedKeys) {
  screen.defineHotKey(kKeyF3, [](Key) { return std::optional<Key>(); });
  // The action defined above would swallow F3; this read bypasses it and returns the key itself.
  EXPECT_EQ(screen.readKeyNoHotKeys(), kKeyF3);
  EXPECT_TRUE(screen.undefineHotKey(kKeyF3));
  EXPECT_FALSE(screen.undefineHotKey(kKeyF3));
  screen.queueKey(kKeyF3);
  EXPECT_EQ(screen.readKey(), kKeyF3);
}

TEST_F(KeyboardTest, QueuedKeysComeFirstAndGoThroughTheHotKeys) {
  screen.defineHotKey(kKeyF8, [](Key) { return std::optional<Key>(kKeyDone); });
  screen.queueKeys({kKeyF8, 'x'});
  // An unread key goes to the front, ahead of the F8 and "x" queued before it.
  screen.unreadKey('y');
  EXPECT_EQ(screen.readKey(), 'y');
  EXPECT_EQ(screen.readKey(), kKeyDone);
  EXPECT_EQ(screen.readKey(), 'x');
  EXPECT_EQ(screen.readKey(), kKeyF3);
}

TEST_F(KeyboardTest, AnActionMayRedefineKeysWhileItRuns) {
  screen.defineHotKey(kKeyF3, [&](Key) -> std::optional<Key> {
    // The action removes its own definition while it runs and must still be able to return "x"
    // afterwards.
    screen.undefineHotKey(kKeyF3);
    screen.defineHotKey(kKeyF5, [](Key) { return std::optional<Key>('5'); });
    return 'x';
  });
  EXPECT_EQ(screen.readKey(), 'x');
  EXPECT_EQ(screen.readKey(), 'a');
  EXPECT_EQ(screen.readKey(), '5');
}

TEST_F(KeyboardTest, ExhaustedScriptFailsInsteadOfWaiting) {
  for (int i = 0; i < 4; ++i) screen.readKey();
  EXPECT_THROW(screen.readKey(), ScriptExhausted);
  // With the script used up, a read with a time limit reports no key, whereas one without a limit
  // throws.
  EXPECT_EQ(screen.readKey(std::chrono::milliseconds(10)), std::nullopt);
}

TEST_F(KeyboardTest, BellIsCountedUnlessSwitchedOff) {
  screen.beep();
  screen.setBellEnabled(false);
  screen.beep();
  screen.setBellEnabled(true);
  screen.beep();
  EXPECT_EQ(screen.headless().bellCount(), 2);
}

TEST_F(KeyboardTest, AKeyReadShowsTheScreenFirst) {
  WindowSpec spec;
  spec.bottom = 0;
  spec.right = 4;
  screen.open(spec)->write(0, 0, "hello");
  // Nothing calls show() here, so the text can reach the backend only through the read.
  screen.readKey();
  EXPECT_EQ(screen.headless().rowText(0), "hello");
}

}  // namespace
}  // namespace rvx
