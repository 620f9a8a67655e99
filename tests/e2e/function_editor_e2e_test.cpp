// The Function editor in a real terminal: Protocol set to HDLC and implemented,
// then BaudRate 64K from a 9830400 clock, the code sequence saved and loaded
// back, and the register values the same before and after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_session.hpp"

namespace {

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
  ASSERT_TRUE(session.waitFor("QuickSearch <F4>")) << session.capture();

  // Edit -> Functions; down to Protocol, HDLC typed over "Undefined".
  session.send("Right Enter F Enter");
  ASSERT_TRUE(session.waitFor("Configure the device for its work environment"))
      << session.capture();
  session.send("Down Down Down Down Down");
  ASSERT_TRUE(session.waitFor("Defines the communication protocol")) << session.capture();
  session.send("H D L C Enter");
  ASSERT_TRUE(session.waitFor("Set mode for the Transmit")) << session.capture();
  ASSERT_TRUE(session.waitFor("Press any key to proceed step by step or ESC for fast mode"))
      << session.capture();
  session.send("Escape");  // fast mode from here on
  // Each question in turn, answered with the field's bits.
  const std::pair<const char*, const char*> answers[] = {
      {"Transmit a preamble prior", "0 Enter"},    {"Control HDLC receiver ad", "0 0 Enter"},
      {"Select the received data", "0 0 0 Enter"}, {"The encoding method for", "0 0 0 Enter"},
      {"Select the length of rec", "0 0 0 Enter"}, {"And the length of transm", "0 0 0 Enter"},
      {"Select a CRC of your cho", "0 1 Enter"},
  };
  for (const auto& [note, keys] : answers) {
    ASSERT_TRUE(session.waitFor(note)) << note << "\n" << session.capture();
    session.send(keys);
  }
  // The transmitter's CRC question has the same note as the receiver's; its
  // field's row is in view in the Register Detail window.
  ASSERT_TRUE(session.waitFor("TxCRC_Polynomial")) << session.capture();
  session.send("0 1 Enter");
  ASSERT_TRUE(session.waitFor("Select what happens on t")) << session.capture();
  session.send("0 0 Enter");
  ASSERT_TRUE(session.waitFor("Select the Idle line cond")) << session.capture();
  session.send("0 1 1 Enter");
  ASSERT_TRUE(session.waitFor("Do you want to use any of")) << session.capture();
  session.send("Enter");  // ModemControl: No, the first name of its list
  ASSERT_TRUE(session.waitFor("Edit Initialization variables")) << session.capture();
  ASSERT_TRUE(session.waitFor("Protocol          HDLC")) << session.capture();

  // Functions again: BaudRate 64K, the clock typed, the pin and the rest
  // picked from their lists.
  session.send("Enter");
  ASSERT_TRUE(session.waitFor("Configure the device for its work environment"))
      << session.capture();
  session.send("Down Down Down Down Down Down Down");
  ASSERT_TRUE(session.waitFor("Selects the baud rate")) << session.capture();
  session.send("6 4 K Enter");
  ASSERT_TRUE(session.waitFor("Select External Clock Ra")) << session.capture();
  session.send("9 8 3 0 4 0 0 Enter");
  ASSERT_TRUE(session.waitFor("Which pin for this Exter")) << session.capture();
  session.send("Enter");  // RxC_Pin
  ASSERT_TRUE(session.waitFor("Program RxC_Pin as input")) << session.capture();
  ASSERT_TRUE(session.waitFor("Press any key to proceed")) << session.capture();
  session.send("Escape");
  ASSERT_TRUE(session.waitFor("Is this baud rate for th")) << session.capture();
  session.send("End End Enter");  // RxAndTx
  ASSERT_TRUE(session.waitFor("Do you want to use the D")) << session.capture();
  session.send("Enter");  // No
  ASSERT_TRUE(session.waitFor("\"Automatic\" lets the RVX")) << session.capture();
  session.send("Enter");  // CTR_X Automatic_CTR0
  ASSERT_TRUE(session.waitFor("Which Baud Rate Generato")) << session.capture();
  session.send("Enter");  // BRG_X Automatic_BRG0
  ASSERT_TRUE(session.waitFor("Implement ? (Y/N):")) << session.capture();
  session.send("y");
  ASSERT_TRUE(session.waitFor("You can program this unu")) << session.capture();
  session.send("Enter");  // TxC_PinControl: InputPin
  ASSERT_TRUE(session.waitFor("BaudRate          63834")) << session.capture();
  ASSERT_TRUE(session.waitFor("Edit Initialization variables")) << session.capture();

  // The register values at the end of the sequence.
  session.send("F3");
  ASSERT_TRUE(session.waitFor("TC0R")) << session.capture();
  const std::string before = summaryOf(session.capture());
  // HDLC in CMR; BRG0 from the /RxC pin driving both clocks; time constant 153.
  EXPECT_NE(before.find("CMR   =  606"), std::string::npos) << before;
  EXPECT_NE(before.find("CMCR  =  224"), std::string::npos) << before;
  EXPECT_NE(before.find("TC0R  =   99"), std::string::npos) << before;
  session.send("Escape");
  ASSERT_TRUE(session.waitFor("Edit Initialization variables")) << session.capture();

  // Files -> Save as WIZE2E, then Files -> Open of the same file.
  session.send("Left");
  ASSERT_TRUE(session.waitFor("Reset Code Sequence")) << session.capture();
  session.send("s");
  session.send("Enter");
  ASSERT_TRUE(session.waitFor("Enter Filename:")) << session.capture();
  session.send("WIZE2E Enter");
  ASSERT_TRUE(session.waitFor("\"WIZE2E.RVX\"")) << session.capture();
  ASSERT_TRUE(std::filesystem::exists(saved));
  session.send("o");
  session.send("Enter");
  ASSERT_TRUE(session.waitFor("Load ? (Y/N)")) << session.capture();
  session.send("y");
  ASSERT_TRUE(session.waitFor("Enter Filename:")) << session.capture();
  session.send("Enter");  // the name typed last
  ASSERT_TRUE(session.waitFor("Load Code Sequence from File")) << session.capture();
  // Loading forgets the variables; the registers come from the file.
  ASSERT_TRUE(session.waitFor("BaudRate          Undefined")) << session.capture();
  session.send("F3");
  ASSERT_TRUE(session.waitFor("TC0R")) << session.capture();
  EXPECT_EQ(summaryOf(session.capture()), before);
  session.send("Escape");

  session.send("Escape");
  session.send("Escape");
  ASSERT_TRUE(session.waitFor("Are you sure ? (Y/N)")) << session.capture();
  session.send("y");
  EXPECT_EQ(session.waitForExit(), 0);
  std::filesystem::remove(saved);
}

}  // namespace
