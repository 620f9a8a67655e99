// The Function editor through the real windows, driven by keys from the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/backend/headless.hpp"
#include "sequence/code_sequence.hpp"
#include "app/shell/app.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/startup.hpp"
#include "wizard/init_variables.hpp"
#include "wizard/scripted_view.hpp"
#include "app/wizard/initialization_window.hpp"

namespace rvx {
namespace {

// Edit -> Functions from the menu bar.
constexpr const char* kFunctions = "Right Enter F Enter ";

// What one frame showed: the message window's rows and the status line.
struct Frame {
  std::string message;
  std::string status;
  std::string screen;           // every row
  CellGrid cells;               // characters (PC codes) and colours
  bool statusLabelHighlighted;  // the status line's first cell in another colour than its sixth
};

struct Program {
  explicit Program(const std::string& keys) : screen(keys) {
    screen.headless().setDrawObserver([this](const HeadlessBackend& shown) {
      Frame frame;
      // A note fills the rows one after the other, so the rows together read as the note.
      for (int row = 16; row <= 22; ++row) frame.message += shown.text(row, 54, 25);
      frame.status = shown.rowText(24);
      frame.screen = shown.screenText();
      frame.cells = shown.cells();
      frame.statusLabelHighlighted = shown.attr(24, 0) != shown.attr(24, 5);
      frames.push_back(frame);
    });
  }
  // Runs the menu until the script runs out; the screen as it was then.
  const HeadlessBackend& runUntilScriptEnds() {
    StartUp(app);
    for (const auto& [index, value] : given) {
      variable(index).value = value;
      showVariableValue(app, index);
    }
    EXPECT_THROW(RunMainMenu(app), ScriptExhausted);
    // What the windows closed on the way out leave is no frame the user saw.
    screen.headless().setDrawObserver({});
    return screen.shown();
  }
  InitVariable& variable(InitVar v) { return app.initializationWindow->variables[v]; }
  // Whether some frame showed the note (its start) with this status line.
  // The frame the program showed last before it waited for the key after
  // the script's end (what a pop-up that is then closed again showed).
  const std::string& lastFrame() const { return frames.back().screen; }
  bool shown(std::string_view noteStart, std::string_view status) const {
    return std::any_of(frames.begin(), frames.end(), [&](const Frame& f) {
      return f.message.starts_with(noteStart) && f.status == status;
    });
  }
  // Every frame with this status line shows its label ("Press") highlighted.
  bool labelHighlighted(std::string_view status) const {
    return std::all_of(frames.begin(), frames.end(), [&](const Frame& f) {
      return f.status != status || f.statusLabelHighlighted;
    });
  }

  HeadlessScreen screen;
  App app{screen};
  std::vector<Frame> frames;
  // Variables the user set before, as (variable, value).
  std::vector<std::pair<InitVar, std::uint32_t>> given;
};

constexpr const char* kPause = "Press any key to proceed step by step or ESC for fast mode";

TEST(FunctionEditor, EscAfterChangingBaudRateKeepsItAndImplementsNothing) {
  // Seven rows down to BaudRate; 9600 typed over "Undefined", then Down.
  Program program(std::string(kFunctions) + "Down Down Down Down Down Down Down \"9600\" Down Esc");
  const HeadlessBackend& s = program.runUntilScriptEnds();
  EXPECT_EQ(program.variable(InitVar::BaudRate).value, 9600u);
  EXPECT_EQ(program.variable(InitVar::BaudRate).text, "9600          ");
  EXPECT_EQ(program.app.sequence->CountEntries(), 1u);
  EXPECT_EQ(program.app.device.words, ResetValues());
  EXPECT_EQ(program.variable(InitVar::ExtClockRate).value, kUndefined);
  // The window scrolled to show BaudRate's row with its new value.
  EXPECT_NE(s.screenText().find("BaudRate          9600"), std::string::npos) << s.screenText();
}

TEST(FunctionEditor, BaudRateBeforeProtocolIsRefusedWithANote) {
  Program program(std::string(kFunctions) +
                  "Down Down Down Down Down Down Down \"64K\" Enter Space");
  program.runUntilScriptEnds();
  EXPECT_TRUE(program.shown("Set Protocol before setting baud rate", kPause));
  EXPECT_EQ(program.variable(InitVar::BaudRate).value, kUndefined);
  EXPECT_EQ(program.variable(InitVar::BaudRate).text, "Undefined     ");
  EXPECT_EQ(program.app.sequence->CountEntries(), 1u);
}

TEST(FunctionEditor, NegativeBaudRateIsAskedForAgainAndEscAbandons) {
  // "-5" reads as no number: BaudRate is Undefined, and its routine asks for a
  // rate rather than for a clock at least as fast as none.
  Program program(std::string(kFunctions) + "Down Down Down Down Down Down Down \"-5\" Enter Esc");
  program.given = {{InitVar::Protocol, 0}};
  program.runUntilScriptEnds();
  const auto noteShown = [&](std::string_view start) {
    return std::any_of(program.frames.begin(), program.frames.end(),
                       [&](const Frame& f) { return f.message.starts_with(start); });
  };
  EXPECT_TRUE(noteShown("Please, choose a correct"));
  EXPECT_FALSE(noteShown("Select External Clock"));
  EXPECT_EQ(program.variable(InitVar::BaudRate).value, kUndefined);
  EXPECT_EQ(program.variable(InitVar::BaudRate).text, "Undefined     ");
  EXPECT_EQ(program.app.sequence->CountEntries(), 1u);
  EXPECT_EQ(program.app.device.words, ResetValues());
}

TEST(FunctionEditor, ProtocolHdlcFromTheMenu) {
  // Protocol typed as HDLC; one step shown, then Esc at the second pause for
  // fast mode; each field question answered by typing its bits, the
  // modem-control question by picking its first name.
  Program program(std::string(kFunctions) + "Down Down Down Down Down \"HDLC\" Enter " +
                  "Space Esc "                    // TxMode, then RxMode's pause
                  "0 Enter "                      // TxPreambleEnHDLC No
                  "\"00\" Enter "                 // RxAddSearchMode Disabled
                  "\"000\" Enter \"000\" Enter "  // decoding and encoding NRZ
                  "\"000\" Enter \"000\" Enter "  // 8-bit characters
                  "\"01\" Enter "                 // RxCRC_Polynomial CRC_16
                  "\"01\" Enter "                 // TxCRC_Polynomial CRC_16
                  "\"00\" Enter "                 // TxUnderCondHDLC Abort
                  "\"011\" Enter "                // TxIdleLineCond AllOnes
                  "Enter");                       // ModemControl: No
  program.runUntilScriptEnds();
  EXPECT_TRUE(program.shown("Set mode for the Transmitter", kPause));
  EXPECT_TRUE(program.labelHighlighted(kPause));
  EXPECT_FALSE(program.shown("Apply commands to the device", kPause));
  EXPECT_EQ(program.variable(InitVar::Protocol).value, 1u);
  EXPECT_EQ(program.variable(InitVar::ModemControl).value, 0u);
  EXPECT_EQ(testing::CommandSets(*program.app.sequence),
            (testing::CommandSetList{
                {"TxMode=HDLC", "RxMode=HDLC", "RxCRC_Polynomial=CRC_16", "RxCRC_PresetVal=Ones",
                 "RxCRC_Enable=Yes", "TxCRC_Polynomial=CRC_16", "TxCRC_PresetVal=Ones",
                 "TxCRC_Enable=Yes", "TxCRC_On_EOF_EOM=Yes", "TxIdleLineCond=AllOnes"}}));
}

TEST(FunctionEditor, YourValueCannotBePickedAndTypedTextIsReadBack) {
  // "< Your Value >" is the last of BaudRate's names: refused, the list stays.
  Program refused(std::string(kFunctions) +
                  "Down Down Down Down Down Down Down End End End End End Enter");
  refused.runUntilScriptEnds();
  EXPECT_EQ(refused.variable(InitVar::BaudRate).value, kUndefined);
  EXPECT_NE(refused.lastFrame().find("< Your Value >"), std::string::npos) << refused.lastFrame();

  // A hexadecimal rate shows in decimal once accepted; text that is no number
  // stores Undefined.
  Program typed(std::string(kFunctions) + "Down Down Down Down Down Down Down \"0x10K\" Down " +
                "\"fast\" Up Esc");
  typed.runUntilScriptEnds();
  EXPECT_EQ(typed.variable(InitVar::BaudRate).value, 16384u);
  EXPECT_EQ(typed.variable(InitVar::BaudRate).text, "16384         ");
  EXPECT_EQ(typed.variable(InitVar::ExtClockRate).value, kUndefined);
  EXPECT_EQ(typed.variable(InitVar::ExtClockRate).text, "Undefined     ");
}

TEST(FunctionEditor, PopUpsShowWhichNameIsHighlighted) {
  // The window's own list (Interface8's) and a routine's variable question
  // (ThisBaudRateFor, which BaudRate asks first): double frame, white on
  // black, the highlighted name black on light grey, as in the Register editor.
  Program window(std::string(kFunctions) + "Down");
  Program question(std::string(kFunctions) + "Down Down Down Down Down Down Down \"9600\" Enter");
  question.given = {
      {InitVar::Protocol, 0}, {InitVar::ExtClockRate, 9830400}, {InitVar::ExtClockPin, 0}};
  const struct {
    Program* program;
    const char* first;
    const char* second;
  } cases[] = {{&window, "NotMultiplexed", "Multiplexed   "}, {&question, "RxOnly", "TxOnly"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    c.program->runUntilScriptEnds();
    const CellGrid& popup = c.program->frames.back().cells;
    EXPECT_EQ(popup.rowBytes(15)[0], '\xC9');  // a double corner
    EXPECT_NE(popup.rowBytes(15).find("Pick One"), std::string::npos);
    EXPECT_EQ(popup.at(15, 0).attr, 0x09);
    EXPECT_EQ(popup.rowBytes(16).substr(1, std::string(c.first).size()), c.first);
    EXPECT_EQ(popup.at(16, 1).attr, 0x70);
    EXPECT_EQ(popup.rowBytes(17).substr(1, std::string(c.second).size()), c.second);
    EXPECT_EQ(popup.at(17, 1).attr, 0x0F);
  }
}

TEST(FunctionEditor, PopUpsOpenOnTheFirstNameWhateverTheValue) {
  // BaudRate shows 9600, yet its list opens on "1200", as the Register
  // editor's lists open on their first name: End End picks 9600.
  Program program(std::string(kFunctions) + "Down Down Down Down Down Down Down End End Enter " +
                  "End End Enter "      // ThisBaudRateFor RxAndTx
                  "Esc "                // fast mode at the first pause
                  "Enter Enter Enter "  // Async_X, CTR_X, BRG_X: the first names
                  "Enter");             // TxC_PinControl: InputPin
  program.given = {{InitVar::Protocol, 0},
                   {InitVar::BaudRate, 9600},
                   {InitVar::ExtClockRate, 9830400},
                   {InitVar::ExtClockPin, 0}};
  program.runUntilScriptEnds();
  EXPECT_EQ(program.variable(InitVar::BaudRate).value, 9600u);
  EXPECT_EQ(program.variable(InitVar::ThisBaudRateFor).value, 2u);
  EXPECT_EQ(program.app.device.FieldValue(*FindField("TimeConst0")), 63);
  EXPECT_EQ(testing::CommandSets(*program.app.sequence).size(), 1u);

  // Neither a typed rate that is none of the names nor Undefined opens the
  // list on "< Your Value >", where Enter would be refused.
  for (const std::uint32_t rate : {9615u, kUndefined}) {
    SCOPED_TRACE(rate);
    Program other(std::string(kFunctions) + "Down Down Down Down Down Down Down");
    other.given = {{InitVar::BaudRate, rate}};
    other.runUntilScriptEnds();
    const CellGrid& popup = other.frames.back().cells;
    EXPECT_EQ(popup.rowBytes(16).substr(1, 4), "1200");
    EXPECT_EQ(popup.at(16, 1).attr, 0x70);
    EXPECT_EQ(popup.at(21, 1).attr, 0x0F);  // "< Your Value >", the sixth line
  }
}

TEST(FunctionEditor, AVariableQuestionKeepsTheCursorOnItsVariable) {
  // Protocol implemented while it is no name asks only about modem control;
  // Down and Up there do not move to other variables.
  Program program(std::string(kFunctions) + "Down Down Down Down Down \"x\" Enter " +
                  "Down Up Down Enter");
  program.runUntilScriptEnds();
  EXPECT_EQ(program.variable(InitVar::Protocol).value, kUndefined);
  EXPECT_EQ(program.variable(InitVar::ModemControl).value, 0u);
  EXPECT_EQ(program.app.sequence->CountEntries(), 1u);
  // Back in the menu, with the Edit pull-down's "Functions" highlighted.
  EXPECT_EQ(program.frames.back().status,
            "Edit Initialization variables (at the end of the current Code Sequence)");
  EXPECT_EQ(program.variable(InitVar::BaudRate).value, kUndefined);
  EXPECT_EQ(program.variable(InitVar::Interface16).value, kUndefined);
}

TEST(FunctionEditor, F1ShowsTheHelpOfTheWindowAsked) {
  Program window(std::string(kFunctions) + "F1");
  window.runUntilScriptEnds();
  EXPECT_NE(window.lastFrame().find("Initialization  window"), std::string::npos);
  // In a routine's field question, the short Register Detail help.
  Program question(std::string(kFunctions) + "Down Down Down Down Down \"Asynchronous\" Enter " +
                   "Esc F1");
  question.runUntilScriptEnds();
  EXPECT_NE(question.lastFrame().find("Enter binary value or \"PickOne\""), std::string::npos)
      << question.lastFrame();
}

TEST(FunctionEditor, TxMethodInterruptAnsweredByKeys) {
  // Protocol and BaudRate only given values, then TxMethod implemented: every
  // set field and note waits for a key (Space), every field question is
  // answered from its pick list.
  Program program(std::string(kFunctions) + "Down Down Down Down Down \"HDLC\" Down Down " +
                  "\"9600\" Down Down Down Down Down Down Down Down Down \"Interrupt\" Enter " +
                  "Space "          // TxCommand := SelectIntLevel
                  "Space "          // apply
                  "End End Enter "  // TxFIFO_IntLevel: 15
                  "Space Space "    // IE_Command := SetIE, TxDataIE := Yes
                  "Enter "          // IntVectControl: Enabled
                  "End End Enter "  // IntVectCtrlField: 20h
                  "End Enter "      // VectIncludeStat: Yes
                  "End End Enter "  // VIS_Level: IO_Stat_Above
                  "Space Space "    // the IVR and daisy-chain notes
                  "End Enter "      // LowerChainIntCtl: Disabled
                  "Enter "          // StatusIntEnable: No
                  "Space "          // apply
                  "End Enter "      // TxActionAtEOT: WaitForSendCmd
                  "Space "          // the character counter note
                  "End Enter "      // TxStatBlockXfer: 1WordStatBlock
                  "Space "          // TxD_PinControl := TxDataOutput
                  "Space");         // apply
  const HeadlessBackend& s = program.runUntilScriptEnds();
  EXPECT_EQ(program.variable(InitVar::TxMethod).value, 2u) << s.screenText();
  EXPECT_EQ(
      testing::CommandSets(*program.app.sequence),
      (testing::CommandSetList{
          {"TxCommand=SelectIntLevel"},
          {"IntVectCtrlField=32", "LowerChainIntCtl=Disabled", "VectIncludeStat=Yes",
           "VIS_Level=IO_Stat_Above", "IE_Command=SetIE", "TxDataIE=Yes", "TxFIFO_IntLevel=15"},
          {"TxStatBlockXfer=1WordStatBlock", "TxActionAtEOT=WaitForSendCmd"}}));
  // Back in the menu once the last step is done.
  EXPECT_EQ(s.rowText(24),
            "Edit Initialization variables (at the end of the current Code Sequence)");
  EXPECT_TRUE(program.app.initializationWindow->functionState.interruptsAsked);
  EXPECT_TRUE(
      program.shown("Select access to the interrupt level in the upper byte of TICR", kPause));
  EXPECT_TRUE(program.shown("Apply commands to the device", kPause));
  EXPECT_TRUE(program.shown("...for Transmit Data interrupts", kPause));
  // The level question: its note in the message window and the field's pick
  // list, its examples of levels, on the same screen.
  const auto levelFrame =
      std::find_if(program.frames.begin(), program.frames.end(), [](const Frame& f) {
        return f.message.starts_with(
            "Select an interrupt level (0 for 1-byte location free in FIFO)");
      });
  ASSERT_NE(levelFrame, program.frames.end());
  EXPECT_NE(levelFrame->screen.find("Pick One"), std::string::npos) << levelFrame->screen;
  EXPECT_NE(levelFrame->screen.find("< Level >"), std::string::npos) << levelFrame->screen;
  EXPECT_NE(levelFrame->status.find("N+1 byte location must be available in TxFIFO"),
            std::string::npos)
      << levelFrame->status;
}

}  // namespace
}  // namespace rvx
