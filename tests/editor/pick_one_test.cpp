#include "editor/pick_one.hpp"

#include <gtest/gtest.h>

namespace rvx {
namespace {

TEST(PickHeader, FieldListsFitTheHeaderBuffer) {
  EXPECT_EQ(FormatPickHeader(15, 0, 7, "Pick One"), "15 0 7 Pick One");
  for (const Field& field : AllFields()) {
    const std::string header = FieldPickHeader(field);
    EXPECT_LE(header.size(), 27u);
    EXPECT_EQ(header, field.access == Access::RO ? "15 0 7 " : "15 0 7 Pick One") << field.name;
  }
}

TEST(PickHeader, PlaceholderCodes) {
  const Field& data = *FindField("TxDataReg");
  EXPECT_TRUE(IsPlaceholderCode(data, "n"));
  EXPECT_FALSE(IsPlaceholderCode(data, "0000000000000000"));
  EXPECT_FALSE(IsPlaceholderCode(*FindField("TxMode"), "n"));
}

}  // namespace
}  // namespace rvx
