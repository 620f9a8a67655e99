/*
 * Walks the menu bar and all pull-downs and checks that CommandOf finds a command exactly for
 * items that neither open a pull-down nor separate.
 */
#include "app/shell/menu_commands.hpp"

#include <gtest/gtest.h>

#include <string>

namespace rvx {
namespace {

TEST(MenuCommands, EveryItemOfTheTreeHasACommandAndOnlyThose) {
  const auto check = [](const MenuItemSpec& item, bool opensPullDown) {
    const bool hasCommand = CommandOf(item.command).has_value();
    EXPECT_EQ(hasCommand, !opensPullDown && !item.separator) << std::string(item.text);
  };
  const auto bar = BarItems();
  for (std::size_t i = 0; i < bar.size(); ++i) {
    // Relies on the bar listing its pull-down items first.
    check(bar[i], i < static_cast<std::size_t>(kPullDownCount));
  }
  for (int p = 0; p < kPullDownCount; ++p) {
    for (const MenuItemSpec& item : PullDownItems(static_cast<PullDown>(p))) check(item, false);
  }
}

}  // namespace
}  // namespace rvx
