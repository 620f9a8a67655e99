#include "app/editor/register_editor.hpp"

#include <cctype>
#include <memory>

#include "editor/display_lines.hpp"
#include "editor/pick_one.hpp"
#include "editor/register_values.hpp"
#include "app/editor/editor_screen.hpp"
#include "app/editor/quick_search.hpp"
#include "screen/form.hpp"
#include "screen/picklist.hpp"
#include "screen/screen.hpp"
#include "app/shell/app.hpp"
#include "app/shell/windows.hpp"

namespace rvx {
namespace {

// Entry fields in form order: the 31 register rows, then every field row from
// CCAR's first field to BCR's last.
constexpr int kFirstFieldEntry = kRegisterCount;
constexpr int kEntryCount = kRegisterCount + kFieldCount;

bool isRegisterEntry(int entry) {
  return entry < kFirstFieldEntry;
}
const Field& fieldOf(int entry) {
  return AllFields()[static_cast<std::size_t>(entry - kFirstFieldEntry)];
}
int entryOf(const Field& field) {
  return kFirstFieldEntry + field.id;
}
int entryOfFirstField(int registerIndex) {
  return entryOf(RegisterAt(registerIndex).fields.front());
}
int registerOf(int entry) {
  return isRegisterEntry(entry) ? entry : fieldOf(entry).registerIndex;
}

}  // namespace

// Everything the editor keeps between and during editing runs.
struct RegisterEditor::State {
  DetailLayout layout;
  EditorScreen screen;
  std::vector<PickList> pickLists;  // per field id
  // One form over both windows: the register rows, then the field rows. Its
  // fields edit the device's display texts in place.
  std::unique_ptr<Form> form;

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

  // ---- changes ------------------------------------------------------------

  // Draws what a change touched, leaving W_Fields where it was. `focus` is the
  // field whose entry made the change (drawn as the current row); a register
  // row takes its highlight colour when highlighted, else `registerColour`.
  void drawChanges(const ChangeSet& changes, const Field* focus, Attr registerColour) {
    if (changes.empty()) return;
    EditorScreen::KeepPosition keep(m_screen, Pane::Fields);
    for (int r = 0; r < kRegisterCount; ++r) {
      if (!changes.registers.test(static_cast<std::size_t>(r))) continue;
      drawRegisterLine(r, r == m_s.highlighted ? highlightColour() : registerColour);
    }
    for (const Field& field : AllFields()) {
      if (!changes.fields.test(field.id)) continue;
      if (m_s.form)
        m_s.form->field(static_cast<std::size_t>(entryOf(field)))
            .setAccessCode(accessCodeOf(field));
      const bool current = &field == focus || m_s.current == entryOf(field);
      drawFieldRowAs(field, current ? kCurrentRowColour : kNormalColour, kNotAccessibleColour);
    }
  }

  // In live recording every field a change set gives a value is appended at once.
  void recordLive(const ChangeSet& changes) {
    if (!m_s.liveRecording || changes.assigned.none()) return;
    for (const Field& field : AllFields()) {
      if (changes.assigned.test(field.id))
        m_screen.appendCommand(m_app, field, m_device.state(field).editValue);
    }
  }

  bool changeField(const Field& field, std::uint16_t value) {
    const ChangeSet changes = ChangeField(m_device, field, value);
    recordLive(changes);
    drawChanges(changes, &field, kOwnerColour);
    return changes.assigned.any();
  }

  bool changeRegister(int index, std::uint16_t value) {
    const ChangeSet changes = ChangeRegister(m_device, index, value);
    recordLive(changes);
    drawChanges(changes, nullptr, kNormalColour);
    return changes.assigned.any();
  }

  void loadRegisterValues(const RegisterValues& values) {
    drawChanges(LoadRegisterValues(m_device, values), nullptr, kNormalColour);
  }

  void refreshAccessibility() {
    drawChanges(RefreshAccessibility(m_device), nullptr, kNormalColour);
  }

  // A field may be changed (access code 43) unless it is read-only, has no
  // access type, or does not apply.
  bool mayChange(const Field& field) const {
    if (field.access == Access::RO || field.access == Access::None) return false;
    return m_device.state(field).accessState != AccessState::NotAccessible;
  }

  // ---- entry checks -------------------------------------------------------

  // Returns false when the entry is refused (the cursor stays in the field).
  bool hexEntryCheck(int index, int key) {
    const std::string& text = m_device.registerText[index];
    for (char c : text) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    const std::uint16_t number = FromHexText(text).value_or(0);
    const bool differed = number != m_device.words[index];
    changeRegister(index, number);
    if (differed && key == kKeyEnter) m_s.keepRow = true;
    return true;
  }

  bool binaryEntryCheck(const Field& field) {
    FieldState& state = m_device.state(field);
    const std::string_view text = std::string_view(state.text).substr(0, field.width);
    std::string_view trimmed = text.substr(0, text.find_last_not_of(' ') + 1);
    bool valid = !IsPlaceholderCode(field, trimmed) && !text.empty();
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

  void enterEntry(int entry) {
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
    showFieldHighlighted(field);
    m_screen.showExplanation(m_app, explanationOf(entry));
    m_screen.placeCursor(Pane::Fields, m_s.layout.fieldRow(field), FieldEntryColumn(field));
  }

  // The field's row in view (its register header too when it fits) and drawn
  // as the current row, its register's row highlighted as its owner.
  void showFieldHighlighted(const Field& field) {
    const int header = m_s.layout.headerRow(field.registerIndex);
    const int row = m_s.layout.fieldRow(field);
    if (m_s.highlighted != field.registerIndex || m_s.pgUpToFirst) {
      const int visible = m_screen.visibleRows(Pane::Fields);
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
  }

  static std::string_view explanationOf(int entry) {
    return isRegisterEntry(entry) ? RegisterAt(entry).explanation : fieldOf(entry).explanation;
  }

  void leaveEntry(int entry) {
    if (!isRegisterEntry(entry)) redrawFieldRow(fieldOf(entry));
  }

  // ---- the editing run ----------------------------------------------------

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

  // Esc ends an entry without its check: the typed text gives way to the value
  // again, and a whole run asks before it is abandoned. Every other ending key
  // ends the form at once.
  bool endOfForm(Key key) {
    if (key != kKeyEsc) return true;
    const int entry = m_s.current;
    if (isRegisterEntry(entry)) {
      m_device.registerText[entry] = ToHexText(m_device.words[entry], 4);
      drawRegisterLine(entry, kCurrentRowColour);
    } else {
      const Field& field = fieldOf(entry);
      m_device.state(field).text = ToBinaryText(m_device.state(field).editValue, field.width);
      drawFieldRowAs(field, kCurrentRowColour, kCurrentRowColour);
    }
    return m_s.onlyField != nullptr || confirmQuit();
  }

  // Where the cursor goes after an accepted entry of `entry` ended by `key`.
  NextStep nextStep(Form& form, int entry, Key key) {
    const bool keepRow = m_s.keepRow;
    m_s.keepRow = false;
    if (m_s.onlyField != nullptr) {
      // A run on one field: Enter and Ctrl-Enter end it; the cursor cannot leave.
      if (key == kKeyEnter || key == kKeyDone) return NextStep::end(kKeyDone);
      return NextStep::stay();
    }
    const bool onRegister = isRegisterEntry(entry);
    const int reg = registerOf(entry);
    auto to = [&form](int target) {
      return NextStep::goTo(form.field(static_cast<std::size_t>(target)));
    };
    switch (key) {
      case kKeyEnter:
        if (keepRow && onRegister) return NextStep::stay();
        return to(entry + 1 == kEntryCount ? 0 : entry + 1);
      case kKeyDown:
        return entry + 1 == kEntryCount ? NextStep::end(key) : to(entry + 1);
      case kKeyUp:
        return entry == 0 ? NextStep::end(key) : to(entry - 1);
      case kKeyTab:
        return to(onRegister ? entryOfFirstField(reg) : reg);
      case kKeyPgDn: {
        const int following = (reg + 1) % kRegisterCount;
        return to(onRegister ? following : entryOfFirstField(following));
      }
      case kKeyPgUp: {
        const int previous = (reg + kRegisterCount - 1) % kRegisterCount;
        if (onRegister) return to(previous);
        if (entry != entryOfFirstField(reg)) {
          m_s.pgUpToFirst = true;
          return to(entryOfFirstField(reg));
        }
        return to(entryOfFirstField(previous));
      }
      case kKeyDone:
      case kKeyF8:
        // The cursor goes to CCAR's row before the run ends.
        if (key == kKeyF8) m_s.applyAndRestart = true;
        if (entry != 0) {
          leaveEntry(entry);
          enterEntry(0);
        }
        return NextStep::end(kKeyDone);
      case kKeyF4: {
        const SearchPlace here =
            onRegister ? SearchPlace::ofRegister(entry) : SearchPlace::ofField(fieldOf(entry));
        const std::optional<SearchPlace> target = RunQuickSearch(m_app, here);
        if (!target) return NextStep::stay();
        const Field* field = target->fieldRecord();
        return to(field != nullptr ? entryOf(*field) : target->registerIndex);
      }
      default:
        return NextStep::stay();
    }
  }

  // Runs the form from `start` until the user ends it.
  int run(int start, const Field* onlyField) {
    m_s.onlyField = onlyField;
    m_s.keepRow = false;
    m_s.pgUpToFirst = false;
    refreshAccessibility();
    Form& form = *m_s.form;
    App& app = m_app;
    form.setPostFieldHook([&app](Form& f, EntryField& left, Key key) {
      return Editor(app).nextStep(f, static_cast<int>(f.indexOf(left).value_or(0)), key);
    });
    form.setEndOfFormHook([&app](Form&, Key key) { return Editor(app).endOfForm(key); });
    const Key key = form.run(&form.field(static_cast<std::size_t>(start)));
    clearRegisterHighlight();
    m_s.current = -1;
    m_s.onlyField = nullptr;
    return key;
  }

  // ---- building the form --------------------------------------------------

  // One entry field per register row, then one per field row, in form order.
  void buildForm() {
    FormOptions options;
    options.pickListStyle = kPopupStyle;
    m_s.form = std::make_unique<Form>(m_app.screen, options);
    Form& form = *m_s.form;
    // Tab, PgUp, PgDn, F4 and F8 end an entry exactly as Enter does; where the
    // cursor goes then is the post-field step's choice.
    for (Key key : {kKeyTab, kKeyPgUp, kKeyPgDn, kKeyF4, kKeyF8})
      form.bindKey(key, FormCommand::Accept);
    App& app = m_app;
    for (int r = 0; r < kRegisterCount; ++r) {
      FieldSpec spec;
      spec.window = &m_screen.window(Pane::Registers);
      spec.row = r;
      spec.col = kRegisterEntryColumn;
      spec.text = &m_device.registerText[r];
      spec.pattern = std::string(1, kPatternAnyUpper);
      spec.accessCode = 0;
      spec.check = [&app, r](EntryField&, Key key) { return Editor(app).hexEntryCheck(r, key); };
      spec.onEnter = [&app, r](EntryField&) { Editor(app).enterEntry(r); };
      form.add(std::move(spec));
    }
    for (const Field& field : AllFields()) {
      FieldSpec spec;
      spec.window = &m_screen.window(Pane::Fields);
      spec.row = m_s.layout.fieldRow(field);
      spec.col = FieldEntryColumn(field);
      spec.text = &m_device.state(field).text;
      spec.pattern = std::string(1, kPatternDigit);
      spec.accessCode = accessCodeOf(field);
      spec.pickList = &m_s.pickLists[field.id];
      const Field* f = &field;
      spec.check = [&app, f](EntryField&, Key) { return Editor(app).binaryEntryCheck(*f); };
      spec.onEnter = [&app, f](EntryField&) { Editor(app).enterEntry(entryOf(*f)); };
      spec.onLeave = [&app, f](EntryField&) { Editor(app).redrawFieldRow(*f); };
      form.add(std::move(spec));
    }
  }

  // The entry field's access code: changed and visited (43), visited only
  // (83: read-only or not applying), or neither (99: no access type).
  int accessCodeOf(const Field& field) const {
    if (field.access == Access::None) return 99;
    if (field.access == Access::RO) return 83;
    return m_device.state(field).accessState == AccessState::NotAccessible ? 83 : 43;
  }

 private:
  Attr highlightColour() const {
    return m_s.highlight == State::Highlight::Current ? kCurrentRowColour : kOwnerColour;
  }

  App& m_app;
  State& m_s;
  Device& m_device;
  EditorScreen& m_screen;
};

}  // namespace

void BuildRegisterEditor(App& app, const RegisterValues& values) {
  if (!app.registerEditor) app.registerEditor = std::make_unique<RegisterEditor>();
  RegisterEditor::State& s = app.registerEditor->state();
  EditorScreen& screen = s.screen;
  Device& device = app.device;
  Editor editor(app);

  screen.open(app);
  screen.showNotice();
  device.FillValueStore(values);
  for (int r = 0; r < kRegisterCount; ++r) editor.drawRegisterLine(r, kNormalColour);
  screen.scrollTo(Pane::Registers, 0);
  screen.removeNotice();
  s.pickLists.clear();
  for (const Field& field : AllFields()) {
    std::vector<PickItem> items;
    for (const NamedValue& value : field.choices)
      items.push_back({std::string(value.name), std::string(value.code)});
    s.pickLists.push_back(PopupPickList(PickOneTitle(field), std::move(items)));
  }
  for (const Register& reg : Registers()) {
    screen.writeRow(Pane::Fields, s.layout.headerRow(reg.index), RegisterHeaderText(reg),
                    kHeaderColour);
  }
  device.ResetDeviceState();
  editor.refreshAccessibility();
  editor.buildForm();
  screen.scrollTo(Pane::Fields, 0);
}

void LoadRegisterValues(App& app, const RegisterValues& values) {
  Editor(app).loadRegisterValues(values);
}

int RunRegisterEditor(App& app, const Field* start) {
  RegisterEditor::State& s = app.registerEditor->state();
  const Field& first = start != nullptr ? *start : RegisterAt(0).fields.front();
  s.applyAndRestart = false;
  const ScopedKeySet keys = EditorScreen::keySet(app, EditorKeySet::RegisterEditor);
  const int key = Editor(app).run(entryOf(first), nullptr);
  if (s.applyAndRestart) s.screen.queueKey(app, kKeyF5);
  return key;
}

int RunRegisterEditorOnField(App& app, const Field& field) {
  const ScopedKeySet keys = EditorScreen::keySet(app, EditorKeySet::FieldEdit);
  const int key = Editor(app).run(entryOf(field), &field);
  return key;
}

bool AcceptInterruptedRun(App& app) {
  if (!app.registerEditor) return false;
  RegisterEditor::State& s = app.registerEditor->state();
  const int entry = s.current;
  if (entry < 0) return false;
  Editor editor(app);
  if (isRegisterEntry(entry)) {
    editor.hexEntryCheck(entry, kKeyDone);
  } else {
    editor.binaryEntryCheck(fieldOf(entry));
  }
  editor.clearRegisterHighlight();
  s.current = -1;
  s.onlyField = nullptr;
  s.keepRow = false;
  return true;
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
void ShowRegisterChanges(App& app, const ChangeSet& changes) {
  Editor(app).drawChanges(changes, nullptr, kNormalColour);
}
void HighlightFieldRow(App& app, const Field& field, bool on) {
  Editor editor(app);
  if (on) {
    editor.showFieldHighlighted(field);
  } else {
    editor.redrawFieldRow(field);
    editor.clearRegisterHighlight();
  }
}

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
