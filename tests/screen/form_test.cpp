#include "screen/form.hpp"

#include <gtest/gtest.h>

#include "screen/backend/headless.hpp"

namespace rvx {
namespace {

constexpr ColourSet kBlueSet{0x1B, 0x1B, 0x1F, 0x1F, 0x70, 0x1F};

bool isHex(const std::string& text) {
  return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// Two hexadecimal fields and one binary field, in a bordered window.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowSpec spec;
    spec.top = 1;
    spec.left = 0;
    spec.bottom = 6;
    spec.right = 30;
    spec.border = BorderStyle::Single;
    spec.colours = kBlueSet;
    window = screen.open(spec);
    screen.setMessageLine([this](std::string_view text) { messages.emplace_back(text); });
    for (int i = 0; i < 2; ++i) {
      FieldSpec f;
      f.window = window;
      f.row = i;
      f.col = 9;
      f.text = &hex[i];
      f.pattern = "XXXX";
      f.explanation = "register " + std::to_string(i);
      f.check = [this](EntryField& field, Key endKey) {
        checks.push_back(endKey);
        return isHex(field.text());
      };
      fields.push_back(&form.add(f));
    }
    FieldSpec b;
    b.window = window;
    b.row = 2;
    b.col = 9;
    b.text = &bits;
    b.pattern = "999";
    b.accessCode = 43;
    fields.push_back(&form.add(b));
  }

  void type(std::string_view keyNames) { screen.headless().addKeys(keyNames); }

  HeadlessScreen screen;
  Window* window = nullptr;
  Form form{screen};
  std::string hex[2] = {"0000", "00A5"};
  std::string bits = "011";
  std::vector<EntryField*> fields;
  std::vector<std::string> messages;
  std::vector<Key> checks;
};

TEST_F(FormTest, TypedTextGoesThroughThePatternAndTheCheckOnLeaving) {
  type("\"12ab\" Enter Esc");
  EXPECT_EQ(form.run(), kKeyEsc);
  EXPECT_EQ(hex[0], "12AB");  // letters made upper case
  EXPECT_EQ(checks, std::vector<Key>{kKeyEnter});
  EXPECT_EQ(messages, (std::vector<std::string>{"register 0", "register 1"}));
}

TEST_F(FormTest, RefusedEntryKeepsTheCursorAndTheTypedText) {
  type("\"12G4\" Enter");
  EXPECT_THROW(form.run(), ScriptExhausted);
  EXPECT_EQ(hex[0], "12G4");
  EXPECT_EQ(form.current(), fields[0]);
  const auto& shown = screen.shown();
  EXPECT_EQ(shown.text(2, 10, 4), "12G4");
  EXPECT_EQ(shown.attr(2, 10), 0x70);                     // still being edited
  EXPECT_EQ(shown.cursor(), (CursorState{2, 13, true}));  // on the last character, full
}

TEST_F(FormTest, RefusedEntryCancelsAPendingMove) {
  screen.defineHotKey(kKeyTab, [this](Key key) -> std::optional<Key> {
    form.setPendingStep(NextStep::goTo(*fields[2]));
    return key;
  });
  type("G Tab Left 1 Enter Esc");
  EXPECT_EQ(form.run(), kKeyEsc);
  // Tab was refused with "G000"; the corrected entry moved on by Enter.
  EXPECT_EQ(hex[0], "1000");
  EXPECT_EQ(checks, (std::vector<Key>{kKeyTab, kKeyEnter}));
  EXPECT_EQ(messages.back(), "register 1");
}

TEST_F(FormTest, PendingStepWinsOverTheKey) {
  screen.defineHotKey(kKeyPgDn, [this](Key key) -> std::optional<Key> {
    form.setPendingStep(NextStep::goTo(*fields[2]));
    return key;
  });
  form.bindKey(kKeyPgDn, FormCommand::Accept);
  type("PgDn 1 Ctrl-Enter");
  EXPECT_EQ(form.run(), kKeyDone);
  EXPECT_EQ(bits, "111");
}

TEST_F(FormTest, EditingKeysInsideTheText) {
  type("Right Del Ins Right 7 Ins Home 9 End Backspace Esc");
  EXPECT_EQ(form.run(), kKeyEsc);
  // "0000" -> Del at 1 "000 " -> insert 7 at 2 "0070" -> 9 at 0 "9070" -> End
  // of the full text -> BS takes back its last character.
  EXPECT_EQ(hex[0], "907 ");
}

TEST_F(FormTest, TheCursorNeverLeavesTheTextAndEveryEditingKeyAgrees) {
  struct Case {
    const char* text;
    const char* keys;
    const char* expected;
    int cursor;  // position in the text when the entry ends
  };
  const Case cases[] = {
      {"0000", "Right Right Right Right 5", "0005", 3},  // Right stops on the last one
      {"0000", "\"12345\"", "1234", 3},                  // full: the fifth is refused
      {"0000", "\"1234\" Backspace 9", "1239", 3},       // the last one taken back
      {"0000", "\"1234\" Left 9", "1294", 3},            // a move ends the full text
      {"0000", "Left 7", "7000", 1},                     // Left stops on the first one
      {"0000", "Ins 1", "0000", 0},                      // full: nothing is pushed off
      {"00  ", "Ins 1 2", "1200", 2},                    // room at the end: inserted
      {"00 9", "Ins 1", "00 9", 0},                      // a blank inside is no room
      {"AB  ", "End C", "ABC ", 3},                      // End: after the last character
      {"ABCD", "Right Right Ctrl-U", "CD  ", 0},         // before the cursor goes
      {"ABCD", "Right Ctrl-K", "A   ", 1},               // from the cursor on goes
      {"ABCD", "Right Right Right Ctrl-K", "ABC ", 3},   // on the last one: it goes
      {"ABCD", "End Ctrl-U", "    ", 0},                 // End of a full text: after the D
      {"ABCD", "End Ctrl-K Del", "ABC ", 3},             // Del takes the last one
      {"ABCD", "Ctrl-K \"12\"", "12  ", 2},              // cleared, then typed
      {"ABCD", "Right Del", "ACD ", 1},
      {"ABCD", "Backspace Right Right Backspace", "ACD ", 1},
      {"abcd", "x", "Xbcd", 1},  // the pattern makes letters upper case
  };
  for (const Case& c : cases) {
    hex[0] = c.text;
    type(c.keys);
    EXPECT_THROW(form.run(), ScriptExhausted) << c.keys;
    EXPECT_EQ(hex[0], c.expected) << c.text << " " << c.keys;
    EXPECT_EQ(screen.headless().cursor(), (CursorState{2, 10 + c.cursor, true}))
        << c.text << " " << c.keys;
  }
}

TEST_F(FormTest, InsertModeEndsWithTheEntry) {
  bits = "01 ";
  type("Ins 1 Enter 2 Ctrl-Enter");
  EXPECT_EQ(form.run(fields[2]), kKeyDone);
  EXPECT_EQ(bits, "101");
  EXPECT_EQ(hex[0], "2000");  // typed over again in the next field
}

TEST_F(FormTest, PatternRefusesCharactersSilently) {
  type("Down Down \"1x2\" Ctrl-Enter");
  EXPECT_EQ(form.run(), kKeyDone);
  EXPECT_EQ(bits, "121");
  EXPECT_EQ(screen.headless().bellCount(), 0);
}

TEST_F(FormTest, ArrowsEndTheFormAtItsEdgesAndEnterWraps) {
  type("Up");
  EXPECT_EQ(form.run(), kKeyUp);
  type("Down Down Down");
  EXPECT_EQ(form.run(), kKeyDown);
  type("Enter Ctrl-Enter");
  EXPECT_EQ(form.run(fields[2]), kKeyDone);
  EXPECT_EQ(messages.back(), "register 0");
}

TEST_F(FormTest, AccessCodesDecideVisitingAndChanging) {
  struct Case {
    int code;
    bool visit, change;
  };
  for (const Case c : {Case{0, true, true}, Case{43, true, true}, Case{83, true, false},
                       Case{99, false, false}, Case{57, false, true}}) {
    fields[1]->setAccessCode(c.code);
    EXPECT_EQ(fields[1]->mayVisit(), c.visit) << c.code;
    EXPECT_EQ(fields[1]->mayChange(), c.change) << c.code;
  }
  fields[1]->setAccessCode(99);
  type("Down 1 Ctrl-Enter");
  form.run();
  EXPECT_EQ(bits, "111");  // the hidden field was skipped
}

TEST_F(FormTest, HooksDecideTheNextStepAndTheEnd) {
  int stays = 0;
  form.setPostFieldHook([&](Form&, EntryField& left, Key key) {
    // Like a changed register value: Enter stays on the row once.
    return key == kKeyEnter && left.text() == "FFFF" && stays++ == 0 ? NextStep::stay()
                                                                     : NextStep::byKey();
  });
  int questions = 0;
  form.setEndOfFormHook([&](Form&, Key key) { return key != kKeyEsc || ++questions > 1; });
  type("\"FFFF\" Enter Enter Esc Esc");
  EXPECT_EQ(form.run(), kKeyEsc);
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(messages, (std::vector<std::string>{"register 0", "register 0", "register 1"}));
}

TEST_F(FormTest, EnterAndLeaveActionsFrameTheEntry) {
  std::vector<std::string> log;
  fields[0]->setOnEnter([&](EntryField&) { log.push_back("enter 0"); });
  fields[0]->setOnLeave([&](EntryField& f) {
    log.push_back("leave 0");
    f.draw(0x13);
  });
  type("Enter Ctrl-Enter");
  form.run();
  EXPECT_EQ(log, (std::vector<std::string>{"enter 0", "leave 0"}));
  EXPECT_EQ(screen.shown().attr(2, 10), 0x13);  // the leave action has the last word
}

TEST_F(FormTest, ClearOnTypeBlanksTheTextOnlyForAFirstTypedKey) {
  std::string search = "HDLC            ";
  FieldSpec s;
  s.window = window;
  s.row = 4;
  s.col = 1;
  s.text = &search;
  s.clearOnType = true;
  EntryField& field = form.add(s);
  type("t Ctrl-Enter");
  form.run(&field);
  EXPECT_EQ(search, "t               ");
  type("Right x Ctrl-Enter");
  form.run(&field);
  EXPECT_EQ(search, "tx              ");
  search = std::string(16, 'z');
  type("End q Ctrl-Enter");  // the text is full: a 17th character is refused
  form.run(&field);
  EXPECT_EQ(search, std::string(16, 'z'));
}

class PickFieldTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    list.emplace(
        15, 0, 7, "Pick One",
        std::vector<PickItem>{
            {"Disabled", "00"}, {"Disabled_", "01"}, {"RxC_Pin", "10"}, {"< Value >", "n"}});
    code = "11";
    FieldSpec f;
    f.window = window;
    f.row = 3;
    f.col = 9;
    f.text = &code;
    f.pattern = "9";
    f.pickList = &*list;
    f.check = [this](EntryField& field, Key) {
      return !list->isPlaceholderCode(field.text().substr(0, field.text().find(' '))) &&
             field.text().find_first_not_of("01") == std::string::npos;
    };
    picked = &form.add(f);
    form.options().pickListStyle.colours = ColourSet{0x09, 0x0F, 0x0F, 0x0F, 0x70, 0x0F};
  }
  std::optional<PickList> list;
  std::string code;
  EntryField* picked = nullptr;
};

TEST_F(PickFieldTest, ChoosingANameCopiesItsCodeAndMovesOn) {
  code = "00";  // the pop-up opens on Disabled
  type("End End Enter Esc");
  EXPECT_EQ(form.run(picked), kKeyEsc);
  EXPECT_EQ(code, "10");
  EXPECT_EQ(messages.back(), "register 0");  // moved on, wrapping to the first field
}

TEST_F(PickFieldTest, APlaceholderIsRefusedAndThePopUpOpensAgain) {
  code = "00";
  type("Ctrl-End Enter");
  EXPECT_THROW(form.run(picked), ScriptExhausted);
  EXPECT_EQ(code, "00");
  const auto& shown = screen.headless();  // as it was when the script ran out
  EXPECT_EQ(shown.rowText(15), "╔Pick One═╗");
  EXPECT_EQ(shown.text(16, 1, 8), "Disabled");
  EXPECT_EQ(shown.attr(16, 1), 0x70);  // reopened on the value, the first name
}

TEST_F(PickFieldTest, ATextThatIsNoCodeOpensOnNoNameAndEnterAcceptsItAsItStands) {
  // "11" is none of the codes: nothing highlighted, Enter keeps it and moves on.
  type("");
  EXPECT_THROW(form.run(picked), ScriptExhausted);
  for (int row = 16; row <= 19; ++row) EXPECT_EQ(screen.headless().attr(row, 1), 0x0F) << row;
  type("Enter Esc");
  EXPECT_EQ(form.run(picked), kKeyEsc);
  EXPECT_EQ(code, "11");
  EXPECT_EQ(messages.back(), "register 0");
  // Should the check refuse the text kept, the pop-up stays closed and the
  // text can be typed over: no Enter there leaves the user stuck.
  code = "2 ";
  type("Enter \"01\" Enter Esc");
  EXPECT_EQ(form.run(picked), kKeyEsc);
  EXPECT_EQ(code, "01");
}

TEST_F(PickFieldTest, APrintableKeyStartsTypingAndArrowsLeaveUnchanged) {
  type("0 Enter Esc");
  form.run(picked);
  EXPECT_EQ(code, "01");
  messages.clear();
  type("End Up Ctrl-Enter");
  EXPECT_EQ(form.run(picked), kKeyDone);
  EXPECT_EQ(code, "01");
  EXPECT_TRUE(messages.empty());  // neither field has an explanation
}

TEST_F(PickFieldTest, EachKeyIsOneFrameAndThePopUpNeverLeavesTheScreen) {
  // A second pick field after the first: choosing in one opens the other's
  // pop-up in the same place within the same key.
  std::string second = "00";
  FieldSpec f;
  f.window = window;
  f.row = 3;
  f.col = 15;
  f.text = &second;
  f.pickList = &*list;
  form.add(f);
  code = "00";
  type("End End Enter End Esc");
  const std::size_t keyCount = screen.headless().keysLeft();
  std::vector<int> framesBeforeKey(keyCount + 1, 0);
  bool popupAlwaysShown = true;
  screen.headless().setDrawObserver([&](const HeadlessBackend& shown) {
    ++framesBeforeKey[keyCount - shown.keysLeft()];
    popupAlwaysShown = popupAlwaysShown && shown.rowText(15) == "╔Pick One═╗";
  });
  EXPECT_EQ(form.run(picked), kKeyEsc);
  EXPECT_EQ(code, "10");
  EXPECT_EQ(second, "00");
  EXPECT_TRUE(popupAlwaysShown);
  // One frame before each key is read: the pop-up opening, then one for
  // what each key changed; none after the Esc that ends the form.
  EXPECT_EQ(framesBeforeKey, (std::vector<int>{1, 1, 1, 1, 1, 0}));
}

TEST_F(PickFieldTest, NavigationKeysPassThroughThePopUpAndOthersAreIgnored) {
  type("F9 Left Ctrl-Enter");
  EXPECT_EQ(form.run(picked), kKeyDone);
  EXPECT_EQ(screen.windowCount(), 1u);  // the pop-up is closed
}

}  // namespace
}  // namespace rvx
