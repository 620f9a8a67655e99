/*
 * Checks the pick list's title, empty for a read-only field, and which codes count as
 * placeholders.
 */
#include "editor/pick_one.hpp"

#include <gtest/gtest.h>

namespace rvx {
namespace {

TEST(PickOne, ReadOnlyFieldsHaveNoTitle) {
  EXPECT_EQ(PickOneTitle(*FindField("TxMode")), "Pick One");
  EXPECT_EQ(PickOneTitle(*FindField("RxDataReg")), "");
}

TEST(PickOne, PlaceholderCodes) {
  const Field& data = *FindField("TxDataReg");
  EXPECT_TRUE(IsPlaceholderCode(data, "n"));
  EXPECT_FALSE(IsPlaceholderCode(data, "0000000000000000"));
  // The field matters as well as the text.
  EXPECT_FALSE(IsPlaceholderCode(*FindField("TxMode"), "n"));
}

}  // namespace
}  // namespace rvx
