// The Register editor: the Registers window (one row per register, its value in
// hexadecimal) and the Register Detail window (every field with its bits, binary
// value and value name), run as one data-entry form over the live register words.
//
// The windows stay on the screen from start-up to the end; an editing run exists
// only while run() or runOnField() runs. Outside a run the other editors change
// the values through loadValues, setFieldValue and redrawAccessibility, which keep
// both windows in step with the device.
//
// An entry is first validated (the form's entry check only says yes or no) and,
// once valid, committed in one step when the form hands the ending key to the
// editor; the key table then says where the cursor goes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/editor/editor_screen.hpp"
#include "app/shell/key_sets.hpp"
#include "device/model.hpp"
#include "editor/register_values.hpp"
#include "screen/form.hpp"
#include "screen/picklist.hpp"

namespace rvx {

struct App;

class RegisterEditor {
 public:
  explicit RegisterEditor(App& app);
  ~RegisterEditor();
  RegisterEditor(const RegisterEditor&) = delete;
  RegisterEditor& operator=(const RegisterEditor&) = delete;

  // Opens the windows at start-up, with "Initializing data" shown while the
  // rows are built, and loads `values` (the reset values).
  void build(const RegisterValues& values);

  // Runs the editor from `start` (null: CCAR's first field) until the user ends
  // it. Returns the key that ended it: the done key (Ctrl-Enter, also after F8,
  // which queues F5 as well), the abort key (Esc, confirmed), or Up / Down when
  // the cursor left the first or last entry, which callers treat like the done key.
  int run(const Field* start);
  // Runs the editor on one field only (a Function editor question): the done
  // key after Enter or Ctrl-Enter, the abort key after Esc.
  int runOnField(const Field& field);
  // For a run that a signal cut short: the entry being typed is applied as
  // Ctrl-Enter would apply it (a text that is not valid is dropped), and the
  // run's state is cleared. Returns false, doing nothing, when no run was in
  // progress.
  bool acceptInterruptedRun();

  // Changes of the device model, shown: each draws what it changed.
  // Makes `values` the live values; records nothing.
  void loadValues(const RegisterValues& values);
  // Sets a field as a typed entry does. Returns true if its value changed.
  bool setFieldValue(const Field& field, std::uint16_t value);
  // Sets a register as a typed entry does (RO and inaccessible bits keep their
  // values). Returns true if any field changed.
  bool setRegisterValue(int registerIndex, std::uint16_t value);
  // Re-evaluates every field's accessibility and redraws the rows that changed.
  void redrawAccessibility();
  // Redraws what a change on the device model touched.
  void showChanges(const ChangeSet& changes);
  // Brings the field's row into view highlighted (with its register's row), or
  // draws both back in their normal colours.
  void highlightFieldRow(const Field& field, bool on);

  // While on, every field the editor changes is appended to the code sequence
  // at once (live recording), and Esc does nothing.
  void setLiveRecording(bool on) { m_liveRecording = on; }
  bool liveRecording() const { return m_liveRecording; }

  // Where the cursor goes after an accepted entry of `entry` ended by `key`;
  // `registerChanged`: the entry changed a register's value.
  using Move = NextStep (RegisterEditor::*)(int entry, Key key, bool registerChanged);
  using Keys = KeyCommand<RegisterEditor, Move>;
  // The keys of an editing run (REGISTER_EDITOR_KEYS and the form's keys).
  static std::span<const Keys> keyTable();
  // The keys of a run on one field (FIELD_EDIT_KEYS).
  static std::span<const Keys> fieldQuestionKeys();

 private:
  enum class Highlight { None, Current, Owner };

  // drawing
  void drawFieldLine(const Field& field, Attr colour);
  void drawInaccessibleFieldLine(const Field& field, Attr colour);
  void drawRegisterLine(int index, Attr colour);
  void drawFieldRowAs(const Field& field, Attr accessibleColour, Attr inaccessibleColour);
  void redrawFieldRow(const Field& field);
  void drawChanges(const ChangeSet& changes, const Field* focus, Attr registerColour);
  void recordLive(const ChangeSet& changes);
  Attr highlightColour() const;

  // entries
  bool mayChange(const Field& field) const;
  int accessCodeOf(const Field& field) const;
  bool validRegisterText(int index) const;
  bool validFieldText(const Field& field) const;
  bool valid(int entry) const;
  // Applies a valid entry; true when it changed a register's value.
  bool commit(int entry);

  // cursor and colours
  void highlightRegister(int index, Highlight kind);
  void clearRegisterHighlight();
  void enterEntry(int entry);
  void scrollToRegisterOf(const Field& field);
  void showFieldHighlighted(const Field& field);
  void leaveEntry(int entry);

  // the editing run
  bool confirmQuit();
  bool endOfForm(Key key);
  NextStep afterEntry(int entry, Key key);
  int runForm(int start, const Field* onlyField);
  void buildForm();

  // the key table's moves
  NextStep nextEntry(int entry, Key key, bool registerChanged);
  NextStep previousEntry(int entry, Key key, bool registerChanged);
  NextStep acceptAndMove(int entry, Key key, bool registerChanged);
  NextStep otherWindow(int entry, Key key, bool registerChanged);
  NextStep nextRegister(int entry, Key key, bool registerChanged);
  NextStep previousRegister(int entry, Key key, bool registerChanged);
  NextStep endRun(int entry, Key key, bool registerChanged);
  NextStep applyAndRestart(int entry, Key key, bool registerChanged);
  NextStep quickSearch(int entry, Key key, bool registerChanged);
  NextStep endQuestion(int entry, Key key, bool registerChanged);

  App& m_app;
  Device& m_device;
  EditorScreen m_screen;
  DetailLayout m_layout;
  std::vector<const Field*> m_fieldAtRow;  // per Register Detail row, else null
  std::vector<std::int8_t> m_headerAtRow;  // the register whose header the row is, else -1
  std::vector<PickList> m_pickLists;       // per field id
  // One form over both windows: the register rows, then the field rows. Its
  // fields edit the device's display texts in place. Made at the first run.
  std::unique_ptr<Form> m_form;

  int m_highlighted = -1;  // register whose row is highlighted, or -1
  Highlight m_highlight = Highlight::None;

  // The run in progress.
  int m_current = -1;                  // entry under the cursor, else -1
  const Field* m_onlyField = nullptr;  // a run on one field
  std::span<const Keys> m_keys;        // the run's key table
  bool m_liveRecording = false;        // each change is appended at once
};

// Opens the editor at start-up (RegisterEditor::build) on `values`.
void BuildRegisterEditor(App& app, const RegisterValues& values);
// RegisterEditor::run and runOnField of the application's editor.
int RunRegisterEditor(App& app, const Field* start);
int RunRegisterEditorOnField(App& app, const Field& field);

// Beeps `count` times.
void EditorBeep(App& app, int count);

// The abort key in the key sets of the windows that edit values: consumed
// while each change is recorded at once (there is nothing to abandon), passed
// on otherwise.
std::optional<Key> AbortUnlessLiveRecording(const RegisterEditor& editor, Key key);

}  // namespace rvx
