// Editing at a point of the code sequence, through the whole program.
#include "app/sequence/edit_at.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "screen/backend/headless.hpp"
#include "screen/backend/terminal.hpp"
#include "sequence/code_sequence.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"

namespace rvx {
namespace {

struct Recorded {
  EntryKind kind;
  const char* field;  // commands only
  std::uint16_t value;
};

void expectSequence(const CodeSequence& sequence, std::vector<Recorded> expected) {
  std::vector<const SequenceEntry*> all;
  for (const SequenceEntry& e : sequence) all.push_back(&e);
  ASSERT_EQ(all.size(), expected.size() + 1);
  EXPECT_EQ(all[0]->kind, EntryKind::RESET_VALUES);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(all[i + 1]->kind, expected[i].kind) << i;
    if (expected[i].kind != EntryKind::COMMAND) continue;
    EXPECT_EQ(all[i + 1]->field, FindField(expected[i].field)) << i;
    EXPECT_EQ(all[i + 1]->value, expected[i].value) << i;
  }
}

// Runs the program on `keys` until they are used up.
struct Program {
  explicit Program(std::string_view keys) : screen(keys), app(screen) {
    EXPECT_THROW(RunProgram(app), ScriptExhausted);
  }
  HeadlessScreen screen;
  App app;
};

constexpr std::string_view kHdlc = "PgDn End End End End End Enter";

TEST(EditAtEnd, TypicalRoadThroughTheMenus) {
  Program p(std::string("F5 F5 ") + std::string(kHdlc) + " Ctrl-Enter");
  expectSequence(*p.app.sequence,
                 {{EntryKind::COMMAND, "TxMode", 6}, {EntryKind::APPLY_COMMANDS, nullptr, 0}});
  EXPECT_EQ(p.app.device.registerText[1], "0600");
  // The run ended on CCAR: the Register Detail window shows CCAR and CMR's first rows.
  EXPECT_EQ(p.screen.headless().text(12, 17, 51),
            "  1) TxMode            RW   ----0110--------   HDLC");
}

TEST(EditAtEnd, AfterCtrlEnterTheWindowsShowWhatTheSequenceHolds) {
  // VIS_Level's rule reads VectIncludeStat, which stops applying once
  // IntVectControl is Disabled: the set records neither, and ICR's word in
  // the windows must then be what a save and a reload give, not the edit.
  Program p(
      "F5 F5 F4 \"VectIncludeStat\" Enter 1 Enter \"111\" Enter F4 \"IntVectControl\" Enter 1 "
      "Enter "
      "Ctrl-Enter");
  expectSequence(*p.app.sequence, {{EntryKind::COMMAND, "IntVectControl", 1},
                                   {EntryKind::APPLY_COMMANDS, nullptr, 0}});
  EXPECT_EQ(p.app.device.words[10], 0x2000);
  EXPECT_EQ(p.app.device.registerText[10], "2000");
}

TEST(EditAtEnd, F8RestartsTheEditorAfterTheSetJustClosed) {
  Program p(std::string("F5 F5 ") + std::string(kHdlc) + " F8");
  expectSequence(*p.app.sequence,
                 {{EntryKind::COMMAND, "TxMode", 6}, {EntryKind::APPLY_COMMANDS, nullptr, 0}});
  // The queued F5 started the editor again from the menus: it waits on CCAR's
  // first field, with the values after the set.
  const HeadlessBackend& view = p.screen.headless();
  EXPECT_EQ(view.text(24, 0, 21), "Channel Command Field");
  EXPECT_EQ(view.attr(3, 17 + 5), 0x70);
  EXPECT_EQ(p.app.device.words[1], 0x0600);
  EXPECT_EQ(&p.app.sequence->current(), &p.app.sequence->tail());
}

TEST(EditAtEnd, ChangedAndChangedBackRecordsNothing) {
  // Up from RxMode's pop-up goes back to TxMode, whose first name is Asynchronous.
  Program p(std::string("F5 F5 ") + std::string(kHdlc) + " Up Ctrl-Home Enter Ctrl-Enter");
  EXPECT_EQ(p.app.device.words[1], 0x0000);
  expectSequence(*p.app.sequence, {});
}

TEST(EditAtEnd, LiveRecordingRecordsEveryChangeAndIgnoresEsc) {
  Program p(std::string("F6 F6 F6 F6 F6 F5 F5 ") + std::string(kHdlc) +
            " Up Ctrl-Home Enter Esc Ctrl-Enter");
  EXPECT_EQ(p.screen.headless().bellCount(), 1);  // the fifth F6
  expectSequence(*p.app.sequence, {{EntryKind::COMMAND, "TxMode", 6},
                                   {EntryKind::COMMAND, "TxMode", 0},
                                   {EntryKind::APPLY_COMMANDS, nullptr, 0}});
}

TEST(EditAtEnd, LiveRecordingOfARegisterValueRecordsEachFieldItSets) {
  // Tab to CCAR's row, PgDn to CMR's; 0605 sets TxMode and RxMode at once.
  Program p("F6 F6 F6 F6 F6 F5 F5 Tab PgDn \"0605\" Enter Ctrl-Enter");
  expectSequence(*p.app.sequence, {{EntryKind::COMMAND, "TxMode", 6},
                                   {EntryKind::COMMAND, "RxMode", 5},
                                   {EntryKind::APPLY_COMMANDS, nullptr, 0}});
}

TEST(EditAtEnd, NothingChangedRecordsNothing) {
  Program p("F5 F5 Ctrl-Enter");
  expectSequence(*p.app.sequence, {});
}

TEST(EditAtCurrent, EditingAtACommandReplacesItsSet) {
  HeadlessScreen screen;
  App app(screen);
  StartUp(app);
  screen.headless().addKeys(std::string(kHdlc) + " Ctrl-Enter");
  EditAtEnd(app);
  // The second run starts on CCAR's first field: Down to ChannelReset, "Yes".
  screen.headless().addKeys("Down End Enter Ctrl-Enter");
  EditAtEnd(app);
  ASSERT_EQ(app.sequence->CountEntries(), 5u);
  // Back at the first set's command: the editor starts on TxMode, whose pop-up
  // opens on HDLC; its first name restores the state before the set.
  app.sequence->setCurrent(*app.sequence->head().next());
  screen.headless().addKeys("Ctrl-Home Enter Ctrl-Enter");
  EditAtCurrent(app);
  // The first set is gone and nothing took its place; the second set stays.
  const SequenceEntry* first = app.sequence->head().next();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->field, FindField("ChannelReset"));
  EXPECT_EQ(app.sequence->CountEntries(), 3u);
}

TEST(EditAtEnd, EscYesDiscardsTheRun) {
  Program p(std::string("F5 F5 ") + std::string(kHdlc) + " Esc Y");
  expectSequence(*p.app.sequence, {});
  EXPECT_EQ(p.app.device.words[1], 0x0000);
  EXPECT_EQ(p.app.device.registerText[1], "0000");
}

// A display whose user sends SIGTERM once the scripted keys are used up.
class SignalledBackend : public HeadlessBackend {
 public:
  explicit SignalledBackend(std::string_view keys) : HeadlessBackend(parseKeys(keys)) {}
  std::optional<Key> readKey(std::optional<std::chrono::milliseconds> wait) override {
    if (keysLeft() == 0) throw TerminalSignal(SIGTERM);
    return HeadlessBackend::readKey(wait);
  }
};

// Runs the program on `keys`; the signal that follows them must reach the top.
struct SignalledProgram {
  explicit SignalledProgram(std::string_view keys)
      : screen(std::make_unique<SignalledBackend>(keys)), app(screen) {
    EXPECT_THROW(RunProgram(app), TerminalSignal);
  }
  Screen screen;
  App app;
};

TEST(EditAtEnd, SignalKeepsTheRunAsCtrlEnterWould) {
  struct Case {
    const char* what;
    std::string keys;
    std::vector<Recorded> expected;
  };
  const std::vector<Case> cases = {
      {"a change applied, a value typed and not yet entered",
       "F5 F5 " + std::string(kHdlc) + " Tab \"0605\"",
       {{EntryKind::COMMAND, "TxMode", 6},
        {EntryKind::COMMAND, "RxMode", 5},
        {EntryKind::APPLY_COMMANDS, nullptr, 0}}},
      {"binary digits typed into a field",
       "F5 F5 Down \"1\"",
       {{EntryKind::COMMAND, "ChannelReset", 1}, {EntryKind::APPLY_COMMANDS, nullptr, 0}}},
      // The typed text would be refused: Ctrl-Enter would not get past it, so
      // what was applied before it is kept and the text is dropped.
      {"a text its check refuses",
       "F5 F5 " + std::string(kHdlc) + " Tab \"06G\"",
       {{EntryKind::COMMAND, "TxMode", 6}, {EntryKind::APPLY_COMMANDS, nullptr, 0}}},
      {"nothing changed", "F5 F5 PgDn", {}},
      {"live recording",
       "F6 F6 F6 F6 F6 F5 F5 " + std::string(kHdlc) + " Tab \"0605\"",
       {{EntryKind::COMMAND, "TxMode", 6},
        {EntryKind::COMMAND, "RxMode", 5},
        {EntryKind::APPLY_COMMANDS, nullptr, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SignalledProgram p(c.keys);
    expectSequence(*p.app.sequence, c.expected);
  }
}

TEST(EditAtEnd, SignalOutsideTheEditorRecordsNothingMore) {
  // A set recorded and the editor left: the menus wait when the signal comes.
  SignalledProgram p("F5 F5 " + std::string(kHdlc) + " Ctrl-Enter");
  expectSequence(*p.app.sequence,
                 {{EntryKind::COMMAND, "TxMode", 6}, {EntryKind::APPLY_COMMANDS, nullptr, 0}});
}

}  // namespace
}  // namespace rvx
