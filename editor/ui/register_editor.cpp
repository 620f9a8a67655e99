/*
 * Runs the editing of registers and their fields: register rows and field rows are numbered
 * entries, and the key that ends one entry decides which comes next. Typed or picked text is
 * checked first; an accepted value goes into the register's word in the device, and from there to
 * the fields sharing its bits, their texts and their rows. Editor objects are short-lived and work
 * on state kept in the App, so the free functions at the end each make a fresh one.
 * BuildRegisterEditor must come before any run or change, which use the state and lists it sets
 * up.
 */
#include "editor/ui/register_editor.hpp"

#include <cctype>
#include <functional>

#include "editor/display_lines.hpp"
#include "editor/pick_one.hpp"
#include "editor/ui/editor_screen.hpp"
#include "editor/ui/quick_search.hpp"
#include "screen/picklist.hpp"
#include "screen/screen.hpp"
#include "shell/app.hpp"

namespace rvx {
namespace {

// Entry fields in form order: the 31 register rows, then every field row from
// CCAR's first field to BCR's last.
constexpr int kFirstFieldEntry = kRegisterCount;
// Valid entries run from 0 to kEntryCount - 1. With 31 registers, entry 30 is the last register
// row and entry 31 is the field with id 0.
constexpr int kEntryCount = kRegisterCount + kFieldCount;

bool isRegisterEntry(int entry) {
  return entry < kFirstFieldEntry;
}
// The inverse of entryOf, which holds only while a field's id is its position in AllFields():
// entry 33 gives index 33 - 31 = 2, the field with id 2. A register entry must not be passed,
// since its negative index would wrap to a huge size_t.
const Field& fieldOf(int entry) {
  return AllFields()[static_cast<std::size_t>(entry - kFirstFieldEntry)];
}
int entryOf(const Field& field) {
  return kFirstFieldEntry + field.id;
}
int entryOfFirstField(int registerIndex) {
  return entryOf(RegisterAt(registerIndex).fields.front());
}
// A register's entry number is also its register index, so it is returned as it stands; nextEntry
// relies on this when it returns a register index as an entry.
int registerOf(int entry) {
  return isRegisterEntry(entry) ? entry : fieldOf(entry).registerIndex;
}

// How an entry ended, as the editor's loop sees it.
struct EntryEnd {
  int key;
};

// How the pop-up of a field row ended.
struct PopupOutcome {
  enum class Kind {
    Chosen,  // Enter on the name at `index`
    Leave,   // Up or Down: leave the field unchanged
    Escape,
    HotKey,  // Tab, PgUp, PgDn, F4, F8 or Ctrl-Enter: end the entry as Enter would
    Typed,   // a printable key starts typing into the field
  };
  Kind kind;
  std::size_t index = 0;
  Key key = kKeyNone;
};

// Pop-ups: double frame, white on black, the highlighted name black on light grey.
const PickListStyle kPopupStyle{{0x09, 0x0F, 0x0F, 0x0F, 0x70, 0x0F}, BorderStyle::Double, true};

}  // namespace

// Everything the editor keeps between and during editing runs.
struct RegisterEditor::State {
  DetailLayout layout;
  EditorScreen screen;
  // The position in the vector must equal the field's id. An empty optional makes runPopup skip
  // the list and go straight to typing.
  std::vector<std::optional<PickList>> pickLists;  // per field id, built from its header

  enum class Highlight { None, Current, Owner };
  int highlighted = -1;  // register whose row is highlighted, or -1
  Highlight highlight = Highlight::None;

  int current = -1;                  // entry under the cursor during a run, else -1
  bool pgUpToFirst = false;          // PgUp just moved to the first field of the current register
  bool keepRow = false;              // a register value changed; Enter stays on its row
  bool applyAndRestart = false;      // F8 ended the run
  bool liveRecording = false;        // each change is appended to the code sequence at once
  const Field* onlyField = nullptr;  // a run on one field (Function editor question)
};

RegisterEditor::RegisterEditor() : m_state(std::make_unique<State>()) {}
RegisterEditor::~RegisterEditor() = default;

namespace {

using State = RegisterEditor::State;

// The editor's operations on one App. Created for each call; holds no state.
class Editor {
 public:
  explicit Editor(App& app)
      : m_app(app), m_s(app.registerEditor->state()), m_device(app.device), m_screen(m_s.screen) {}

  // ---- drawing ------------------------------------------------------------

  void drawFieldLine(const Field& field, Attr colour) {
    m_screen.writeRow(Pane::Fields, m_s.layout.fieldRow(field),
                      FieldLineText(field, m_device.state(field).text), colour);
  }
  void drawInaccessibleFieldLine(const Field& field, Attr colour) {
    m_screen.writeRow(Pane::Fields, m_s.layout.fieldRow(field),
                      InaccessibleFieldLineText(field, m_device.state(field).text), colour);
  }
  void drawRegisterLine(int index, Attr colour) {
    m_screen.writeRow(Pane::Registers, index,
                      RegisterLineText(RegisterAt(index), m_device.registerText[index]), colour);
  }
  // A field row in the form its last evaluation chose.
  void drawFieldRowAs(const Field& field, Attr accessibleColour, Attr inaccessibleColour) {
    // A row still in state NotShown is not drawn at all; updateAccessibility has to evaluate it
    // first.
    switch (m_device.state(field).accessState) {
      case AccessState::Accessible:
        drawFieldLine(field, accessibleColour);
        break;
      case AccessState::NotAccessible:
        drawInaccessibleFieldLine(field, inaccessibleColour);
        break;
      case AccessState::NotShown:
        break;
    }
  }
  void redrawFieldRow(const Field& field) {
    drawFieldRowAs(field, kNormalColour, kNotAccessibleColour);
  }

  // ---- accessibility ------------------------------------------------------

  bool updateAccessibility(const Field& field, Attr colour) {
    // Draws the row only when its state changes, and returns whether it did. A row still NotShown
    // differs from both outcomes, so its first evaluation draws it in either case. The colour
    // passed in counts only for an accessible row.
    FieldState& state = m_device.state(field);
    if (m_device.IsAccessible(field)) {
      if (state.accessState == AccessState::Accessible) return false;
      state.accessState = AccessState::Accessible;
      drawFieldLine(field, colour);
    } else {
      if (state.accessState == AccessState::NotAccessible) return false;
      state.accessState = AccessState::NotAccessible;
      drawInaccessibleFieldLine(field, kNotAccessibleColour);
    }
    return true;
  }
  void updateRegisterAccessibility(int index) {
    for (const Field& field : RegisterAt(index).fields)
      updateAccessibility(field, rowColour(field));
  }
  // The register's own fields first, then every other register's.
  void updateAllAccessibility(int first) {
    // Needed after a change to a field with dependants, because a dependant may sit in any
    // register. rowColour lets the row under the cursor keep its colour if it is redrawn as
    // accessible.
    updateRegisterAccessibility(first);
    for (int r = 0; r < kRegisterCount; ++r) {
      if (r != first) updateRegisterAccessibility(r);
    }
  }
  void refreshAccessibility() {
    // Uses the normal colour throughout, which suits the start of a run: no row has the cursor
    // until enterEntry follows.
    EditorScreen::Batch batch(m_screen);
    for (const Field& field : AllFields()) updateAccessibility(field, kNormalColour);
  }

  // A field may be changed (access code 43) unless it is read-only, has no
  // access type, or does not apply.
  bool mayChange(const Field& field) const {
    // Only a field evaluated as NotAccessible is blocked by its state; one still NotShown counts
    // as changeable.
    if (field.access == Access::RO || field.access == Access::None) return false;
    return m_device.state(field).accessState != AccessState::NotAccessible;
  }

  // ---- changing values ----------------------------------------------------

  // Every field of the register except the read-only ones takes its value from
  // the register's word, so fields that share bits with a changed one follow it,
  // also those that do not apply now (they may apply after the change).
  void followRegisterWord(int index) {
    for (const Field& field : RegisterAt(index).fields) {
      if (field.access != Access::RO)
        m_device.state(field).editValue = ExtractField(field, m_device.words[index]);
    }
  }

  // Stores one field's new value and brings the word, the sibling fields and the screen into line;
  // returns false if the value is the one already held. It does not ask mayChange, so that is up
  // to the caller, as binaryEntryCheck does.
  bool changeField(const Field& field, std::uint16_t value) {
    FieldState& state = m_device.state(field);
    if (value == state.editValue) return false;
    state.editValue = value;
    recordLive(field, value);
    const bool affectsAccessibility = field.hasDependants;
    const int index = field.registerIndex;
    const Register& reg = RegisterAt(index);
    // The new bits must be in the word before followRegisterWord runs, because that reads the
    // siblings' values back out of it. For example, if one field covers bits 0-3 and another bits
    // 2-5, setting the first to 1100 also sets the low two bits of the second.
    const std::uint16_t word = InsertField(field, value, m_device.words[index]);
    m_device.words[index] = word;
    followRegisterWord(index);
    EditorScreen::Batch batch(m_screen);
    EditorScreen::KeepPosition keep(m_screen, Pane::Fields);
    state.text = ToBinaryText(state.editValue, field.width);
    drawFieldRowAs(field, kCurrentRowColour, kNotAccessibleColour);
    const std::string hex = ToHexText(word, 4);
    if (m_device.registerText[index] != hex) {
      m_device.registerText[index] = hex;
      drawRegisterLine(index, kOwnerColour);
    }
    for (const Field& other : reg.fields) {
      if (&other == &field) continue;
      FieldState& otherState = m_device.state(other);
      const std::string text = ToBinaryText(otherState.editValue, other.width);
      // Compares texts rather than values, since followRegisterWord has already overwritten the
      // old values. A sibling whose digits stay the same is not redrawn.
      if (otherState.text == text) continue;
      otherState.text = text;
      // A field that does not apply keeps its old digits until its row is next drawn.
      if (otherState.accessState == AccessState::Accessible) drawFieldLine(other, kNormalColour);
    }
    if (affectsAccessibility) updateAllAccessibility(index);
    return true;
  }

  // Takes a whole word apart field by field, so that only bits of changeable fields get in. If the
  // word is 0000, 00FF is typed and bits 0-3 belong only to a read-only field while bits 4-7 are
  // changeable, the result is 00F0. Returns false when no field value changed.
  bool changeRegister(int index, std::uint16_t value) {
    if (value == m_device.words[index]) return false;
    const Register& reg = RegisterAt(index);
    bool changed = false;
    bool affectsAccessibility = false;
    std::vector<bool> textChanged(reg.fields.size(), false);
    std::size_t n = 0;
    for (const Field& field : reg.fields) {
      FieldState& state = m_device.state(field);
      const std::size_t i = n++;
      // Judged by the accessibility from before this change; that is evaluated again only after
      // all fields have been handled.
      if (!mayChange(field)) continue;
      const std::uint16_t bits = ExtractField(field, value);
      const std::string text = ToBinaryText(bits, field.width);
      // Has to be remembered here, because the text is overwritten on the next line and the second
      // pass would no longer see a difference.
      textChanged[i] = state.text != text;
      state.text = text;
      if (bits == state.editValue) continue;
      state.editValue = bits;
      recordLive(field, bits);
      m_device.words[index] = InsertField(field, bits, m_device.words[index]);
      changed = true;
      affectsAccessibility = affectsAccessibility || field.hasDependants;
    }
    // Fields skipped above may share bits with changed ones, so their values are read again from
    // the finished word. The second pass then refreshes their texts.
    if (changed) followRegisterWord(index);
    EditorScreen::Batch batch(m_screen);
    // Written from the stored word, not from the typed number, so digits that were not accepted
    // vanish from the row. This happens before the early return, because a wholly refused entry
    // also has to be replaced on screen.
    m_device.registerText[index] = ToHexText(m_device.words[index], 4);
    drawRegisterLine(index, kCurrentRowColour);
    if (!changed) return false;
    EditorScreen::KeepPosition keep(m_screen, Pane::Fields);
    n = 0;
    for (const Field& field : reg.fields) {
      FieldState& state = m_device.state(field);
      const std::size_t i = n++;
      const std::string text = ToBinaryText(state.editValue, field.width);
      if (state.text != text) {
        state.text = text;
        textChanged[i] = true;
      }
      if (textChanged[i] && state.accessState == AccessState::Accessible) {
        drawFieldLine(field, kNormalColour);
      }
    }
    if (affectsAccessibility) updateAllAccessibility(index);
    return true;
  }

  void loadRegisterValues(const RegisterValues& values) {
    std::array<bool, kRegisterCount> changed{};
    for (int r = 0; r < kRegisterCount; ++r) {
      // All words and values are stored before anything is drawn or evaluated, so that
      // accessibility is never judged on a mix of old and new registers. Nothing here goes to live
      // recording.
      if (m_device.words[r] == values[r]) continue;
      m_device.words[r] = values[r];
      for (const Field& field : RegisterAt(r).fields) {
        // Read-only fields are included here, unlike in followRegisterWord, because a loaded word
        // replaces the whole register.
        m_device.state(field).editValue = ExtractField(field, values[r]);
      }
      changed[r] = true;
    }
    EditorScreen::Batch batch(m_screen);
    for (int r = 0; r < kRegisterCount; ++r) {
      if (changed[r]) {
        m_device.registerText[r] = ToHexText(m_device.words[r], 4);
        drawRegisterLine(r, kNormalColour);
        for (const Field& field : RegisterAt(r).fields) {
          FieldState& state = m_device.state(field);
          const std::string text = ToBinaryText(state.editValue, field.width);
          if (state.text != text) {
            state.text = text;
            redrawFieldRow(field);
          }
        }
      }
      // Runs for unchanged registers too, since their fields may depend on a register that did
      // change.
      for (const Field& field : RegisterAt(r).fields) updateAccessibility(field, kNormalColour);
    }
  }

  // ---- entry checks -------------------------------------------------------

  // Returns false when the entry is refused (the cursor stays in the field).
  bool hexEntryCheck(int index, int key) {
    // A blank is not a hex digit, so a shortened entry is refused: deleting the first digit of
    // 12AB leaves "2AB " and the cursor stays in the field.
    const std::string& text = m_device.registerText[index];
    for (char c : text) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    const std::uint16_t number = FromHexText(text).value_or(0);
    // Must be worked out before changeRegister, which may bring the word up to the typed number.
    const bool differed = number != m_device.words[index];
    changeRegister(index, number);
    // The first Enter after a change stays on the row so that the resulting word can be seen. By
    // then the text matches the word again, so a second Enter finds no difference and moves on.
    if (differed && key == kKeyEnter) m_s.keepRow = true;
    return true;
  }

  // Decides what becomes of the text in the field; true means the entry is finished, not that the
  // value was taken. Bad text in a changeable field is refused. In a field that may not change,
  // any entry ends normally: with value 01 and "11" typed, the text goes back to 01 and the cursor
  // may move on.
  bool binaryEntryCheck(const Field& field) {
    FieldState& state = m_device.state(field);
    const std::string_view text = std::string_view(state.text).substr(0, field.width);
    // For an all-blank text find_last_not_of returns npos, and npos + 1 wraps to 0, which gives an
    // empty view.
    std::string_view trimmed = text.substr(0, text.find_last_not_of(' ') + 1);
    bool valid = !IsPlaceholderCode(field, trimmed) && !text.empty();
    // Typing lets in the digits 2 to 9, so they are refused here, as are blanks left by deleting.
    for (char c : text) valid = valid && (c == '0' || c == '1');
    const bool changeable = mayChange(field);
    if (!valid && changeable) return false;
    if (valid) {
      const std::uint16_t number = FromBinaryText(text);
      if (number == state.editValue) return true;
      if (changeable) {
        changeField(field, number);
        return true;
      }
    }
    // Read-only or not applying: the old value is shown again.
    state.text = ToBinaryText(state.editValue, field.width);
    drawFieldRowAs(field, kCurrentRowColour, kCurrentRowColour);
    return true;
  }

  // ---- cursor and colours -------------------------------------------------

  void highlightRegister(int index, State::Highlight kind) {
    // Keeps at most one register row highlighted. The old row is reset only if it is a different
    // one, as the same row is redrawn in its new colour below.
    if (m_s.highlighted == index && m_s.highlight == kind) return;
    if (m_s.highlighted >= 0 && m_s.highlighted != index)
      drawRegisterLine(m_s.highlighted, kNormalColour);
    m_s.highlighted = index;
    m_s.highlight = kind;
    drawRegisterLine(index, kind == State::Highlight::Current ? kCurrentRowColour : kOwnerColour);
  }
  void clearRegisterHighlight() {
    if (m_s.highlighted >= 0) drawRegisterLine(m_s.highlighted, kNormalColour);
    m_s.highlighted = -1;
    m_s.highlight = State::Highlight::None;
  }

  // Makes an entry the current one: scrolls both panes, colours the rows, shows the explanation
  // and places the cursor last, after everything that draws.
  void enterEntry(int entry) {
    EditorScreen::Batch batch(m_screen);
    m_s.current = entry;
    if (isRegisterEntry(entry)) {
      highlightRegister(entry, State::Highlight::Current);
      m_screen.ensureVisible(Pane::Registers, entry);
      m_screen.scrollTo(Pane::Fields, m_s.layout.headerRow(entry));
      m_screen.showExplanation(m_app, explanationOf(entry));
      m_screen.placeCursor(Pane::Registers, entry, kRegisterEntryColumn);
      return;
    }
    const Field& field = fieldOf(entry);
    const int header = m_s.layout.headerRow(field.registerIndex);
    const int row = m_s.layout.fieldRow(field);
    // This test needs the previous highlight, so it must stay ahead of highlightRegister below.
    // Moving within the same register only makes the row visible, so the pane does not jump; a new
    // register, or PgUp to the first field, brings the header back into view.
    if (m_s.highlighted != field.registerIndex || m_s.pgUpToFirst) {
      const int visible = m_screen.visibleRows(Pane::Fields);
      // Header and field do not fit together, so the field goes on the last visible line. With
      // header row 10, field row 35 and 20 visible rows, 25 > 19, so the pane scrolls to 35 - 19 =
      // 16 and shows rows 16 to 35.
      if (row - header > visible - 1) {
        m_screen.scrollTo(Pane::Fields, row - (visible - 1));
      } else {
        m_screen.scrollTo(Pane::Fields, header);
      }
    } else {
      m_screen.ensureVisible(Pane::Fields, row);
    }
    m_s.pgUpToFirst = false;
    m_screen.ensureVisible(Pane::Registers, field.registerIndex);
    drawFieldRowAs(field, kCurrentRowColour, kCurrentRowColour);
    if (m_s.highlighted != field.registerIndex || m_s.highlight != State::Highlight::Owner) {
      highlightRegister(field.registerIndex, State::Highlight::Owner);
    }
    m_screen.showExplanation(m_app, explanationOf(entry));
    m_screen.placeCursor(Pane::Fields, row, FieldEntryColumn(field));
  }

  static std::string_view explanationOf(int entry) {
    return isRegisterEntry(entry) ? RegisterAt(entry).explanation : fieldOf(entry).explanation;
  }

  void leaveEntry(int entry) {
    // Register rows need nothing here, because their colour is looked after by highlightRegister
    // and clearRegisterHighlight.
    if (!isRegisterEntry(entry)) redrawFieldRow(fieldOf(entry));
  }

  // ---- typed entry --------------------------------------------------------

  // Edits `text` in place from `first` (0: nothing typed yet) until a key that
  // ends the entry; returns that key. Digits only when `digitsOnly`; letters
  // become upper case.
  int typeInto(std::string& text, int width, bool digitsOnly, int first, Pane pane, int row,
               int column, const std::function<void()>& redraw) {
    // Each call starts at the first character in overwrite mode. The text must already be `width`
    // characters long, since overwriting indexes straight into it.
    int pos = 0;
    bool inserting = false;
    int key = first;
    for (;;) {
      if (key == 0) {
        // After the last character pos equals width, one past the end. The cursor then stays on
        // the last column, further characters are ignored, and Backspace removes the last
        // character.
        m_screen.placeCursor(pane, row, column + std::min(pos, width - 1));
        key = m_screen.readKey(m_app);
      }
      if (key >= 32 && key < 127) {
        const char c = static_cast<char>(std::toupper(key));
        const bool allowed = digitsOnly ? std::isdigit(key) != 0 : true;
        if (allowed && pos < width) {
          if (inserting) {
            text.insert(static_cast<std::size_t>(pos), 1, c);
            // Cuts off what the insertion pushed out: with width 4, inserting A at the front of
            // 1234 gives A123.
            text.resize(static_cast<std::size_t>(width));
          } else {
            text[static_cast<std::size_t>(pos)] = c;
          }
          ++pos;
          redraw();
        }
      } else if (key == kKeyLeft) {
        if (pos > 0) --pos;
      } else if (key == kKeyRight) {
        if (pos < width - 1) ++pos;
      } else if (key == kKeyIns) {
        inserting = !inserting;
      } else if (key == kKeyDel || key == kKeyBackspace) {
        if (key == kKeyBackspace) {
          if (pos == 0) {
            // Clearing the key makes the loop read a new one; otherwise the same Backspace would
            // be handled forever.
            key = 0;
            continue;
          }
          --pos;
        }
        if (pos < width) {
          text.erase(static_cast<std::size_t>(pos), 1);
          text.resize(static_cast<std::size_t>(width), ' ');
          redraw();
        }
      } else if (endsEntry(key) || key == kKeyEsc) {
        return key;
      }
      // The key has been dealt with or ignored, so the next pass reads another one.
      key = 0;
    }
  }

  static bool endsEntry(int key) {
    switch (key) {
      case kKeyEnter:
      case kKeyUp:
      case kKeyDown:
      case kKeyTab:
      case kKeyPgUp:
      case kKeyPgDn:
      case kKeyCtrlEnter:
      case kKeyF8:
      case kKeyF4:
        return true;
      default:
        return false;
    }
  }

  // "Quit without saving"; true when the user answers Y. Otherwise editing goes
  // on in the same field, whose explanation comes back on the status line.
  bool confirmQuit() {
    if (m_screen.askYesNo(m_app, "Quit without saving",
                          " - Current values will be lost - Quit ? (Y/N) ")) {
      return true;
    }
    m_screen.showExplanation(m_app, explanationOf(m_s.current));
    return false;
  }

  EntryEnd runRegisterEntry(int index) {
    std::string& text = m_device.registerText[index];
    auto redraw = [&] { drawRegisterLine(index, kCurrentRowColour); };
    for (;;) {
      const int key =
          typeInto(text, 4, false, 0, Pane::Registers, index, kRegisterEntryColumn, redraw);
      if (key == kKeyEsc) {
        // The typed text lives directly in the device's register text, so Esc must restore it from
        // the word before the question is asked. If the user stays, typing starts again on the
        // stored value.
        text = ToHexText(m_device.words[index], 4);
        redraw();
        if (m_s.onlyField == nullptr && confirmQuit()) return {kKeyEsc};
        continue;
      }
      if (hexEntryCheck(index, key)) return {key};
    }
  }

  EntryEnd runFieldEntry(const Field& field) {
    // Alternates between the pop-up and typing until one of them ends the entry. Both put their
    // text in the field's state, where binaryEntryCheck reads it, and both return to the outer
    // loop when the user decides not to quit.
    FieldState& state = m_device.state(field);
    const int row = m_s.layout.fieldRow(field);
    auto redraw = [&] { drawFieldRowAs(field, kCurrentRowColour, kCurrentRowColour); };
    const bool quitAsks = m_s.onlyField == nullptr;
    for (;;) {
      // The pop-up first; a printable key hands over to typing.
      const PopupOutcome picked = runPopup(field);
      int first = 0;
      switch (picked.kind) {
        case PopupOutcome::Kind::Chosen: {
          const std::string_view code = field.choices[picked.index].code;
          // The code is padded to the field's width so that it meets the same check as typed text.
          // A code shorter than the field ends in blanks and cannot pass as a value.
          std::string text(code);
          text.resize(field.width, ' ');
          const std::string before = state.text;
          state.text = text;
          if (binaryEntryCheck(field)) return {kKeyEnter};
          state.text = before;  // a placeholder: refused, the list opens again
          redraw();
          continue;
        }
        case PopupOutcome::Kind::Leave:
          return {picked.key};
        case PopupOutcome::Kind::Escape:
          // A run on one field ends at once on Esc; only a full run asks first.
          if (!quitAsks || confirmQuit()) return {kKeyEsc};
          continue;
        case PopupOutcome::Kind::HotKey:
          // No new text has been entered, so this normally confirms the value already held before
          // the key is acted on.
          if (binaryEntryCheck(field)) return {picked.key};
          continue;
        case PopupOutcome::Kind::Typed:
          first = picked.key;
          break;
      }
      for (;;) {
        // The key that closed the pop-up is passed on as the first one typed, so it is not lost.
        // It is cleared afterwards, because a refused entry must not type it again.
        const int key = typeInto(state.text, field.width, true, first, Pane::Fields, row,
                                 FieldEntryColumn(field), redraw);
        first = 0;
        if (key == kKeyEsc) {
          state.text = ToBinaryText(state.editValue, field.width);
          redraw();
          if (!quitAsks || confirmQuit()) return {kKeyEsc};
          break;  // back to the pop-up
        }
        // On refusal the inner loop goes back to typing with the refused text still in place; the
        // pop-up does not open again.
        if (binaryEntryCheck(field)) return {key};
      }
    }
  }

  PopupOutcome runPopup(const Field& field) {
    const std::optional<PickList>& list = m_s.pickLists[field.id];
    if (!list) return {PopupOutcome::Kind::Typed, 0, kKeyNone};
    // The pop-up object lives only for this call, so it is gone before the caller checks the entry
    // and redraws rows.
    PickListPopup popup(m_app.screen, *list, kPopupStyle);
    for (;;) {
      const Key key = m_screen.readKey(m_app);
      // These keys are picked out before the pop-up is given them, so that they end the entry
      // whatever the list would do with them.
      switch (key) {
        case kKeyTab:
        case kKeyPgUp:
        case kKeyPgDn:
        case kKeyF4:
        case kKeyF8:
        case kKeyDone:
          return {PopupOutcome::Kind::HotKey, 0, key};
        default:
          break;
      }
      const std::optional<PickResult> result = popup.handleKey(key);
      if (!result) continue;
      switch (result->kind) {
        case PickResult::Kind::Chosen:
          return {PopupOutcome::Kind::Chosen, result->index, key};
        case PickResult::Kind::Leave:
          return {PopupOutcome::Kind::Leave, 0, key};
        case PickResult::Kind::Cancel:
          return {PopupOutcome::Kind::Escape, 0, key};
        case PickResult::Kind::Type:
          return {PopupOutcome::Kind::Typed, 0, key};
        case PickResult::Kind::Other:
          break;  // other keys are ignored
      }
    }
  }

  // ---- the editing run ----------------------------------------------------

  int run(int start) {
    // Each round edits one entry, asks nextEntry where its key leads, then leaves the old row and
    // enters the new one. Accessibility is refreshed first, because drawing and mayChange both
    // rely on it.
    refreshAccessibility();
    int entry = start;
    int endKey = kKeyCtrlEnter;
    enterEntry(entry);
    for (;;) {
      const EntryEnd end =
          isRegisterEntry(entry) ? runRegisterEntry(entry) : runFieldEntry(fieldOf(entry));
      const int next = nextEntry(entry, end.key);
      if (next == kEndRun) {
        // F8 is reported to the caller as Ctrl-Enter; the flag carries the difference to
        // RunRegisterEditor.
        endKey = end.key == kKeyF8 ? kKeyCtrlEnter : end.key;
        if (end.key == kKeyF8) m_s.applyAndRestart = true;
        break;
      }
      // Entering the same entry again puts the cursor back after QuickSearch.
      if (next != entry) leaveEntry(entry);
      entry = next;
      enterEntry(entry);
    }
    leaveEntry(entry);
    clearRegisterHighlight();
    m_s.current = -1;
    return endKey;
  }

  static constexpr int kEndRun = -1;

  // Turns the ending key into the next entry or kEndRun. Besides choosing, it may set pgUpToFirst,
  // run the search, or move the cursor to entry 0.
  int nextEntry(int entry, int key) {
    const bool onRegister = isRegisterEntry(entry);
    const int reg = registerOf(entry);
    // Read and cleared at once, so the flag holds for a single key and cannot keep a later Enter
    // on its row.
    const bool keepRow = m_s.keepRow;
    m_s.keepRow = false;
    switch (key) {
      case kKeyEsc:
        return kEndRun;
      case kKeyEnter:
        if (keepRow && onRegister) return entry;
        // Enter wraps from the last entry to 0, while Down there ends the run, as does Up on entry
        // 0.
        return entry + 1 == kEntryCount ? 0 : entry + 1;
      case kKeyDown:
        return entry + 1 == kEntryCount ? kEndRun : entry + 1;
      case kKeyUp:
        return entry == 0 ? kEndRun : entry - 1;
      case kKeyTab:
        // Tab switches between a register and its first field; from any other field it also goes
        // to the owning register.
        return onRegister ? entryOfFirstField(reg) : reg;
      case kKeyPgDn: {
        // Both page keys wrap around. With 31 registers, PgDn on 30 gives 31 % 31 = 0, and PgUp on
        // 0 gives 30 % 31 = 30; adding the count keeps the PgUp sum from going negative.
        const int following = (reg + 1) % kRegisterCount;
        return onRegister ? following : entryOfFirstField(following);
      }
      case kKeyPgUp: {
        const int previous = (reg + kRegisterCount - 1) % kRegisterCount;
        if (onRegister) return previous;
        // From a later field, PgUp first goes to the top of the same register, and only from there
        // to the previous one. The flag makes enterEntry scroll the header into view although the
        // register is unchanged.
        if (entry != entryOfFirstField(reg)) {
          m_s.pgUpToFirst = true;
          return entryOfFirstField(reg);
        }
        return entryOfFirstField(previous);
      }
      case kKeyCtrlEnter:
      case kKeyF8:
        // The cursor goes to CCAR's row before the run ends.
        if (entry != 0) {
          leaveEntry(entry);
          enterEntry(0);
        }
        m_s.current = 0;
        return kEndRun;
      case kKeyF4: {
        const SearchPlace here =
            onRegister ? SearchPlace::ofRegister(entry) : SearchPlace::ofField(fieldOf(entry));
        const std::optional<SearchPlace> target = RunQuickSearch(m_app, here);
        if (!target) return entry;
        // A place without a field record is a register, whose index serves as the entry.
        const Field* field = target->fieldRecord();
        return field != nullptr ? entryOf(*field) : target->registerIndex;
      }
      default:
        return entry;
    }
  }

  // A run on one field: the cursor cannot leave it.
  int runOnField(const Field& field) {
    // Keys other than Esc, Enter and Ctrl-Enter simply enter the same field again. Enter is
    // reported as Ctrl-Enter, so the caller sees just two results: accepted or Esc.
    refreshAccessibility();
    const int entry = entryOf(field);
    enterEntry(entry);
    int endKey = kKeyEsc;
    for (;;) {
      const EntryEnd end = runFieldEntry(field);
      if (end.key == kKeyEsc) break;
      if (end.key == kKeyEnter || end.key == kKeyCtrlEnter) {
        endKey = kKeyCtrlEnter;
        break;
      }
      enterEntry(entry);
    }
    leaveEntry(entry);
    clearRegisterHighlight();
    m_s.current = -1;
    return endKey;
  }

 private:
  Attr rowColour(const Field& field) const {
    return m_s.current == entryOf(field) ? kCurrentRowColour : kNormalColour;
  }
  void recordLive(const Field& field, std::uint16_t value) {
    if (m_s.liveRecording) m_screen.appendCommand(m_app, field, value);
  }

  App& m_app;
  // Must stay declared before m_screen, which is initialised from it.
  State& m_s;
  Device& m_device;
  EditorScreen& m_screen;
};

}  // namespace

// May be called again: an existing state object is kept and its pick lists are rebuilt.
void BuildRegisterEditor(App& app, const RegisterValues& values) {
  if (!app.registerEditor) app.registerEditor = std::make_unique<RegisterEditor>();
  RegisterEditor::State& s = app.registerEditor->state();
  EditorScreen& screen = s.screen;
  Device& device = app.device;
  Editor editor(app);

  screen.open(app);
  screen.registerKeySets(app);
  screen.showNotice();
  // The register texts must be filled before the rows below are drawn from them. The inner block
  // ends its batch before the notice is removed.
  device.FillValueStore(values);
  {
    EditorScreen::Batch batch(screen);
    for (int r = 0; r < kRegisterCount; ++r) editor.drawRegisterLine(r, kNormalColour);
    screen.scrollTo(Pane::Registers, 0);
  }
  screen.removeNotice();
  EditorScreen::Batch batch(screen);
  // Exactly one element is added per field, also when no list can be made, so that positions keep
  // matching field ids.
  s.pickLists.clear();
  for (const Field& field : AllFields()) {
    std::vector<PickItem> items;
    for (const NamedValue& value : field.choices)
      items.push_back({std::string(value.name), std::string(value.code)});
    // A list that cannot be made leaves the field without a pop-up.
    s.pickLists.push_back(PickList::fromHeader(FieldPickHeader(field), std::move(items)));
  }
  for (const Register& reg : Registers()) {
    screen.writeRow(Pane::Fields, s.layout.headerRow(reg.index), RegisterHeaderText(reg),
                    kHeaderColour);
  }
  device.ResetDeviceState();
  // Field rows are drawn through their first evaluation, not directly, so each one appears in the
  // form that fits its state.
  for (const Field& field : AllFields()) editor.updateAccessibility(field, kNormalColour);
  screen.scrollTo(Pane::Fields, 0);
}

void LoadRegisterValues(App& app, const RegisterValues& values) {
  Editor(app).loadRegisterValues(values);
}

// Without a start field the run begins at the first field of register 0, not on a register row.
int RunRegisterEditor(App& app, const Field* start) {
  RegisterEditor::State& s = app.registerEditor->state();
  const Field& first = start != nullptr ? *start : RegisterAt(0).fields.front();
  s.applyAndRestart = false;
  s.onlyField = nullptr;
  s.screen.pushKeySet(app, EditorKeySet::RegisterEditor);
  const int key = Editor(app).run(entryOf(first));
  s.screen.popKeySet(app);
  // Queued after the editor's key set has been popped, so the key is left for whatever reads keys
  // after this run.
  if (s.applyAndRestart) s.screen.queueKey(app, kKeyF5);
  return key;
}

int RunRegisterEditorOnField(App& app, const Field& field) {
  RegisterEditor::State& s = app.registerEditor->state();
  // Set only for the length of this run; while it is set, Esc ends the entry without the quit
  // question.
  s.onlyField = &field;
  s.screen.pushKeySet(app, EditorKeySet::FieldEdit);
  const int key = Editor(app).runOnField(field);
  s.screen.popKeySet(app);
  s.onlyField = nullptr;
  return key;
}

bool ChangeField(App& app, const Field& field, std::uint16_t value) {
  return Editor(app).changeField(field, value);
}
bool ChangeRegister(App& app, int registerIndex, std::uint16_t value) {
  return Editor(app).changeRegister(registerIndex, value);
}
void RedrawFieldRow(App& app, const Field& field) {
  Editor(app).redrawFieldRow(field);
}
void ClearRegisterHighlight(App& app) {
  Editor(app).clearRegisterHighlight();
}
void RefreshAccessibility(App& app) {
  Editor(app).refreshAccessibility();
}

// The setting stays in the editor's state across runs until it is changed here. changeField and
// changeRegister both obey it, so it also covers changes made from outside a run.
void SetLiveRecording(App& app, bool on) {
  app.registerEditor->state().liveRecording = on;
}
bool LiveRecording(const App& app) {
  return app.registerEditor->state().liveRecording;
}

void EditorBeep(App& app, int count) {
  for (int i = 0; i < count; ++i) app.screen.beep();
}

}  // namespace rvx
