// The typical road in a real terminal: F5 F5 opens the Register editor, PgDn
// goes to CMR's TxMode, HDLC is picked from its list, Ctrl-J (Ctrl-Enter)
// accepts, and the Registers window shows CMR = 0600.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tmux_session.hpp"

namespace {

using rvx::e2e::openRegisterEditor;
using rvx::e2e::quit;
using rvx::e2e::recordOneSet;
using rvx::e2e::TmuxSession;

TEST(RegisterEditorEndToEnd, TypicalRoad) {
  TmuxSession terminal(80, 25);
  ASSERT_TRUE(terminal.showsMainScreen());
  // The editor starts on CCAR's first field, whose explanation is on the status line.
  ASSERT_TRUE(openRegisterEditor(terminal));
  terminal.send("NPage");
  ASSERT_TRUE(terminal.shows("Basic mode of operation for the transmitter"));
  ASSERT_TRUE(terminal.shows("Pick One"));
  terminal.send("End End End End End Enter");
  ASSERT_TRUE(terminal.shows("CMR   = 0600"));
  ASSERT_TRUE(terminal.shows("----0110--------   HDLC"));
  ASSERT_TRUE(terminal.shows("Not Accessible"));
  terminal.send("C-j");
  // Back in the menus; Esc closes the Edit pull-down, which covered the row.
  ASSERT_TRUE(terminal.shows("Registers <F5>"));
  terminal.send("Escape");
  ASSERT_TRUE(terminal.shows(" CMR   = 0600"));
  EXPECT_TRUE(quit(terminal));
}

// The Register editor started from the Code Sequence window (Edit > Commands,
// F5) runs with the Edit pull-down off the screen: every cell of the Registers
// window shows while a value is typed into CCAR, and the pull-down comes back
// when the editor returns.
TEST(RegisterEditorEndToEnd, NothingCoversTheRegistersStartedFromEditCommands) {
  TmuxSession terminal(80, 25);
  ASSERT_TRUE(terminal.showsMainScreen());
  ASSERT_TRUE(recordOneSet(terminal));
  terminal.send("c");
  terminal.send("Enter");
  ASSERT_TRUE(terminal.shows("-------------- APPLY COMMANDS ---------------"));
  terminal.send("PPage");
  terminal.send("Down");
  terminal.send("F5");
  ASSERT_TRUE(terminal.shows("[ Register Detail ]"));
  terminal.send("Tab");
  terminal.send("0");
  terminal.send("5");
  ASSERT_TRUE(terminal.shows("CCAR  = 0500"));

  std::vector<std::string> lines;
  std::istringstream captured(terminal.capture());
  for (std::string line; std::getline(captured, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 15u) << terminal.capture();
  // Each row of the window is its frame, a register row and the frame again
  // (the left edge may carry the scroll marker).
  EXPECT_EQ(lines[1].rfind("\u250C[ Registers ]\u2500\u2510", 0), 0u) << terminal.capture();
  const char* const names[] = {"CCAR", "CMR", "CCSR", "CCR",  "TMDR", "TMCR",
                               "CMCR", "HCR", "IVR",  "IOCR", "ICR",  "DCCR"};
  const std::regex row("^(\u2502|\u253C) ([A-Z]+) +=  ?[0-9A-F]{4} \u2502");
  for (int i = 0; i < 12; ++i) {
    std::smatch match;
    const std::string& line = lines[static_cast<std::size_t>(2 + i)];
    ASSERT_TRUE(std::regex_search(line, match, row)) << i << ": " << line << "\n"
                                                     << terminal.capture();
    EXPECT_EQ(match[2], names[i]);
  }
  EXPECT_EQ(lines[14].rfind("\u2514\u2500", 0), 0u) << terminal.capture();

  // Accepted: back in the Code Sequence window, then in the Edit pull-down.
  terminal.send("C-j");
  ASSERT_TRUE(terminal.shows("-------------- APPLY COMMANDS ---------------"));
  terminal.send("Enter");
  ASSERT_TRUE(terminal.shows("Registers <F5>"));
  EXPECT_TRUE(quit(terminal, 2));
}

}  // namespace
