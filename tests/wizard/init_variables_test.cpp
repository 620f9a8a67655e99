/*
 * Pins down the fixed table behind the variables screen and the text shown for a value. A row's
 * position ties everything together: it gives the display order, and a stored value is an index
 * into that row's choices unless the row is numeric. Inserting or moving a row therefore shifts
 * the row numbers used throughout these tests.
 */
#include "wizard/init_variables.hpp"

#include <gtest/gtest.h>

namespace rvx {
namespace {

TEST(InitVariableTable, NamesChoicesAndExplanationsInDisplayOrder) {
  const auto table = InitVariableTable();
  // This list needs one name for each row, since the loop below indexes it up to
  // kInitVariableCount.
  const char* const names[] = {"Configuration", "Interface8",      "Interface16",     "Processor",
                               "IntAckPin",     "Protocol",        "ModemControl",    "BaudRate",
                               "ExtClockRate",  "ExtClockPin",     "ThisBaudRateFor", "UseDPLL",
                               "DPLL_X",        "Async_X",         "CTR_X",           "BRG_X",
                               "TxMethod",      "StatusIntEnable", "RxMethod",        "TSA",
                               "Enables"};
  for (int i = 0; i < kInitVariableCount; ++i) {
    EXPECT_EQ(table[i].name, names[i]) << i;
    EXPECT_LE(table[i].name.size(), 15u);
    EXPECT_GE(table[i].choiceCount(), 2);
    // Shown values are padded to 14 characters, so a longer choice would not fit; "< Your Value >"
    // fills the width exactly.
    for (std::string_view choice : table[i].choices) EXPECT_LE(choice.size(), 14u) << choice;
  }
  EXPECT_EQ(table[5].choices[1], "HDLC");
  EXPECT_EQ(table[8].choices.size(), 7u);
  EXPECT_EQ(table[8].choices.back(), "< Your Value >");
  // Only the two rate variables are numbers.
  for (int i = 0; i < kInitVariableCount; ++i) EXPECT_EQ(table[i].numeric, i == 7 || i == 8) << i;
  // The values BaudRate asks for and StatusIntEnable only hold a value for
  // other routines; every other variable has a routine of its own.
  for (int i = 0; i < kInitVariableCount; ++i) {
    // That is rows 8 to 15 and row 17. Such variables get their values from questions asked inside
    // another variable's routine.
    const bool heldOnly = (i >= RowOf(InitVar::ExtClockRate) && i <= RowOf(InitVar::BRG_X)) ||
                          VariableAt(i) == InitVar::StatusIntEnable;
    EXPECT_EQ(table[i].routine == nullptr, heldOnly) << table[i].name;
  }
}

TEST(InitVariableTable, ManualReferencesStandInColumn69) {
  const auto table = InitVariableTable();
  // Rows 1, 2 and 19 are Interface8, Interface16 and TSA. The offset 68 counts from zero, hence
  // column 69, and the total of 76 leaves 8 characters for the reference.
  for (int i : {1, 2, 19}) {
    EXPECT_EQ(table[i].explanation.size(), 76u) << i;
    EXPECT_EQ(table[i].explanation.substr(68, 4), "(TM:") << i;
  }
  EXPECT_EQ(table[7].explanation, "Selects the baud rate ");
}

TEST(InitVariables, TextOfEachKindOfValue) {
  const auto table = InitVariableTable();
  EXPECT_EQ(VariableText(table[5], kUndefined), "Undefined     ");
  EXPECT_EQ(VariableText(table[5], 1), "HDLC          ");
  EXPECT_EQ(VariableText(table[7], 16384), "16384         ");
  InitVariables variables;
  // A new set of variables shows blanks; the word Undefined appears only after resetAll, which
  // writes both value and text.
  EXPECT_EQ(variables[InitVar::Configuration].text, std::string(14, ' '));
  variables[InitVar::Processor].value = 2;
  variables.resetAll();
  for (int i = 0; i < kInitVariableCount; ++i) {
    EXPECT_EQ(variables[VariableAt(i)].value, kUndefined);
    EXPECT_EQ(variables[VariableAt(i)].text, "Undefined     ");
  }
}

}  // namespace
}  // namespace rvx
