// Data-entry forms: entry fields at window positions, each editing a text
// buffer that the program owns, run together as one form.
//
// Running a form (Form::run): the cursor enters a field (its entry action
// runs, its explanation goes to the message line, it is drawn in the
// window's "field being edited" colour and, when it has a pick list, the
// pop-up opens first, on the name whose code is the text, or on none when no
// code is; Enter there then keeps the text as it is and accepts it like
// Enter in the text); keys edit the text until a key ends the entry. Except
// for the abort key, ending an entry runs the field's entry check, which may
// refuse: the cursor then stays in the field with the text as typed. An
// accepted entry runs the leave action, and the form moves on: to a step set
// by the program (setPendingStep, e.g. from a hot-key action), else to what
// the post-field hook says, else by the key (next / previous field, or the
// end of the form). Before the form ends, the end-of-form hook may keep it
// going. run() returns the key that ended the form.
//
// Default keys (rebind with bindKey):
//   Enter, Tab          accept and go to the next field (wrapping)
//   Down / Up           accept and go to the next / previous field; at the
//                       last / first field the form ends with that key
//                       (FormOptions::arrowsEndAtEdges)
//   Ctrl-Enter (done)   accept and end the form
//   Esc (abort)         end the form without the check
//   printable keys      typed over the text (or inserted after Ins) when the
//                       entry pattern allows them; refused silently otherwise
//
// Text entry is the same in every form. The cursor always stands on a
// character of the text, never after it:
//   Left / Right        one character, stopping at the first / last one
//   Home                the first character
//   End                 after the last non-blank character; on a full text
//                       the cursor stays on the last one and the text is full
//   typed character     replaces the one under the cursor, which moves on;
//                       typing the last character leaves the cursor on it and
//                       the text full: a further character is refused (the
//                       17th of a 16-character text) until the cursor moves
//   Ins                 switches insert mode (off whenever a field is
//                       entered): a typed character goes in at the cursor
//                       and the rest moves right; a character that would push
//                       a non-blank character off the end is refused
//   Del                 removes the character under the cursor; the rest
//                       moves left, a blank comes in at the end
//   Backspace           removes the character before the cursor (nothing at
//                       the first; the last one of a full text)
//   Ctrl-U              removes the text before the cursor (all of a full
//                       text); the rest moves to the start, and so does the
//                       cursor
//   Ctrl-K              blanks the text from the cursor to the end (nothing
//                       of a full text)
// A field with clearOnType blanks its text when the first key of the entry
// is a typed character (QuickSearch's line: a new search replaces the last).
//
// An editor adds its own moves through the hooks, not through a loop of its
// own: bind its keys to Accept (Tab, PgDn ...), and let the post-field hook
// say where each ends up (NextStep: a field, stay, or end the form); the
// entry check may refuse; the end-of-form hook may keep the form going (a
// "Quit ?" question).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/keys.hpp"
#include "screen/picklist.hpp"
#include "screen/window.hpp"

namespace rvx {

class Screen;
class Form;
class EntryField;

// Entry pattern characters, one per text position (a shorter pattern repeats
// its last character; an empty one allows anything).
inline constexpr char kPatternAny = 'x';       // any character as typed
inline constexpr char kPatternAnyUpper = 'X';  // any character, letters made upper case
inline constexpr char kPatternDigit = '9';     // 0-9
inline constexpr char kPatternHex = 'H';       // 0-9 A-F, letters made upper case
inline constexpr char kPatternBinary = 'B';    // 0 or 1

// The character a key types at a position with this pattern character, or
// nothing when the pattern refuses it.
std::optional<char> applyPattern(char pattern, Key key);

enum class FormCommand {
  Default,  // (from a key hook) use the key's binding
  Ignore,   // the key does nothing
  Next,
  Previous,
  Accept,  // as Enter
  Done,
  Abort,
  CursorLeft,
  CursorRight,
  CursorHome,
  CursorEnd,
  ToggleInsert,
  DeleteChar,
  Backspace,
  ClearToStart,  // the text before the cursor goes; the rest moves to the start
  ClearToEnd,    // blanks from the cursor to the end
};

// Where the form goes after an accepted entry.
struct NextStep {
  enum class Kind { Default, Stay, Goto, End };
  Kind kind = Kind::Default;
  EntryField* field = nullptr;  // Goto
  Key key = kKeyNone;           // End: the key the form ends with
  static NextStep byKey() { return {}; }
  static NextStep stay() { return {Kind::Stay, nullptr, kKeyNone}; }
  static NextStep goTo(EntryField& field) { return {Kind::Goto, &field, kKeyNone}; }
  static NextStep end(Key key) { return {Kind::End, nullptr, key}; }
};

// Returns true to accept the entry; endKey is the key that ended it.
using EntryCheck = std::function<bool(EntryField& field, Key endKey)>;
using FieldAction = std::function<void(EntryField& field)>;
using PostFieldHook = std::function<NextStep(Form& form, EntryField& left, Key endKey)>;
// Returns false to keep the form going in the current field.
using EndOfFormHook = std::function<bool(Form& form, Key endKey)>;

struct FieldSpec {
  Window* window = nullptr;
  int row = 0;  // content coordinates in the window
  int col = 0;
  std::string* text = nullptr;  // edited in place; its length is the field's width
  std::string pattern;
  std::string explanation;             // shown on the message line while the field is current
  int accessCode = 0;                  // two digits, tested against the screen's access level
  const PickList* pickList = nullptr;  // opens when the cursor enters the field
  EntryCheck check;                    // none: every entry is accepted
  FieldAction onEnter;
  FieldAction onLeave;
  bool clearOnType = false;          // the first typed character blanks the text first
  std::optional<std::uint8_t> attr;  // colour while not edited; default: window's field colour
};

class EntryField {
 public:
  EntryField(Form& form, FieldSpec spec);

  Window& window() const { return *m_spec.window; }
  int row() const { return m_spec.row; }
  int col() const { return m_spec.col; }
  int width() const { return static_cast<int>(m_spec.text->size()); }
  std::string& text() const { return *m_spec.text; }
  const std::string& pattern() const { return m_spec.pattern; }
  const std::string& explanation() const { return m_spec.explanation; }
  int accessCode() const { return m_spec.accessCode; }
  void setAccessCode(int code) { m_spec.accessCode = code; }
  // By the access level: tens digit against tens digit, units against units.
  bool mayChange() const;
  bool mayVisit() const;
  const PickList* pickList() const { return m_spec.pickList; }
  void setOnEnter(FieldAction action) { m_spec.onEnter = std::move(action); }
  void setOnLeave(FieldAction action) { m_spec.onLeave = std::move(action); }
  std::optional<std::uint8_t> attr() const { return m_spec.attr; }
  // The colour it is drawn in while not edited.
  std::uint8_t normalAttr() const;

  // Draws the text in its normal colour, or in a given one.
  void draw() const;
  void draw(std::uint8_t attr) const;
  // Replaces the text (padded with blanks or cut to the width) and draws it.
  void setText(std::string_view text);

  Form& form() const { return m_form; }
  // Where the cursor stands inside the text while the field is edited.

 private:
  friend class Form;
  Form& m_form;
  FieldSpec m_spec;
  int m_pos = 0;
};

struct FormOptions {
  bool arrowsEndAtEdges = true;
  bool wrap = true;  // Enter on the last field goes to the first
  PickListStyle pickListStyle;
};

class Form {
 public:
  explicit Form(Screen& screen, FormOptions options = {});
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Screen& screen() { return m_screen; }
  const FormOptions& options() const { return m_options; }
  FormOptions& options() { return m_options; }

  // Fields are in form order; the references stay valid for the form's life.
  EntryField& add(FieldSpec spec);
  std::size_t size() const { return m_fields.size(); }
  EntryField& field(std::size_t index) { return *m_fields.at(index); }
  std::optional<std::size_t> indexOf(const EntryField& field) const;
  // The next / previous field that may be visited, without wrapping.
  EntryField* nextField(const EntryField& from);
  EntryField* previousField(const EntryField& from);
  EntryField* firstField();
  EntryField* lastField();

  void bindKey(Key key, FormCommand command) { m_bindings[key] = command; }
  FormCommand binding(Key key) const;
  void setPostFieldHook(PostFieldHook hook) { m_postField = std::move(hook); }
  void setEndOfFormHook(EndOfFormHook hook) { m_endOfForm = std::move(hook); }

  // Runs the form from `start` (the first field when null) until it ends;
  // returns the key that ended it.
  Key run(EntryField* start = nullptr);
  // While running: the field being edited (null otherwise).
  EntryField* current() const { return m_current; }
  // Where to go once the current entry has been accepted (cleared when the
  // entry is refused).
  void setPendingStep(NextStep step) { m_pending = step; }

 private:
  struct EntryOutcome {
    FormCommand command;
    Key key;
  };
  void enter(EntryField& field);
  void leave(EntryField& field);
  EntryOutcome edit(EntryField& field);
  // Applies an editing command or a typed key (FormCommand::Default).
  void applyEdit(EntryField& field, FormCommand command, Key key, bool& firstKey);
  void placeCursor(EntryField& field);

  Screen& m_screen;
  FormOptions m_options;
  std::vector<std::unique_ptr<EntryField>> m_fields;
  std::map<Key, FormCommand> m_bindings;
  PostFieldHook m_postField;
  EndOfFormHook m_endOfForm;
  EntryField* m_current = nullptr;
  std::optional<NextStep> m_pending;
  bool m_insert = false;
};

}  // namespace rvx
