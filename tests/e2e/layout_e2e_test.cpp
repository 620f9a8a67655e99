// The program in terminals of other sizes than 80 x 25: the usual 80 x 24,
// taller ones, and a terminal resized while the Register editor runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tmux_session.hpp"

namespace {

using rvx::e2e::openRegisterEditor;
using rvx::e2e::quit;
using rvx::e2e::TmuxSession;

std::vector<std::string> rowsOf(const std::string& capture) {
  std::vector<std::string> rows;
  std::istringstream in(capture);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

// The first `n` characters (UTF-8) of a row, or the whole row when shorter.
std::string start(const std::vector<std::string>& rows, std::size_t row, std::size_t n) {
  if (row >= rows.size()) return "(no row " + std::to_string(row) + ")";
  const std::string& text = rows[row];
  std::size_t end = 0;
  for (std::size_t count = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
    if (count++ == n) break;
  }
  return text.substr(0, end);
}

// Columns of a captured row: its UTF-8 characters.
std::size_t columns(const std::string& row) {
  std::size_t n = 0;
  for (const char c : row) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

TEST(LayoutEndToEnd, At80x24TheWindowsAreOneRowShorterAndTheTypicalRoadAndHelpWork) {
  TmuxSession terminal(80, 24);
  ASSERT_TRUE(terminal.showsMainScreen());
  const std::vector<std::string> rows = rowsOf(terminal.capture());
  ASSERT_EQ(rows.size(), 24u) << terminal.capture();
  EXPECT_NE(rows[0].find("Quit<ESC>"), std::string::npos) << rows[0];
  EXPECT_EQ(start(rows, 1, 16), "┌[ Registers ]─┐");
  EXPECT_EQ(start(rows, 2, 15), "┼ CCAR  = 0000 ");
  EXPECT_EQ(start(rows, 12, 15), "│ ICR   = 0000 ");  // the 11th register, the last in view
  EXPECT_EQ(start(rows, 13, 2), "└─");
  EXPECT_NE(rows[14].find("[ Initialization ]"), std::string::npos) << rows[14];
  EXPECT_NE(rows[14].find("[ QuickSearch <F4> ]"), std::string::npos) << rows[14];
  EXPECT_NE(rows[17].find("BITVELLUM"), std::string::npos) << rows[17];
  EXPECT_EQ(start(rows, 22, 2), "  ");
  EXPECT_NE(rows[22].find("└"), std::string::npos) << rows[22];

  // The editor's help page keeps its 22 rows, the last one included: it
  // covers the menu bar instead.
  ASSERT_TRUE(openRegisterEditor(terminal));
  terminal.send("F1");
  ASSERT_TRUE(terminal.shows("(resets command fields to \"NullCommand\")"));
  const std::vector<std::string> help = rowsOf(terminal.capture());
  ASSERT_EQ(help.size(), 24u);
  EXPECT_EQ(start(help, 0, 1), "┌") << terminal.capture();
  EXPECT_NE(help[22].find("NullCommand"), std::string::npos) << terminal.capture();
  EXPECT_EQ(start(help, 23, 1), "└") << terminal.capture();
  terminal.send("Space");
  ASSERT_TRUE(terminal.shows("Quit<ESC>"));

  // The typical road: TxMode = HDLC, accepted.
  terminal.send("NPage");
  ASSERT_TRUE(terminal.shows("Pick One"));
  terminal.send("End End End End End Enter");
  ASSERT_TRUE(terminal.shows("----0110--------   HDLC"));
  terminal.send("C-j");
  ASSERT_TRUE(terminal.shows("Registers <F5>"));
  terminal.send("Escape");
  ASSERT_TRUE(terminal.shows(" CMR   = 0600"));

  EXPECT_TRUE(quit(terminal));
}

TEST(LayoutEndToEnd, ATallerTerminalShowsMoreRegisters) {
  TmuxSession terminal(100, 40);
  ASSERT_TRUE(terminal.showsMainScreen());
  const std::vector<std::string> rows = rowsOf(terminal.capture());
  ASSERT_EQ(rows.size(), 40u);
  // 27 rows of registers, from CCAR to TSR; the windows below start on row 30.
  EXPECT_EQ(start(rows, 2, 15), "┼ CCAR  = 0000 ");
  EXPECT_EQ(start(rows, 28, 15), "│ TSR   = 0000 ");
  EXPECT_EQ(start(rows, 29, 2), "└─");
  EXPECT_NE(rows[30].find("[ Initialization ]"), std::string::npos) << rows[30];
  // The 80 columns stay at the left: the top borders end in column 79.
  EXPECT_EQ(columns(rows[1]), 80u) << rows[1];
  EXPECT_TRUE(quit(terminal));
}

TEST(LayoutEndToEnd, ResizedInTheRegisterEditorAndBackTheScreenIsAsBefore) {
  TmuxSession terminal(80, 25);
  ASSERT_TRUE(terminal.showsMainScreen());
  ASSERT_TRUE(openRegisterEditor(terminal));
  const std::string before = terminal.capture();
  terminal.resize(80, 24);
  ASSERT_TRUE(terminal.waitFor("└──────────────┘└"));
  ASSERT_EQ(rowsOf(terminal.capture()).size(), 24u);
  terminal.resize(120, 50);
  ASSERT_TRUE(terminal.shows("│ BCR   = 0000 "));
  terminal.resize(80, 25);
  bool same = false;
  for (int i = 0; i < 100 && !same; ++i) {
    same = terminal.capture() == before;
    if (!same) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(terminal.capture(), before);
  // The editor still takes keys.
  terminal.send("Escape");
  ASSERT_TRUE(terminal.shows("Quit without saving"));
  terminal.send("y");
  ASSERT_TRUE(terminal.shows("Registers <F5>"));
  EXPECT_TRUE(quit(terminal, 2));
}

}  // namespace
