/*
 * Checks how facts about the standard streams and the terminal type become either a refusal
 * message or no value, which means that the full-screen program can run, and how a type name is
 * classified for that decision.
 */
#include "app/shell/terminal_check.hpp"

#include <gtest/gtest.h>

namespace rvx {
namespace {

TEST(TerminalRefusal, NamesWhatTheProgramCannotDrawOn) {
  struct Case {
    TerminalFacts facts;
    std::optional<std::string> refusal;
  };
  // Each row after the first departs from the accepted one. A null and an empty TERM give the same
  // message. In the last row the control bytes of the name come out as visible \x1b and \x07, so
  // printing the message does not send them to the terminal.
  const Case cases[] = {
      {{true, true, "xterm", TerminalType::Addressable}, std::nullopt},
      {{false, true, "xterm", TerminalType::Addressable},
       "rvx: standard input is not a terminal (for batch work use \"rvx generate\", see \"rvx "
       "--help\")"},
      {{true, false, "xterm", TerminalType::Addressable},
       "rvx: standard output is not a terminal (for batch work use \"rvx generate\", see \"rvx "
       "--help\")"},
      {{true, true, nullptr, TerminalType::Unknown},
       "rvx: TERM is not set; the full-screen program needs the terminal type"},
      {{true, true, "", TerminalType::Unknown},
       "rvx: TERM is not set; the full-screen program needs the terminal type"},
      {{true, true, "dumb", TerminalType::CannotAddress},
       "rvx: the terminal type \"dumb\" cannot move the cursor; the full-screen program needs "
       "one that can"},
      {{true, true, "nosuch", TerminalType::Unknown},
       "rvx: the terminal type \"nosuch\" is not known"},
      {{true, true, "\x1b]0;x\a", TerminalType::Unknown},
       "rvx: the terminal type \"\\x1b]0;x\\x07\" is not known"},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalRefusal(c.facts), c.refusal);
}

TEST(TerminalRefusal, TerminalTypesAreReadFromTheirDescriptions) {
  // A known type that cannot move the cursor is kept apart from an unknown name, because the two
  // lead to different refusals.
  EXPECT_EQ(DescribeTerminalType("dumb"), TerminalType::CannotAddress);
  EXPECT_EQ(DescribeTerminalType("xterm"), TerminalType::Addressable);
  EXPECT_EQ(DescribeTerminalType("vt100"), TerminalType::Addressable);
  EXPECT_EQ(DescribeTerminalType("no-such-terminal"), TerminalType::Unknown);
}

}  // namespace
}  // namespace rvx
