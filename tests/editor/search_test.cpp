#include "editor/search.hpp"

#include <gtest/gtest.h>

#include "support/catalogue_support.hpp"

namespace rvx {
namespace {

TEST(NameContains, CaseInsensitiveSubstring) {
  struct Case {
    std::string_view name, text;
    bool found;
  };
  const Case cases[] = {
      {"CCAR", "t", false},
      {"TriggerTxDMA", "tx", true},
      {"TriggerTxDMA", "TXD", true},
      {"NullCommand", "nullc", true},
      {"TxMode", "mode", true},
      {"TxMode", "TxModeX", false},
      {"CMR", "", true},
      {"", "", true},
      {"", "a", false},
      {"RxCRC_Polynomial", "c_p", true},
      {"DataRate16X", "16x", true},
      {"CMR", "cmR", true},
      {"CMR", "MRC", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameContains(c.name, c.text), c.found) << c.name << " / " << c.text;
}

// A small walk: A, its fields Aa (values x1, x2) and Ab, then B with Ba.
SearchNames smallWalk() {
  return SearchNames({
      {SearchPlace{0, -1, -1}, "A"},
      {SearchPlace{0, 0, -1}, "Aa"},
      {SearchPlace{0, 0, 0}, "x1"},
      {SearchPlace{0, 0, 1}, "x2"},
      {SearchPlace{0, 1, -1}, "Ab"},
      {SearchPlace{1, -1, -1}, "B"},
      {SearchPlace{1, 0, -1}, "Ba"},
  });
}

TEST(FindName, WalksForwardWrapsAndComesRoundToTheStart) {
  const SearchNames names = smallWalk();
  struct Case {
    std::size_t start;
    std::string_view text;
    bool fromNext;
    std::optional<std::size_t> found;
  };
  const Case cases[] = {
      {0, "a", false, 0},              // the start itself holds it
      {0, "a", true, 1},               // the next one
      {1, "x", false, 2},              // into the field's values
      {4, "x", false, 2},              // wraps from the end round to the beginning
      {6, "ab", true, 4},              // from the last name round to the first registers
      {2, "x1", true, 2},              // the only name: found again after a full pass
      {2, "x1", false, 2},             //
      {3, "x1", false, 2},             // found on the way round
      {0, "zz", false, std::nullopt},  // nowhere
      {0, "zz", true, std::nullopt},
      {5, "", true, 6},  // an empty text is in every name
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindName(names, c.start, c.text, c.fromNext), c.found)
        << c.start << " " << c.text << " " << c.fromNext;
  }
}

TEST(SearchNames, DeviceWalkOrderRegisterThenFieldsEachFollowedByItsValues) {
  const SearchNames& names = SearchNames::Device();
  EXPECT_EQ(names.at(0).name, "CCAR");
  EXPECT_EQ(names.at(1).name, RegisterAt(0).fields[0].name);
  EXPECT_EQ(names.at(2).name, RegisterAt(0).fields[0].choices[0].name);
  std::size_t expected = 0;
  for (const Register& reg : Registers()) {
    expected += 1 + reg.fields.size();
    for (const Field& field : reg.fields) expected += field.choices.size();
  }
  EXPECT_EQ(names.size(), expected);
  // Every place is found where it stands, and the last name is BCR's last
  // field's last value, so the walk goes on from there to CCAR.
  for (std::size_t i = 0; i < names.size(); i += 37) EXPECT_EQ(names.indexOf(names.at(i).place), i);
  const Field& last = RegisterAt(30).fields.back();
  const SearchPlace lastPlace = names.at(names.size() - 1).place;
  EXPECT_EQ(lastPlace.fieldRecord(), &last);
  EXPECT_EQ(lastPlace.value, static_cast<int>(last.choices.size()) - 1);
}

TEST(SearchRun, TypingTThenXFromCcarLandsOnTheFieldsHoldingTheNames) {
  SearchRun run;
  run.start(SearchPlace::ofRegister(0));
  run.text()[0] = 't';
  auto match = run.search();
  ASSERT_TRUE(match);
  // CCAR, ChannelCommand and NullCommand hold no T; ChannelCommand's
  // ResetHighIUS does.
  EXPECT_EQ(match->name, "ResetHighIUS");
  EXPECT_EQ(match->place.target(), SearchPlace::ofField(testing::FieldNamed("ChannelCommand")));
  run.text()[1] = 'x';
  match = run.search();
  ASSERT_TRUE(match);
  EXPECT_EQ(match->name, "TriggerTxDMA");
  // A further character that the same name still holds stays on it.
  run.text()[2] = 'D';
  match = run.search();
  ASSERT_TRUE(match);
  EXPECT_EQ(match->name, "TriggerTxDMA");
  // Ctrl-N moves on to the next name holding "txd".
  run.stepNext();
  match = run.search();
  ASSERT_TRUE(match);
  EXPECT_EQ(match->name, "TrigRx_TxDMA");
}

TEST(SearchRun, NextMatchOfATextInOneNameFindsItAgainAndANameNowhereChangesNothing) {
  SearchRun run;
  run.start(SearchPlace::ofRegister(0));
  run.text().replace(0, 14, "dpll_clksource");
  const auto first = run.search();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "DPLL_ClkSource");
  run.stepNext();
  const auto again = run.search();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->place, first->place);

  run.text().replace(0, 16, "dpll_clksourceqq");
  EXPECT_FALSE(run.search());
  EXPECT_EQ(run.position(), first->place) << "a failed search leaves the walk where it was";
  EXPECT_EQ(run.searchText(), "dpll_clksourceqq");
}

TEST(SearchRun, ValueNameMatchTargetsItsFieldAndStartClearsTheText) {
  const Field& txMode = testing::FieldNamed("TxMode");
  SearchRun run;
  run.start(SearchPlace::ofField(txMode));
  EXPECT_TRUE(run.active());
  EXPECT_EQ(run.searchText(), "");
  EXPECT_EQ(run.origin(), SearchPlace::ofField(txMode));
  run.text().replace(0, 11, "NullCommand");
  const auto match = run.search();
  ASSERT_TRUE(match);
  EXPECT_EQ(match->name, "NullCommand");
  const Field* holder = match->place.target().fieldRecord();
  ASSERT_NE(holder, nullptr);
  EXPECT_GT(match->place.value, -1);
  EXPECT_EQ(holder->choices[static_cast<std::size_t>(match->place.value)].name, "NullCommand");
  EXPECT_TRUE(holder->registerIndex > txMode.registerIndex ||
              (holder->registerIndex == txMode.registerIndex && holder->number > txMode.number));

  // Backspace leaves blanks: the text searched for ends at the first one.
  run.text() = "Null  ommand    ";
  EXPECT_EQ(run.searchText(), "Null");
  run.end();
  run.start(SearchPlace::ofRegister(3));
  EXPECT_EQ(run.text(), std::string(16, ' '));
  EXPECT_EQ(run.position(), SearchPlace::ofRegister(3));
}

}  // namespace
}  // namespace rvx
