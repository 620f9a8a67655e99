// The Function editor in a real terminal: Protocol set to HDLC and implemented,
// then BaudRate 64K from a 9830400 clock, the code sequence saved and loaded
// back, and the register values the same before and after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_session.hpp"

namespace {

using rvx::e2e::openFunctions;
using rvx::e2e::quit;
using rvx::e2e::saveAs;
using rvx::e2e::TmuxSession;

// The Register Summary's rows: without the top line (it names the file
// loaded) and the status line.
std::string summaryOf(const std::string& screen) {
  const auto start = screen.find('\n') + 1;
  const auto end = screen.rfind('\n', screen.size() - 2);
  return screen.substr(start, end - start);
}

TEST(FunctionEditorEndToEnd, ProtocolAndBaudRateSavedAndLoadedBack) {
  const std::filesystem::path saved = std::filesystem::path(RVX_TEST_TMP) / "WIZE2E.RVX";
  std::filesystem::remove(saved);
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.showsMainScreen());

  // Edit -> Functions; down to Protocol, HDLC typed over "Undefined".
  ASSERT_TRUE(openFunctions(session, true));
  session.send("Down Down Down Down Down");
  ASSERT_TRUE(session.shows("Defines the communication protocol"));
  session.send("H D L C Enter");
  ASSERT_TRUE(session.shows("Set mode for the"));
  ASSERT_TRUE(session.shows("Press any key to proceed step by step or ESC for fast mode"));
  session.send("Escape");  // fast mode from here on
  // Each question in turn, answered with the field's bits.
  const std::pair<const char*, const char*> answers[] = {
      {"Transmit a preamble prior", "0 Enter"},    {"Control HDLC receiver", "0 0 Enter"},
      {"Select the received data", "0 0 0 Enter"}, {"The encoding method for", "0 0 0 Enter"},
      {"Select the length of", "0 0 0 Enter"},     {"And the length of", "0 0 0 Enter"},
      {"Select a CRC of your", "0 1 Enter"},
  };
  for (const auto& [note, keys] : answers) {
    ASSERT_TRUE(session.shows(note));
    session.send(keys);
  }
  // The transmitter's CRC question has the same note as the receiver's; its
  // field's row is in view in the Register Detail window.
  ASSERT_TRUE(session.shows("TxCRC_Polynomial"));
  session.send("0 1 Enter");
  ASSERT_TRUE(session.shows("Select what happens on"));
  session.send("0 0 Enter");
  ASSERT_TRUE(session.shows("Select the Idle line"));
  session.send("0 1 1 Enter");
  ASSERT_TRUE(session.shows("Do you want to use any of"));
  session.send("End Enter");  // ModemControl: No, the first name of its list
  ASSERT_TRUE(session.shows("Edit Initialization variables"));
  ASSERT_TRUE(session.shows("Protocol          HDLC"));

  // Functions again: BaudRate 64K, the clock typed, the pin and the rest
  // picked from their lists.
  ASSERT_TRUE(openFunctions(session, false));
  session.send("Down Down Down Down Down Down Down");
  ASSERT_TRUE(session.shows("Selects the baud rate"));
  session.send("6 4 K Enter");
  ASSERT_TRUE(session.shows("Select External Clock"));
  session.send("9 8 3 0 4 0 0 Enter");
  ASSERT_TRUE(session.shows("Which pin for this"));
  session.send("End Enter");  // RxC_Pin
  ASSERT_TRUE(session.shows("Program RxC_Pin as input"));
  ASSERT_TRUE(session.shows("Press any key to proceed"));
  session.send("Escape");
  ASSERT_TRUE(session.shows("Is this baud rate for the"));
  session.send("End End End Enter");  // RxAndTx
  ASSERT_TRUE(session.shows("Do you want to use the"));
  session.send("End Enter");  // No
  ASSERT_TRUE(session.shows("\"Automatic\" lets the RVX"));
  session.send("End Enter");  // CTR_X Automatic_CTR0
  ASSERT_TRUE(session.shows("Which Baud Rate Generator"));
  session.send("End Enter");  // BRG_X Automatic_BRG0
  ASSERT_TRUE(session.shows("Implement ? (Y/N):"));
  session.send("y");
  ASSERT_TRUE(session.shows("You can program this"));
  session.send("Enter");  // TxC_PinControl: InputPin
  ASSERT_TRUE(session.shows("BaudRate          63834"));
  ASSERT_TRUE(session.shows("Edit Initialization variables"));

  // The register values at the end of the sequence.
  session.send("F3");
  ASSERT_TRUE(session.shows("TC0R"));
  const std::string before = summaryOf(session.capture());
  // HDLC in CMR; BRG0 from the /RxC pin driving both clocks; time constant 153.
  EXPECT_NE(before.find("CMR   =  606"), std::string::npos) << before;
  EXPECT_NE(before.find("CMCR  =  224"), std::string::npos) << before;
  EXPECT_NE(before.find("TC0R  =   99"), std::string::npos) << before;
  session.send("Escape");
  ASSERT_TRUE(session.shows("Edit Initialization variables"));

  // Files -> Save as WIZE2E, then Files -> Open of the same file.
  ASSERT_TRUE(saveAs(session, "WIZE2E"));
  ASSERT_TRUE(std::filesystem::exists(saved));
  session.send("o");
  session.send("Enter");
  ASSERT_TRUE(session.shows("Load ? (Y/N)"));
  session.send("y");
  ASSERT_TRUE(session.shows("Enter Filename:"));
  session.send("Enter");  // the name typed last
  ASSERT_TRUE(session.shows("Load Code Sequence from File"));
  // Loading forgets the variables; the registers come from the file.
  ASSERT_TRUE(session.shows("BaudRate          Undefined"));
  session.send("F3");
  ASSERT_TRUE(session.shows("TC0R"));
  EXPECT_EQ(summaryOf(session.capture()), before);
  session.send("Escape");

  EXPECT_TRUE(quit(session, 2));
  std::filesystem::remove(saved);
}

}  // namespace
