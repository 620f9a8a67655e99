// Scenario tests of the Register editor, driven by keys on a headless screen.
#include "app/editor/register_editor.hpp"

#include <gtest/gtest.h>

#include "editor/display_lines.hpp"
#include "screen/backend/headless.hpp"
#include "sequence/code_sequence.hpp"
#include "app/sequence/edit_at.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "support/catalogue_support.hpp"

namespace rvx {
namespace {

using testing::FieldNamed;

// Screen places of the two windows' inner areas.
constexpr int kInnerTop = 2;
constexpr int kRegsLeft = 1;
constexpr int kFieldsLeft = 17;
constexpr int kInnerRows = 12;

// Colours of the rows.
constexpr std::uint8_t kWhiteOnBlue = 0x1F;   // normal rows
constexpr std::uint8_t kBlackOnGrey = 0x70;   // the current row
constexpr std::uint8_t kYellowOnBlue = 0x1E;  // the owner register and register headers
constexpr std::uint8_t kCyanOnBlue = 0x13;    // "Not Accessible" rows

class RegisterEditorTest : public ::testing::Test {
 protected:
  RegisterEditorTest() : app(screen) { StartUp(app); }

  void keys(std::string_view names) { screen.headless().addKeys(names); }
  // After a run that the script cut short: the screen as last drawn, when the
  // run read the key that was not there. Otherwise all that has been drawn.
  const HeadlessBackend& shown() { return m_cutShort ? screen.headless() : screen.shown(); }

  // Runs the editor from `start` until the script runs out, leaving the
  // screen as the user sees it at that moment.
  void runUntilScriptEnds(const Field& start, std::string_view names) {
    keys(names);
    EXPECT_THROW(RunRegisterEditor(app, &start), ScriptExhausted);
    m_cutShort = true;
  }

  // The screen row showing a field's row in the Register Detail window, or -1.
  int fieldScreenRow(const Field& f) {
    for (int row = kInnerTop; row < kInnerTop + kInnerRows; ++row) {
      if (shown().text(row, kFieldsLeft + kNameColumn, static_cast<int>(f.name.size()) + 1) ==
          std::string(f.name) + ' ') {
        return row;
      }
    }
    return -1;
  }
  std::string fieldRowText(const Field& f) {
    const int row = fieldScreenRow(f);
    return row < 0 ? std::string("(not in view)") : shown().text(row, kFieldsLeft, kFieldLineWidth);
  }
  std::uint8_t fieldRowAttr(const Field& f, int column = kNameColumn) {
    const int row = fieldScreenRow(f);
    return row < 0 ? 0 : shown().attr(row, kFieldsLeft + column);
  }
  // The screen row of a register in the Registers window, or -1.
  int registerScreenRow(int index) {
    const std::string name(RegisterAt(index).name);
    for (int row = kInnerTop; row < kInnerTop + kInnerRows; ++row) {
      if (shown().text(row, kRegsLeft + 1, static_cast<int>(name.size()) + 1) == name + ' ')
        return row;
    }
    return -1;
  }
  std::string registerValueShown(int index) {
    const int row = registerScreenRow(index);
    return row < 0 ? std::string("(not in view)")
                   : shown().text(row, kRegsLeft + kRegisterEntryColumn, 4);
  }
  std::uint8_t registerRowAttr(int index) {
    const int row = registerScreenRow(index);
    return row < 0 ? 0 : shown().attr(row, kRegsLeft + 1);
  }

  std::vector<const SequenceEntry*> entries() {
    std::vector<const SequenceEntry*> all;
    for (const SequenceEntry& e : *app.sequence) all.push_back(&e);
    return all;
  }

  HeadlessScreen screen;
  App app;
  bool m_cutShort = false;
};

// ---- the typical road --------------------------------------------------------

TEST_F(RegisterEditorTest, TxModeFromThePickOneListSwitchesCmrToHdlc) {
  // CCAR's first field, PgDn to CMR's first field (TxMode), HDLC is the sixth name.
  runUntilScriptEnds(FieldNamed("ChannelCommand"), "PgDn End End End End End Enter");
  EXPECT_EQ(app.device.words[1], 0x0600);
  EXPECT_EQ(registerValueShown(1), "0600");
  EXPECT_EQ(registerRowAttr(1), kYellowOnBlue);
  EXPECT_NE(fieldRowText(FieldNamed("TxMode")).find("----0110--------   HDLC"), std::string::npos)
      << fieldRowText(FieldNamed("TxMode"));
  EXPECT_EQ(fieldRowAttr(FieldNamed("TxMode")), kWhiteOnBlue);
  // The cursor went on to the next field, RxMode.
  EXPECT_EQ(fieldRowAttr(FieldNamed("RxMode")), kBlackOnGrey);
  // The asynchronous fields no longer apply.
  for (const char* name : {"TxStopBitsAsync", "TxClockRateAsync"}) {
    EXPECT_EQ(fieldRowText(FieldNamed(name)).substr(kValueNameColumn), "Not Accessible") << name;
    EXPECT_EQ(fieldRowAttr(FieldNamed(name)), kCyanOnBlue) << name;
  }
  // RxMode is still asynchronous, so its own asynchronous field stays.
  EXPECT_EQ(fieldRowAttr(FieldNamed("RxClockRateAsync")), kWhiteOnBlue);
}

TEST_F(RegisterEditorTest, HdlcFieldsAppearFurtherDown) {
  const Field& hdlc = FieldNamed("TxUnderCondHDLC");
  EXPECT_EQ(app.device.state(hdlc).accessState, AccessState::NotAccessible);
  // From RxMode (field 2) twenty rows down to TxPreambleEnHDLC (field 22).
  std::string script = "PgDn End End End End End Enter";
  for (int i = 0; i < 20; ++i) script += " Down";
  runUntilScriptEnds(FieldNamed("ChannelCommand"), script);
  EXPECT_EQ(fieldRowAttr(FieldNamed("TxPreambleEnHDLC")), kBlackOnGrey);
  EXPECT_EQ(fieldRowAttr(hdlc), kWhiteOnBlue);
  EXPECT_EQ(fieldRowText(hdlc).substr(kAccessColumn, 2), "RW");
  EXPECT_EQ(fieldRowText(hdlc).substr(kValueNameColumn, 14).find("Not Accessible"),
            std::string::npos);
  EXPECT_EQ(app.device.state(hdlc).accessState, AccessState::Accessible);
}

TEST_F(RegisterEditorTest, CtrlEnterRecordsOneCommandAndAnApplyEntry) {
  keys("PgDn End End End End End Enter Ctrl-Enter");
  EditAtEnd(app);
  const auto all = entries();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1]->kind, EntryKind::COMMAND);
  EXPECT_EQ(all[1]->field, &FieldNamed("TxMode"));
  EXPECT_EQ(all[1]->value, 6);
  EXPECT_EQ(all[2]->kind, EntryKind::APPLY_COMMANDS);
  EXPECT_EQ(registerValueShown(1), "0600");
  // The run ended on CCAR's row, and the highlight is gone.
  EXPECT_EQ(registerRowAttr(0), kWhiteOnBlue);
  EXPECT_EQ(registerRowAttr(1), kWhiteOnBlue);
}

// ---- register entry ------------------------------------------------------------

TEST_F(RegisterEditorTest, TypingANonHexadecimalValueIsRefused) {
  // Tab from CCAR's first field to CCAR's row.
  runUntilScriptEnds(FieldNamed("ChannelCommand"), "Tab \"12G4\" Enter");
  EXPECT_EQ(registerValueShown(0), "12G4");  // the text as typed
  EXPECT_EQ(app.device.words[0], 0);
  EXPECT_EQ(screen.headless().cursor().row, registerScreenRow(0));
  EXPECT_EQ(registerRowAttr(0), kBlackOnGrey);
}

TEST_F(RegisterEditorTest, BitsOfReadOnlyFieldsKeepTheirValues) {
  // MISR: the pin status bits 14, 12, 10 and 8 are read-only.
  const int misr = 12;
  runUntilScriptEnds(FieldNamed("RxC_TransStat"), "Tab \"FFFF\" Enter");
  const std::uint16_t word = app.device.words[misr];
  EXPECT_EQ(word & 0x5500, 0);
  EXPECT_NE(word & 0x8000, 0);  // the command bit on bit 15 took the typed value
  EXPECT_EQ(registerValueShown(misr), ToHexText(word, 4));
  EXPECT_NE(registerValueShown(misr), "FFFF");
}

TEST_F(RegisterEditorTest, EnterStaysOnAChangedRegisterRowOnce) {
  runUntilScriptEnds(FieldNamed("ChannelCommand"), "Tab \"0400\" Enter");
  EXPECT_EQ(app.device.words[0], 0x0400);
  EXPECT_EQ(screen.headless().cursor().row, registerScreenRow(0));
  EXPECT_EQ(registerRowAttr(0), kBlackOnGrey);
}

TEST_F(RegisterEditorTest, SecondEnterMovesToTheNextRegister) {
  runUntilScriptEnds(FieldNamed("ChannelCommand"), "Tab \"0400\" Enter Enter");
  EXPECT_EQ(screen.headless().cursor().row, registerScreenRow(1));
  EXPECT_EQ(registerRowAttr(1), kBlackOnGrey);
  EXPECT_EQ(registerRowAttr(0), kWhiteOnBlue);
}

TEST_F(RegisterEditorTest, DeleteLeavesABlankThatIsRefused) {
  runUntilScriptEnds(FieldNamed("ChannelCommand"), "Tab Right Del Enter");
  EXPECT_EQ(registerValueShown(0), "000 ");
  EXPECT_EQ(screen.headless().cursor().row, registerScreenRow(0));
}

TEST_F(RegisterEditorTest, TypingCmrChangesWhichFieldsApply) {
  runUntilScriptEnds(FieldNamed("TxMode"), "Tab \"0600\" Tab");
  EXPECT_EQ(app.device.words[1], 0x0600);
  EXPECT_EQ(fieldRowAttr(FieldNamed("TxMode")), kBlackOnGrey);
  EXPECT_EQ(fieldRowText(FieldNamed("TxMode")).substr(kValueNameColumn, 4), "HDLC");
  EXPECT_EQ(fieldRowAttr(FieldNamed("TxStopBitsAsync")), kCyanOnBlue);
  // Other registers keep their values.
  for (int r = 0; r < kRegisterCount; ++r) {
    if (r != 1) {
      EXPECT_EQ(app.device.words[r], ResetValues()[r]) << r;
    }
  }
}

TEST_F(RegisterEditorTest, FieldsThatComeToApplyShowTheTypedBits) {
  // 8300: TxMode AsyncCodeViol and 10 in bits 15..14, which TxStopBitsACV reads
  // as "None" once it applies.
  runUntilScriptEnds(FieldNamed("TxMode"), "Tab \"8300\" Tab");
  const Field& acv = FieldNamed("TxStopBitsACV");
  EXPECT_EQ(app.device.state(acv).accessState, AccessState::Accessible);
  EXPECT_EQ(app.device.state(acv).editValue, 2);
  EXPECT_EQ(fieldRowText(acv).substr(kBitsColumn, 2), "10");
  EXPECT_EQ(fieldRowText(acv).substr(kValueNameColumn, 14), "None          ");
}

// ---- field entry -------------------------------------------------------------------

TEST_F(RegisterEditorTest, TypedFieldValues) {
  struct Case {
    const char* field;
    const char* keys;
    bool refused;            // the cursor stays on the field
    std::uint16_t expected;  // the field's value afterwards
    const char* name;        // its value-name column
  };
  const Case cases[] = {
      {"ChannelReset", "2 Enter", true, 0, nullptr},  // a 1-bit field takes 0 or 1
      {"ChannelReset", "1 Enter", false, 1, "Yes           "},
      {"ChannelReset", "0 Enter", false, 0, "No            "},  // unchanged: nothing happens
      {"TimeConst0", "\"0000000000000101\" Enter", false, 5, "              "},
      {"TimeConst0", "\"1\" Enter", false, 0x8000, "              "},
      {"ModeControl", "x Enter", false, 0, "NormalOp      "},  // letters cannot be typed
  };
  for (const Case& c : cases) {
    HeadlessScreen caseScreen;
    App caseApp(caseScreen);
    StartUp(caseApp);
    const Field& f = FieldNamed(c.field);
    caseScreen.headless().addKeys(c.keys);
    EXPECT_THROW(RunRegisterEditor(caseApp, &f), ScriptExhausted) << c.field << " " << c.keys;
    const HeadlessBackend& view = caseScreen.headless();
    EXPECT_EQ(caseApp.device.state(f).editValue, c.expected) << c.field << " " << c.keys;
    int row = -1;
    for (int r = kInnerTop; r < kInnerTop + kInnerRows; ++r) {
      if (view.text(r, kFieldsLeft + kNameColumn, static_cast<int>(f.name.size()) + 1) ==
          std::string(f.name) + ' ') {
        row = r;
      }
    }
    if (c.refused) {
      ASSERT_GE(row, 0) << c.field;
      EXPECT_EQ(view.attr(row, kFieldsLeft + kNameColumn), kBlackOnGrey)
          << c.field << " " << c.keys;
    } else if (row >= 0) {
      EXPECT_EQ(view.attr(row, kFieldsLeft + kNameColumn), kWhiteOnBlue)
          << c.field << " " << c.keys;
    }
    // The value-name column, as the row shows it.
    const std::string line = FieldLineText(f, caseApp.device.state(f).text);
    if (c.name != nullptr) {
      EXPECT_EQ(line.substr(kValueNameColumn), c.name) << c.field << " " << c.keys;
    }
    if (c.name != nullptr && row >= 0) {
      EXPECT_EQ(view.text(row, kFieldsLeft + kValueNameColumn, 14), c.name)
          << c.field << " " << c.keys;
    }
  }
}

TEST_F(RegisterEditorTest, FieldsSharingBitsFollowEachOther) {
  // TxStopBitsAsync and TxStopBitsACV are two readings of CMR's bits 15..14.
  const Field& async = FieldNamed("TxStopBitsAsync");
  const Field& acv = FieldNamed("TxStopBitsACV");
  EXPECT_TRUE(app.registerEditor->setFieldValue(async, 2));
  EXPECT_FALSE(app.registerEditor->setFieldValue(async, 2));
  EXPECT_EQ(app.device.words[1], 0x8000);
  EXPECT_EQ(app.device.state(acv).editValue, 2);
  EXPECT_EQ(app.device.registerText[1], "8000");
  // In AsyncCodeViol mode the other reading applies and shows the same bits.
  EXPECT_TRUE(app.registerEditor->setFieldValue(FieldNamed("TxMode"), 3));
  EXPECT_EQ(app.device.state(acv).accessState, AccessState::Accessible);
  EXPECT_EQ(app.device.state(async).accessState, AccessState::NotAccessible);
  runUntilScriptEnds(acv, "");
  const HeadlessBackend& view = shown();
  bool found = false;
  for (int row = kInnerTop; row < kInnerTop + kInnerRows; ++row) {
    if (view.text(row, kFieldsLeft + kNameColumn, 14) == "TxStopBitsACV ") {
      found = true;
      EXPECT_EQ(view.text(row, kFieldsLeft + kBitsColumn, 2), "10");
      EXPECT_EQ(view.text(row, kFieldsLeft + kValueNameColumn, 4), "None");
    }
  }
  EXPECT_TRUE(found) << view.screenText();
}

TEST_F(RegisterEditorTest, ANotAccessibleRowShowsTheDigitsItsBitsHoldNow) {
  // TxStopBitsACV reads CMR's bits 15..14 too but does not apply in Asynchronous
  // mode; its row must not go on showing the digits from before the change.
  const Field& acv = FieldNamed("TxStopBitsACV");
  app.registerEditor->setFieldValue(FieldNamed("TxStopBitsAsync"), 2);
  runUntilScriptEnds(FieldNamed("TxMode"), "");
  const std::string row = fieldRowText(acv);
  EXPECT_EQ(row.substr(kBitsColumn, 2), "10") << row;
  EXPECT_EQ(row.substr(kValueNameColumn, 14), "Not Accessible") << row;
  EXPECT_EQ(fieldRowAttr(acv), kCyanOnBlue);
}

TEST_F(RegisterEditorTest, LoadRegisterValuesRedrawsWhatChanged) {
  RegisterValues values = ResetValues();
  values[1] = 0x0600;
  app.registerEditor->loadValues(values);
  EXPECT_EQ(app.device.words, values);
  EXPECT_EQ(app.device.state(FieldNamed("TxMode")).editValue, 6);
  EXPECT_EQ(app.device.state(FieldNamed("TxStopBitsAsync")).accessState,
            AccessState::NotAccessible);
  EXPECT_EQ(app.device.state(FieldNamed("TxUnderCondHDLC")).accessState, AccessState::Accessible);
  EXPECT_EQ(app.sequence->CountEntries(), 1u);  // nothing recorded
  EXPECT_EQ(screen.shown().text(kInnerTop + 1, kRegsLeft + kRegisterEntryColumn, 4), "0600");
  app.registerEditor->loadValues(ResetValues());
  EXPECT_EQ(screen.shown().text(kInnerTop + 1, kRegsLeft + kRegisterEntryColumn, 4), "0000");
  EXPECT_EQ(app.device.state(FieldNamed("TxStopBitsAsync")).accessState, AccessState::Accessible);
}

TEST_F(RegisterEditorTest, RunOnOneFieldKeepsTheCursorThere) {
  const Field& f = FieldNamed("ChannelReset");
  struct Case {
    const char* keys;
    int result;
    std::uint16_t value;
  };
  const Case cases[] = {
      {"Enter", kKeyDone, 0},
      {"End Enter", kKeyDone, 1},               // "Yes" from the list
      {"Down Up Tab PgDn Enter", kKeyDone, 0},  // keys that would leave stay on the field
      {"End Esc", kKeyAbort, 0},                // Esc in the pop-up ends at once
      {"Esc", kKeyAbort, 0},                    // no question is asked
  };
  for (const Case& c : cases) {
    HeadlessScreen caseScreen(c.keys);
    App caseApp(caseScreen);
    StartUp(caseApp);
    EXPECT_EQ(RunRegisterEditorOnField(caseApp, f), c.result) << c.keys;
    EXPECT_EQ(caseApp.device.state(f).editValue, c.value) << c.keys;
    EXPECT_EQ(caseScreen.headless().keysLeft(), 0u) << c.keys;
  }
}

// ---- moving ----------------------------------------------------------------------

TEST_F(RegisterEditorTest, PgUpAndPgDnWrapAround) {
  struct Case {
    const char* start;
    const char* keys;
    int registerRow;           // register whose row is current, or -1
    const char* currentField;  // field whose row is current, or null
  };
  const Case cases[] = {
      {"ChannelCommand", "Tab PgUp", 30, nullptr},        // CCAR's row -> BCR's
      {"ChannelCommand", "Tab PgUp PgDn", 0, nullptr},    // and back
      {"ChannelCommand", "PgUp", -1, "SepAdd8BitBus"},    // CCAR's first field -> BCR's
      {"ShiftedAddr", "PgDn", -1, "ChannelCommand"},      // BCR -> CCAR
      {"ModeControl", "PgUp", -1, "ChannelCommand"},      // first field of the same register
      {"ModeControl", "PgUp PgUp", -1, "SepAdd8BitBus"},  // then the previous register's
      // From a field so far down that CMR's header is out of view, PgUp goes
      // to TxMode and shows the register from its header again.
      {"RxSyncCharBi", "PgUp", -1, "TxMode"},
  };
  for (const Case& c : cases) {
    HeadlessScreen caseScreen;
    App caseApp(caseScreen);
    StartUp(caseApp);
    caseScreen.headless().addKeys(c.keys);
    EXPECT_THROW(RunRegisterEditor(caseApp, &FieldNamed(c.start)), ScriptExhausted);
    const HeadlessBackend& view = caseScreen.headless();
    if (c.registerRow >= 0) {
      const int row = view.cursor().row;
      EXPECT_EQ(view.text(row, kRegsLeft + 1, 4).substr(0, RegisterAt(c.registerRow).name.size()),
                RegisterAt(c.registerRow).name)
          << c.start << " " << c.keys;
      EXPECT_EQ(view.attr(row, kRegsLeft + 1), kBlackOnGrey);
    } else {
      const Field& f = FieldNamed(c.currentField);
      // The register's header row is at the top of the Register Detail window.
      EXPECT_EQ(view.text(kInnerTop, kFieldsLeft + kNameColumn, 4)
                    .substr(0, RegisterAt(f.registerIndex).name.size()),
                RegisterAt(f.registerIndex).name)
          << c.start << " " << c.keys;
      EXPECT_EQ(view.text(kInnerTop + f.number, kFieldsLeft + kNameColumn,
                          static_cast<int>(f.name.size())),
                f.name);
      EXPECT_EQ(view.attr(kInnerTop + f.number, kFieldsLeft + kNameColumn), kBlackOnGrey)
          << c.start << " " << c.keys;
    }
  }
}

TEST_F(RegisterEditorTest, EnteringAnotherRegistersFieldScrollsItsHeaderToTheTop) {
  struct Case {
    int number;     // CMR's field to start on
    int screenRow;  // where its row shows
    bool headerOnTop;
  };
  // The inner area has 12 rows: a field up to 11 rows below its header shows
  // with the header; one further down goes to the bottom row.
  const Case cases[] = {{1, 3, true}, {11, 13, true}, {12, 13, false}, {43, 13, false}};
  for (const Case& c : cases) {
    HeadlessScreen caseScreen;
    App caseApp(caseScreen);
    StartUp(caseApp);
    const Field& f = RegisterAt(1).fields[static_cast<std::size_t>(c.number - 1)];
    EXPECT_THROW(RunRegisterEditor(caseApp, &f), ScriptExhausted);
    const HeadlessBackend& view = caseScreen.headless();
    EXPECT_EQ(view.text(c.screenRow, kFieldsLeft + kNameColumn, static_cast<int>(f.name.size())),
              f.name)
        << c.number;
    EXPECT_EQ(view.attr(c.screenRow, kFieldsLeft + kNameColumn), kBlackOnGrey) << c.number;
    EXPECT_EQ(view.text(kInnerTop, kFieldsLeft + kNameColumn, 4) == "CMR ", c.headerOnTop)
        << c.number;
  }
}

TEST_F(RegisterEditorTest, TabGoesBetweenAFieldAndItsRegister) {
  runUntilScriptEnds(FieldNamed("RxMode"), "Tab");
  EXPECT_EQ(screen.headless().cursor().row, registerScreenRow(1));
  EXPECT_EQ(registerRowAttr(1), kBlackOnGrey);
  EXPECT_EQ(fieldRowAttr(FieldNamed("RxMode")), kWhiteOnBlue);
}

TEST_F(RegisterEditorTest, TabFromARegisterGoesToItsFirstField) {
  runUntilScriptEnds(FieldNamed("RxMode"), "Tab Tab");
  EXPECT_EQ(fieldRowAttr(FieldNamed("TxMode")), kBlackOnGrey);
  EXPECT_EQ(registerRowAttr(1), kYellowOnBlue);
}

TEST_F(RegisterEditorTest, AnyKeyClosesTheHelpScreenAndEditingGoesOn) {
  runUntilScriptEnds(FieldNamed("RxMode"), "F1 F4 Tab");
  EXPECT_EQ(screen.headless().bellCount(), 0);
  // The F4 only closed the help screen; Tab then went to CMR's row.
  EXPECT_EQ(screen.headless().cursor().row, registerScreenRow(1));
}

// ---- leaving ---------------------------------------------------------------------

TEST_F(RegisterEditorTest, EscAnsweredNoKeepsEditingAndYesAbandons) {
  keys("PgDn End End End End End Enter Esc N");
  EXPECT_THROW(EditAtEnd(app), ScriptExhausted);
  EXPECT_EQ(app.device.words[1], 0x0600);  // N: the change is still there
  // Editing goes on in RxMode, whose explanation is back on the status line.
  EXPECT_EQ(screen.headless().text(24, 0, 40), "Basic mode of operation for the receiver");
  EXPECT_EQ(fieldRowAttr(FieldNamed("RxMode")), kBlackOnGrey);

  HeadlessScreen screen2;
  App app2(screen2);
  StartUp(app2);
  screen2.headless().addKeys("PgDn End End End End End Enter Esc N Esc Y");
  EditAtEnd(app2);
  EXPECT_EQ(app2.device.words[1], 0x0000);  // Y: every change of the run is gone
  EXPECT_EQ(app2.sequence->CountEntries(), 1u);
  EXPECT_EQ(screen2.shown().text(kInnerTop + 1, kRegsLeft + kRegisterEntryColumn, 4), "0000");
}

TEST_F(RegisterEditorTest, F8EndsTheRunAndQueuesF5) {
  keys("PgDn End End End End End Enter F8");
  EditAtEnd(app);
  ASSERT_EQ(app.sequence->CountEntries(), 3u);
  ASSERT_TRUE(screen.hasQueuedKeys());
  EXPECT_EQ(screen.readKeyNoHotKeys(), kKeyF5);
  // The next run starts right after the set just closed, from its values.
  EXPECT_EQ(&app.sequence->current(), &app.sequence->tail());
  keys("PgDn Down End Enter Ctrl-Enter");
  EditAtEnd(app);
  const auto all = entries();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[3]->kind, EntryKind::COMMAND);
  EXPECT_EQ(all[3]->field, &FieldNamed("RxMode"));  // only the new change
  EXPECT_EQ(all[4]->kind, EntryKind::APPLY_COMMANDS);
  EXPECT_EQ(app.device.words[1] & 0x0F00, 0x0600);
}

TEST_F(RegisterEditorTest, ArrowsPastTheFirstAndLastEntriesEndTheRun) {
  keys("Tab Up");  // CCAR's first field, its register row, then up
  EXPECT_EQ(RunRegisterEditor(app, &FieldNamed("ChannelCommand")), kKeyUp);
  keys("Down");
  EXPECT_EQ(RunRegisterEditor(app, &RegisterAt(30).fields.back()), kKeyDown);
  keys("Enter Ctrl-Enter");  // Enter on BCR's last field wraps to CCAR's row
  EXPECT_EQ(RunRegisterEditor(app, &RegisterAt(30).fields.back()), kKeyDone);
  EXPECT_EQ(screen.headless().keysLeft(), 0u);
}

TEST_F(RegisterEditorTest, F8OnARegisterRowAppliesItsValue) {
  keys("Tab \"0400\" F8");
  EditAtEnd(app);
  const auto all = entries();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1]->field, &FieldNamed("ChannelReset"));
  EXPECT_EQ(all[1]->value, 1);
  EXPECT_TRUE(screen.hasQueuedKeys());
}

TEST_F(RegisterEditorTest, F8WithoutChangeAddsNothing) {
  keys("F8");
  EditAtEnd(app);
  EXPECT_EQ(app.sequence->CountEntries(), 1u);
  EXPECT_TRUE(screen.hasQueuedKeys());
}

// ---- PickOne pop-ups -------------------------------------------------------------

TEST_F(RegisterEditorTest, Ctr1ClkSourceFromItsPopup) {
  const Field& ctr1 = FieldNamed("CTR1_ClkSource");
  runUntilScriptEnds(ctr1, "");
  // Four names under "Pick One": rows 15 to 20, columns 0 to 10.
  EXPECT_EQ(shown().text(15, 0, 11), "╔Pick One═╗");
  EXPECT_EQ(shown().text(16, 1, 9), "Disabled ");
  EXPECT_EQ(shown().attr(16, 1), 0x70);  // the first name, CTR1_ClkSource's value, is highlighted
  EXPECT_EQ(shown().text(19, 1, 9), "TxC_Pin  ");
  EXPECT_EQ(shown().text(20, 0, 1), "╚");
}

TEST_F(RegisterEditorTest, Ctr1ClkSourceEndEndEnterStoresRxCPin) {
  const Field& ctr1 = FieldNamed("CTR1_ClkSource");
  runUntilScriptEnds(ctr1, "End End Enter");
  EXPECT_EQ(app.device.state(ctr1).editValue, 2);
  EXPECT_EQ(fieldRowText(ctr1).substr(kValueNameColumn), "RxC_Pin       ");
  EXPECT_EQ(fieldRowAttr(ctr1), kWhiteOnBlue);
  EXPECT_EQ(fieldRowAttr(*(&ctr1 + 1)), kBlackOnGrey);  // the next field
}

TEST_F(RegisterEditorTest, PopupOpensOnTheFieldsValueAndEnterKeepsIt) {
  // CTR1_ClkSource at RxC_Pin: the pop-up opens on it; Enter leaves it and
  // moves on, End and Home step from it.
  const Field& ctr1 = FieldNamed("CTR1_ClkSource");
  const struct {
    const char* keys;
    std::uint16_t value;
  } cases[] = {{"Enter", 2}, {"End Enter", 3}, {"Home Enter", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    app.registerEditor->setFieldValue(ctr1, 2);
    runUntilScriptEnds(ctr1, "");
    EXPECT_EQ(shown().attr(18, 1), 0x70);  // RxC_Pin, the third line
    EXPECT_EQ(shown().attr(16, 1), 0x0F);
    runUntilScriptEnds(ctr1, c.keys);
    EXPECT_EQ(app.device.state(ctr1).editValue, c.value);
    EXPECT_EQ(fieldRowAttr(*(&ctr1 + 1)), kBlackOnGrey);  // moved on to the next field
  }
  EXPECT_EQ(screen.headless().bellCount(), 0);
}

TEST_F(RegisterEditorTest, ANumberThatIsNoExampleOpensOnNoNameAndEnterKeepsIt) {
  // TimeConst0 lists 0, 1, 2 and "< Constant >"; 5 is none of them.
  const Field& tc = FieldNamed("TimeConst0");
  app.registerEditor->setFieldValue(tc, 5);
  runUntilScriptEnds(tc, "");
  for (int row = 16; row <= 19; ++row) EXPECT_EQ(shown().attr(row, 1), 0x0F) << row;
  runUntilScriptEnds(tc, "Enter");
  EXPECT_EQ(app.device.state(tc).editValue, 5);
  EXPECT_EQ(fieldRowAttr(*(&tc + 1)), kBlackOnGrey);
  // From no name, End goes to the first.
  runUntilScriptEnds(tc, "End Enter");
  EXPECT_EQ(app.device.state(tc).editValue, 0);
}

TEST_F(RegisterEditorTest, KeysThePopupIgnoresLeaveItsHighlight) {
  const Field& ctr1 = FieldNamed("CTR1_ClkSource");
  runUntilScriptEnds(ctr1, "End Left End Right Enter");
  EXPECT_EQ(app.device.state(ctr1).editValue, 2);
}

TEST_F(RegisterEditorTest, PlaceholderIsRefusedAndADigitStartsTyping) {
  const Field& data = FieldNamed("TxDataReg");
  // The value (all zeros) is no code: End highlights the only name, "< Data >".
  runUntilScriptEnds(data, "End Enter");
  // Refused: the pop-up is open again, the cursor still on the field.
  EXPECT_EQ(fieldRowAttr(data), kBlackOnGrey);
  EXPECT_EQ(shown().text(16, 1, 8), "< Data >");
  EXPECT_EQ(app.device.state(data).text, std::string(16, '0'));

  HeadlessScreen screen2;
  App app2(screen2);
  StartUp(app2);
  screen2.headless().addKeys("End Enter 1 Enter");
  EXPECT_THROW(RunRegisterEditor(app2, &data), ScriptExhausted);
  EXPECT_EQ(app2.device.words[data.registerIndex], 0x8000);
}

TEST_F(RegisterEditorTest, ReadOnlyFieldPopupHasNoTitleAndChangesNothing) {
  const Field& data = FieldNamed("RxDataReg");
  runUntilScriptEnds(data, "");
  EXPECT_EQ(shown().text(15, 0, 10), "╔════════╗");
  runUntilScriptEnds(data, "Enter");
  EXPECT_EQ(app.device.words[data.registerIndex], 0);
  // Accepted: the cursor moved on to the next register's first field.
  EXPECT_EQ(fieldRowAttr(RegisterAt(data.registerIndex + 1).fields.front()), kBlackOnGrey);
}

TEST_F(RegisterEditorTest, PopupOfMoreThanSevenNamesScrolls) {
  // TxMode has 11 names: 7 lines show, End past the seventh scrolls.
  runUntilScriptEnds(FieldNamed("TxMode"), "");
  EXPECT_EQ(shown().text(16, 1, 12), "Asynchronous");
  EXPECT_EQ(shown().text(22, 1, 12), "TranspBisync");
  EXPECT_EQ(shown().text(23, 0, 1), "╚");
  runUntilScriptEnds(FieldNamed("TxMode"), "End End End End End End End");
  EXPECT_EQ(shown().text(16, 1, 12), "Isochronous ");
  EXPECT_EQ(shown().text(22, 1, 12), "NBIP        ");
  EXPECT_EQ(shown().attr(22, 1), 0x70);
  EXPECT_EQ(screen.headless().bellCount(), 0);

  // A value past the seventh name opens the list scrolled to it.
  const Field& txMode = FieldNamed("TxMode");
  ASSERT_EQ(txMode.choices[7].name, "NBIP");
  app.registerEditor->setFieldValue(
      txMode,
      static_cast<std::uint16_t>(std::stoi(std::string(txMode.choices[7].code), nullptr, 2)));
  runUntilScriptEnds(txMode, "");
  EXPECT_EQ(shown().text(22, 1, 12), "NBIP        ");
  EXPECT_EQ(shown().attr(22, 1), 0x70);
}

TEST_F(RegisterEditorTest, PopupPagesAndBeepsAtItsEnds) {
  runUntilScriptEnds(FieldNamed("TxMode"), "Home Ctrl-Home Ctrl-End");
  EXPECT_EQ(screen.headless().bellCount(), 2);         // already on the first name
  EXPECT_EQ(shown().text(22, 1, 12), "NBIP        ");  // a page of 7 further down
  EXPECT_EQ(shown().attr(22, 1), 0x70);
  runUntilScriptEnds(FieldNamed("TxMode"), "Ctrl-End Ctrl-End Ctrl-End End");
  EXPECT_EQ(screen.headless().bellCount(), 4);  // at the last name
  EXPECT_EQ(shown().text(22, 1, 12), "HDLC_Loop   ");
  EXPECT_EQ(shown().attr(22, 1), 0x70);
}

// ---- summary -----------------------------------------------------------------------

TEST_F(RegisterEditorTest, F3ShowsTheLiveValues) {
  runUntilScriptEnds(FieldNamed("TxMode"), "End End End End End Enter F3");
  // W_Help's inner area starts at row 2, column 1; CMR's entry at row 5, column 21.
  EXPECT_EQ(shown().text(2 + 5, 1 + 21, 12), "CMR   =  600");
  EXPECT_EQ(shown().text(2 + 1, 1 + 31, 16), "Register Summary");
  EXPECT_EQ(shown().text(2 + 4 + 4, 1 + 21, 12), "TMDR  = ffff");
}

// ---- cells and colours ---------------------------------------------------------------

TEST_F(RegisterEditorTest, FieldRowsMatchCellByCell) {
  // CCAR's first field at the top of the Register Detail window, after its header.
  const int row = kInnerTop + 1;
  EXPECT_EQ(shown().text(kInnerTop, kFieldsLeft, 44),
            "     CCAR                   FEDCBA9876543210");
  EXPECT_EQ(shown().attr(kInnerTop, kFieldsLeft), kYellowOnBlue);
  EXPECT_EQ(shown().text(row, kFieldsLeft, 62),
            "  1) ChannelCommand    WOC  00000-----------   NullCommand    ");
  for (int c = 0; c < 62; ++c) EXPECT_EQ(shown().attr(row, kFieldsLeft + c), kWhiteOnBlue) << c;

  // BCR_Zero (width 5) never applies.
  runUntilScriptEnds(FieldNamed("ChannelCommand"), "PgUp");
  const int naRow = kInnerTop + 3;
  EXPECT_EQ(shown().text(naRow, kFieldsLeft, 62), "  3) BCR_Zero" + std::string(10, ' ') + "WO" +
                                                      std::string(11, ' ') + "00000" +
                                                      std::string(6, ' ') + "Not Accessible ");
  for (int c = 0; c < 62; ++c) EXPECT_EQ(shown().attr(naRow, kFieldsLeft + c), kCyanOnBlue) << c;
  // The current row, and its owner register in the Registers window.
  for (int c = 0; c < 62; ++c)
    EXPECT_EQ(shown().attr(kInnerTop + 1, kFieldsLeft + c), kBlackOnGrey) << c;
  EXPECT_EQ(registerRowAttr(30), kYellowOnBlue);
  EXPECT_EQ(registerRowAttr(29), kWhiteOnBlue);
}

}  // namespace
}  // namespace rvx
