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
      // A note's rows break between words: the rows, each without the blanks
      // at its end, joined by one blank read as the note.
      for (int row = 16; row <= 22; ++row) {
        std::string text = shown.text(row, 54, 25);
        text.erase(text.find_last_not_of(' ') + 1);
        if (text.empty()) continue;
        if (!frame.message.empty()) frame.message += ' ';
        frame.message += text;
      }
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
  // modem-control question (Undefined: no name highlighted) by its first name.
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
                  "End Enter");                   // ModemControl: No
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
  // "< Your Value >" is the last of BaudRate's names (Undefined opens on
  // none, the first End highlights 1200): refused, the list stays.
  Program refused(std::string(kFunctions) +
                  "Down Down Down Down Down Down Down End End End End End End Enter");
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

TEST(FunctionEditor, ARateThatCannotBeReadBeepsOnceAsItTurnsUndefined) {
  const struct {
    const char* keys;  // on BaudRate, which shows 9600
    std::uint32_t value;
    int beeps;
  } cases[] = {
      {"\"1.5M\" Down", kUndefined, 1},
      {"\"abc\" Down", kUndefined, 1},
      {"\"10MHz\" Down", kUndefined, 1},
      {"\"64K\" Down", 64000, 0},
      {"Down", 9600, 0},              // left as shown
      {"Space Down", kUndefined, 0},  // cleared: no number typed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Program program(std::string(kFunctions) + "Down Down Down Down Down Down Down " + c.keys);
    program.given = {{InitVar::BaudRate, 9600}};
    program.runUntilScriptEnds();
    EXPECT_EQ(program.variable(InitVar::BaudRate).value, c.value);
    EXPECT_EQ(program.screen.headless().bellCount(), c.beeps);
  }
  // Undefined kept with Enter on a list that opened on no name is no new number.
  Program kept(std::string(kFunctions) + "Down Down Down Down Down Down Down Down Enter Space");
  kept.runUntilScriptEnds();
  EXPECT_EQ(kept.variable(InitVar::ExtClockRate).value, kUndefined);
  EXPECT_EQ(kept.screen.headless().bellCount(), 0);
}

TEST(FunctionEditor, PopUpsShowWhichNameIsHighlighted) {
  // The window's own list (Interface8's) and a routine's variable question
  // (ThisBaudRateFor, which BaudRate asks first): double frame, white on
  // black, the highlighted name black on light grey, as in the Register editor.
  Program window(std::string(kFunctions) + "Down");
  window.given = {{InitVar::Interface8, 0}};
  Program question(std::string(kFunctions) + "Down Down Down Down Down Down Down \"9600\" Enter");
  question.given = {{InitVar::Protocol, 0},
                    {InitVar::ExtClockRate, 9830400},
                    {InitVar::ExtClockPin, 0},
                    {InitVar::ThisBaudRateFor, 0}};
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

TEST(FunctionEditor, PopUpsOpenOnTheValueShownAndEnterKeepsIt) {
  // BaudRate's list opens on the name of its value, or on none for a rate
  // that is none of its names; Enter implements the rate shown, and Enter at
  // each question keeps the value given before.
  const struct {
    std::uint32_t rate;
    int highlightedRow;  // -1: none
    int timeConstant;
  } cases[] = {{9600, 18, 63}, {19200, -1, 31}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    Program program(std::string(kFunctions) + "Down Down Down Down Down Down Down");
    program.given = {{InitVar::Protocol, 0},
                     {InitVar::BaudRate, c.rate},
                     {InitVar::ExtClockRate, 9830400},
                     {InitVar::ExtClockPin, 0},
                     {InitVar::ThisBaudRateFor, 2},
                     {InitVar::Async_X, 1},
                     {InitVar::CTR_X, 0},
                     {InitVar::BRG_X, 0}};
    program.runUntilScriptEnds();
    const CellGrid& popup = program.frames.back().cells;
    for (int row = 16; row <= 21; ++row)
      EXPECT_EQ(popup.at(row, 1).attr, row == c.highlightedRow ? 0x70 : 0x0F) << row;

    Program implemented(std::string(kFunctions) + "Down Down Down Down Down Down Down Enter " +
                        "Enter "              // ThisBaudRateFor
                        "Esc "                // fast mode at the first pause
                        "Enter Enter Enter "  // Async_X, CTR_X, BRG_X
                        "Enter");             // TxC_PinControl
    implemented.given = program.given;
    implemented.runUntilScriptEnds();
    EXPECT_EQ(implemented.variable(InitVar::BaudRate).value, c.rate);
    EXPECT_EQ(implemented.variable(InitVar::ThisBaudRateFor).value, 2u);
    EXPECT_EQ(implemented.variable(InitVar::Async_X).value, 1u);
    EXPECT_EQ(implemented.app.device.FieldValue(*FindField("TimeConst0")), c.timeConstant);
    EXPECT_EQ(testing::CommandSets(*implemented.app.sequence).size(), 1u);
  }

  // Neither a typed rate that is none of the names nor Undefined opens the
  // list on a name; End goes to the first.
  for (const std::uint32_t rate : {9615u, kUndefined}) {
    SCOPED_TRACE(rate);
    Program other(std::string(kFunctions) + "Down Down Down Down Down Down Down End");
    other.given = {{InitVar::BaudRate, rate}};
    other.runUntilScriptEnds();
    const CellGrid& popup = other.frames.back().cells;
    EXPECT_EQ(popup.rowBytes(16).substr(1, 4), "1200");
    EXPECT_EQ(popup.at(16, 1).attr, 0x70);
    EXPECT_EQ(popup.at(21, 1).attr, 0x0F);  // "< Your Value >", the sixth line
  }
}

TEST(FunctionEditor, ProtocolImplementedAgainWithEnterAtEveryQuestionChangesNothing) {
  // The first run picks names other than the fields' reset values; the second
  // opens Protocol's list on Asynchronous and keeps every answer with Enter.
  const std::string first = std::string(kFunctions) + "Down Down Down Down Down \"Asynchronous\" " +
                            "Enter Esc "                // fast mode at the first pause
                            "End Enter "                // TxStopBitsAsync Two
                            "End Enter End Enter "      // RxParity Enabled, its sense
                            "End Enter End End Enter "  // TxParity Enabled, its sense
                            "End Enter End End Enter "  // RxCharLength 1Bits, TxCharLength 2Bits
                            "End Enter ";               // ModemControl No
  // Back in the menu, "Functions" is still highlighted in the Edit pull-down.
  const std::string again =
      "Enter Down Down Down Down Down Enter Esc Enter Enter Enter Enter Enter Enter Enter Enter";
  Program once(first);
  once.runUntilScriptEnds();
  Program twice(first + again);
  twice.runUntilScriptEnds();
  const auto sets = testing::CommandSets(*once.app.sequence);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_NE(std::find(sets[0].begin(), sets[0].end(), "TxCharLength=2Bits"), sets[0].end());
  EXPECT_EQ(testing::CommandSets(*twice.app.sequence), sets);
  EXPECT_EQ(twice.app.device.words, once.app.device.words);
  EXPECT_EQ(twice.variable(InitVar::ModemControl).value, 0u);
  EXPECT_EQ(twice.frames.back().status,
            "Edit Initialization variables (at the end of the current Code Sequence)");
}

TEST(FunctionEditor, AVariableQuestionKeepsTheCursorOnItsVariable) {
  // Protocol implemented while it is no name asks only about modem control;
  // Down and Up there do not move to other variables.
  Program program(std::string(kFunctions) + "Down Down Down Down Down \"x\" Enter " +
                  "Down Up Down End Enter");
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
