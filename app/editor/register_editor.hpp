// The Register editor: the Registers window (one row per register, its value in
// hexadecimal) and the Register Detail window (every field with its bits, binary
// value and value name), run as one data-entry form over the live register words.
//
// The windows stay on the screen from start-up to the end; an editing run exists
// only while RunRegisterEditor or RunRegisterEditorOnField runs. Outside a run the
// other editors change the values through LoadRegisterValues, ChangeField and
// RefreshAccessibility, which keep both windows in step with the device.
#pragma once

#include <cstdint>
#include <memory>

#include "device/model.hpp"
#include "editor/register_values.hpp"
#include "app/editor/register_summary.hpp"

namespace rvx {

struct App;

// The editor's windows, entry fields and cursor state. Owned by App.
class RegisterEditor {
 public:
  RegisterEditor();
  ~RegisterEditor();
  RegisterEditor(const RegisterEditor&) = delete;
  RegisterEditor& operator=(const RegisterEditor&) = delete;

  struct State;
  State& state() { return *m_state; }

 private:
  std::unique_ptr<State> m_state;
};

// Opens the Registers and Register Detail windows at start-up, with "Initializing
// data" shown while the rows are built, and loads `values` (the reset values).
void BuildRegisterEditor(App& app, const RegisterValues& values);

// Makes `values` the live values and redraws whatever changed; records nothing.
void LoadRegisterValues(App& app, const RegisterValues& values);

// Runs the editor from `start` (null: CCAR's first field) until the user ends it.
// Returns the key that ended it: the done key (Ctrl-Enter, also after F8, which
// queues F5 as well), the abort key (Esc, confirmed), or Up / Down when the cursor
// left the first or last entry, which callers treat like the done key.
int RunRegisterEditor(App& app, const Field* start);

// Runs the editor on one field only (a Function editor question): the done key
// after Enter or Ctrl-Enter, the abort key after Esc.
int RunRegisterEditorOnField(App& app, const Field& field);

// For a run that a signal cut short: the entry being typed is applied as
// Ctrl-Enter would apply it (a text its check refuses is dropped), so that the
// live values hold everything the run would have accepted, and the run's state
// is cleared. Returns false, doing nothing, when no run was in progress.
bool AcceptInterruptedRun(App& app);

// Sets a field as a typed entry does. Returns true if its value changed.
bool ChangeField(App& app, const Field& field, std::uint16_t value);
// Sets a register as a typed entry does (RO and inaccessible bits keep their
// values). Returns true if any field changed.
bool ChangeRegister(App& app, int registerIndex, std::uint16_t value);

// Re-evaluates every field's accessibility and redraws the rows that changed.
void RefreshAccessibility(App& app);
// Redraws what a change on the device model touched.
void ShowRegisterChanges(App& app, const ChangeSet& changes);
// Brings the field's row into view highlighted (with its register's row), or
// draws both back in their normal colours.
void HighlightFieldRow(App& app, const Field& field, bool on);

// While on, every field the editor changes is appended to the code sequence at
// once (live recording), and Esc does nothing.
void SetLiveRecording(App& app, bool on);
bool LiveRecording(const App& app);

// Beeps `count` times.
void EditorBeep(App& app, int count);

}  // namespace rvx
