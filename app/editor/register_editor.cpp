#include "app/editor/register_editor.hpp"

#include <array>
#include <cctype>
#include <memory>

#include "app/editor/quick_search.hpp"
#include "app/editor/register_summary.hpp"
#include "app/shell/app.hpp"
#include "app/shell/help_pages.hpp"
#include "app/shell/windows.hpp"
#include "editor/display_lines.hpp"
#include "editor/pick_one.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"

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
std::string_view explanationOf(int entry) {
  return isRegisterEntry(entry) ? RegisterAt(entry).explanation : fieldOf(entry).explanation;
}

}  // namespace

std::span<const RegisterEditor::Keys> RegisterEditor::keyTable() {
  using E = RegisterEditor;
  constexpr FormCommand kEnds = FormCommand::Accept;
  // The key set's members come first, in the set's definition order.
  static constexpr std::array kTable{
      Keys{.key = kKeyTab,
           .command = "Go to the Register Detail / Registers window",
           .setName = "TAB",
           .move = &E::otherWindow,
           .entry = kEnds},
      Keys{.key = kKeyPgDn,
           .command = "Go to next register",
           .setName = "PGDN",
           .move = &E::nextRegister,
           .entry = kEnds},
      Keys{.key = kKeyPgUp,
           .command = "Go to previous register",
           .setName = "PGUP",
           .move = &E::previousRegister,
           .entry = kEnds},
      Keys{.key = kKeyF1,
           .command = "Context-sensitive help",
           .setName = "F1",
           .hot = [](E& e, Key) -> std::optional<Key> {
             showRegistersHelp(e.m_app);
             return std::nullopt;
           }},
      Keys{.key = kKeyF3,
           .command = "View current register summary",
           .setName = "F3",
           .hot = [](E& e, Key) -> std::optional<Key> {
             SummaryLive(e.m_app);
             return std::nullopt;
           }},
      Keys{.key = kKeyF4,
           .command = "Start QuickSearch",
           .setName = "F4",
           .move = &E::quickSearch,
           .entry = kEnds},
      Keys{.key = kKeyF8,
           .command = "Apply commands",
           .setName = "F8",
           .move = &E::applyAndRestart,
           .entry = kEnds},
      Keys{.key = kKeyDone,
           .command = "Exit and accept changes",
           .setName = "'key.done'",
           .move = &E::endRun},
      Keys{.key = kKeyAbort,
           .command = "Quit without saving",
           .setName = "'key.abort'",
           .hot = [](E& e, Key key) { return AbortUnlessLiveRecording(e, key); }},
      Keys{.key = kKeyEnter, .command = "Accept current value", .move = &E::acceptAndMove},
      Keys{.key = kKeyDown, .command = "Move between data entry fields", .move = &E::nextEntry},
      Keys{.key = kKeyUp, .command = "Move between data entry fields", .move = &E::previousEntry},
      Keys{.key = kKeyLeft, .command = "Move inside the value"},
      Keys{.key = kKeyRight, .command = "Move inside the value"},
  };
  return kTable;
}

std::span<const RegisterEditor::Keys> RegisterEditor::fieldQuestionKeys() {
  using E = RegisterEditor;
  // Every other key that would leave the field leaves the cursor where it is.
  static constexpr std::array kTable{
      Keys{.key = kKeyF1,
           .command = "Context-sensitive help",
           .setName = "F1",
           .hot = [](E& e, Key) -> std::optional<Key> {
             showQuestionHelp(e.m_app);
             return std::nullopt;
           }},
      Keys{.key = kKeyF3,
           .command = "View current register summary",
           .setName = "F3",
           .hot = [](E& e, Key) -> std::optional<Key> {
             SummaryLive(e.m_app);
             return std::nullopt;
           }},
      Keys{.key = kKeyAbort,
           .command = "Leave the question",
           .setName = "'key.abort'",
           .hot = [](E& e, Key key) { return AbortUnlessLiveRecording(e, key); }},
      Keys{.key = kKeyEnter, .command = "Accept current value", .move = &E::endQuestion},
      Keys{.key = kKeyDone, .command = "Accept current value", .move = &E::endQuestion},
  };
  return kTable;
}

RegisterEditor::RegisterEditor(App& app) : m_app(app), m_device(app.device) {}
RegisterEditor::~RegisterEditor() = default;

// ---- drawing ----------------------------------------------------------------

void RegisterEditor::drawFieldLine(const Field& field, Attr colour) {
  m_screen.writeRow(Pane::Fields, m_layout.fieldRow(field),
                    FieldLineText(field, m_device.state(field).text), colour);
}
void RegisterEditor::drawInaccessibleFieldLine(const Field& field, Attr colour) {
  m_screen.writeRow(Pane::Fields, m_layout.fieldRow(field),
                    InaccessibleFieldLineText(field, m_device.state(field).text), colour);
}
void RegisterEditor::drawRegisterLine(int index, Attr colour) {
  m_screen.writeRow(Pane::Registers, index,
                    RegisterLineText(RegisterAt(index), m_device.registerText[index]), colour);
}

// A field row in the form its last evaluation chose.
void RegisterEditor::drawFieldRowAs(const Field& field, Attr accessibleColour,
                                    Attr inaccessibleColour) {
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
void RegisterEditor::redrawFieldRow(const Field& field) {
  drawFieldRowAs(field, kNormalColour, kNotAccessibleColour);
}

Attr RegisterEditor::highlightColour() const {
  return m_highlight == Highlight::Current ? kCurrentRowColour : kOwnerColour;
}

// Draws what a change touched, leaving W_Fields where it was. `focus` is the
// field whose entry made the change (drawn as the current row); a register
// row takes its highlight colour when highlighted, else `registerColour`.
void RegisterEditor::drawChanges(const ChangeSet& changes, const Field* focus,
                                 Attr registerColour) {
  if (changes.empty()) return;
  EditorScreen::KeepPosition keep(m_screen, Pane::Fields);
  for (int r = 0; r < kRegisterCount; ++r) {
    if (!changes.registers.test(static_cast<std::size_t>(r))) continue;
    drawRegisterLine(r, r == m_highlighted ? highlightColour() : registerColour);
  }
  for (const Field& field : AllFields()) {
    if (!changes.fields.test(field.id)) continue;
    if (m_form)
      m_form->field(static_cast<std::size_t>(entryOf(field))).setAccessCode(accessCodeOf(field));
    // Other rows are drawn as they come into view (or are read).
    if (&field == focus || m_current == entryOf(field))
      drawFieldRowAs(field, kCurrentRowColour, kNotAccessibleColour);
    else
      m_screen.markPending(Pane::Fields, m_layout.fieldRow(field));
  }
}

// In live recording every field a change set gives a value is appended at once.
void RegisterEditor::recordLive(const ChangeSet& changes) {
  if (!m_liveRecording || changes.assigned.none()) return;
  for (const Field& field : AllFields()) {
    if (changes.assigned.test(field.id))
      m_screen.appendCommand(m_app, field, m_device.state(field).editValue);
  }
}

// ---- changes ----------------------------------------------------------------

bool RegisterEditor::setFieldValue(const Field& field, std::uint16_t value) {
  const ChangeSet changes = ChangeField(m_device, field, value);
  recordLive(changes);
  drawChanges(changes, &field, kOwnerColour);
  return changes.assigned.any();
}

bool RegisterEditor::setRegisterValue(int index, std::uint16_t value) {
  const ChangeSet changes = ChangeRegister(m_device, index, value);
  recordLive(changes);
  drawChanges(changes, nullptr, kNormalColour);
  return changes.assigned.any();
}

void RegisterEditor::loadValues(const RegisterValues& values) {
  drawChanges(LoadRegisterValues(m_device, values), nullptr, kNormalColour);
}

void RegisterEditor::redrawAccessibility() {
  drawChanges(RefreshAccessibility(m_device), nullptr, kNormalColour);
}

void RegisterEditor::showChanges(const ChangeSet& changes) {
  drawChanges(changes, nullptr, kNormalColour);
}

void RegisterEditor::highlightFieldRow(const Field& field, bool on) {
  if (on) {
    showFieldHighlighted(field);
  } else {
    redrawFieldRow(field);
    clearRegisterHighlight();
  }
}

// ---- entries ----------------------------------------------------------------

// A field may be changed (access code 43) unless it is read-only, has no
// access type, or does not apply.
bool RegisterEditor::mayChange(const Field& field) const {
  if (field.access == Access::RO || field.access == Access::None) return false;
  return m_device.state(field).accessState != AccessState::NotAccessible;
}

// The entry field's access code: changed and visited (43), visited only
// (83: read-only or not applying), or neither (99: no access type).
int RegisterEditor::accessCodeOf(const Field& field) const {
  if (field.access == Access::None) return 99;
  if (field.access == Access::RO) return 83;
  return m_device.state(field).accessState == AccessState::NotAccessible ? 83 : 43;
}

bool RegisterEditor::validRegisterText(int index) const {
  for (char c : m_device.registerText[index]) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Binary digits that are no placeholder's code. A field that may not be
// changed takes any text: its value is shown again on commit.
bool RegisterEditor::validFieldText(const Field& field) const {
  if (!mayChange(field)) return true;
  const std::string_view text = std::string_view(m_device.state(field).text).substr(0, field.width);
  const std::string_view trimmed = text.substr(0, text.find_last_not_of(' ') + 1);
  if (text.empty() || IsPlaceholderCode(field, trimmed)) return false;
  for (char c : text) {
    if (c != '0' && c != '1') return false;
  }
  return true;
}

bool RegisterEditor::valid(int entry) const {
  return isRegisterEntry(entry) ? validRegisterText(entry) : validFieldText(fieldOf(entry));
}

bool RegisterEditor::commit(int entry) {
  if (isRegisterEntry(entry)) {
    if (!validRegisterText(entry)) return false;
    const std::uint16_t number = FromHexText(m_device.registerText[entry]).value_or(0);
    const bool differed = number != m_device.words[entry];
    setRegisterValue(entry, number);
    return differed;
  }
  const Field& field = fieldOf(entry);
  FieldState& state = m_device.state(field);
  const std::string_view text = std::string_view(state.text).substr(0, field.width);
  if (mayChange(field)) {
    if (!validFieldText(field)) return false;
    const std::uint16_t number = FromBinaryText(text);
    if (number != state.editValue) setFieldValue(field, number);
    return false;
  }
  // Read-only or not applying: the value stays and is shown again.
  if (text == ToBinaryText(state.editValue, field.width)) return false;
  state.text = ToBinaryText(state.editValue, field.width);
  drawFieldRowAs(field, kCurrentRowColour, kCurrentRowColour);
  return false;
}

// ---- cursor and colours -------------------------------------------------------

void RegisterEditor::highlightRegister(int index, Highlight kind) {
  if (m_highlighted == index && m_highlight == kind) return;
  if (m_highlighted >= 0 && m_highlighted != index) drawRegisterLine(m_highlighted, kNormalColour);
  m_highlighted = index;
  m_highlight = kind;
  drawRegisterLine(index, kind == Highlight::Current ? kCurrentRowColour : kOwnerColour);
}

void RegisterEditor::clearRegisterHighlight() {
  if (m_highlighted >= 0) drawRegisterLine(m_highlighted, kNormalColour);
  m_highlighted = -1;
  m_highlight = Highlight::None;
}

void RegisterEditor::enterEntry(int entry) {
  m_current = entry;
  if (isRegisterEntry(entry)) {
    highlightRegister(entry, Highlight::Current);
    m_screen.ensureVisible(Pane::Registers, entry);
    m_screen.scrollTo(Pane::Fields, m_layout.headerRow(entry));
    m_screen.showExplanation(m_app, explanationOf(entry));
    m_screen.placeCursor(Pane::Registers, entry, kRegisterEntryColumn);
    return;
  }
  const Field& field = fieldOf(entry);
  showFieldHighlighted(field);
  m_screen.showExplanation(m_app, explanationOf(entry));
  m_screen.placeCursor(Pane::Fields, m_layout.fieldRow(field), FieldEntryColumn(field));
}

// W_Fields as a register's field is first entered: the register's header row
// at the top, or, when the field lies further down than the window shows, the
// field on the bottom row.
void RegisterEditor::scrollToRegisterOf(const Field& field) {
  const int header = m_layout.headerRow(field.registerIndex);
  const int row = m_layout.fieldRow(field);
  const int visible = m_screen.visibleRows(Pane::Fields);
  m_screen.scrollTo(Pane::Fields, row - header > visible - 1 ? row - (visible - 1) : header);
}

// The field's row in view and drawn as the current row, its register's row
// highlighted as its owner.
void RegisterEditor::showFieldHighlighted(const Field& field) {
  if (m_highlighted != field.registerIndex) {
    scrollToRegisterOf(field);
  } else {
    m_screen.ensureVisible(Pane::Fields, m_layout.fieldRow(field));
  }
  m_screen.ensureVisible(Pane::Registers, field.registerIndex);
  drawFieldRowAs(field, kCurrentRowColour, kCurrentRowColour);
  if (m_highlighted != field.registerIndex || m_highlight != Highlight::Owner) {
    highlightRegister(field.registerIndex, Highlight::Owner);
  }
}

void RegisterEditor::leaveEntry(int entry) {
  if (!isRegisterEntry(entry)) redrawFieldRow(fieldOf(entry));
}

// ---- the key table's moves --------------------------------------------------

NextStep RegisterEditor::nextEntry(int entry, Key key, bool) {
  if (entry + 1 == kEntryCount) return NextStep::end(key);
  return NextStep::goTo(m_form->field(static_cast<std::size_t>(entry + 1)));
}

NextStep RegisterEditor::previousEntry(int entry, Key key, bool) {
  if (entry == 0) return NextStep::end(key);
  return NextStep::goTo(m_form->field(static_cast<std::size_t>(entry - 1)));
}

// After a register value changed the cursor stays on its row; BCR's last
// field is followed by CCAR's row.
NextStep RegisterEditor::acceptAndMove(int entry, Key, bool registerChanged) {
  if (registerChanged && isRegisterEntry(entry)) return NextStep::stay();
  const int next = entry + 1 == kEntryCount ? 0 : entry + 1;
  return NextStep::goTo(m_form->field(static_cast<std::size_t>(next)));
}

NextStep RegisterEditor::otherWindow(int entry, Key, bool) {
  const int target = isRegisterEntry(entry) ? entryOfFirstField(entry) : registerOf(entry);
  return NextStep::goTo(m_form->field(static_cast<std::size_t>(target)));
}

NextStep RegisterEditor::nextRegister(int entry, Key, bool) {
  const int following = (registerOf(entry) + 1) % kRegisterCount;
  const int target = isRegisterEntry(entry) ? following : entryOfFirstField(following);
  return NextStep::goTo(m_form->field(static_cast<std::size_t>(target)));
}

// In W_Fields: the first field of the current register when the cursor is not
// already on it, which is then shown from its register's header as when the
// register is first entered; otherwise the first field of the previous one.
NextStep RegisterEditor::previousRegister(int entry, Key, bool) {
  const int reg = registerOf(entry);
  const int previous = (reg + kRegisterCount - 1) % kRegisterCount;
  int target = previous;
  if (!isRegisterEntry(entry)) {
    target = entryOfFirstField(entry == entryOfFirstField(reg) ? previous : reg);
    if (target == entryOfFirstField(reg)) scrollToRegisterOf(fieldOf(target));
  }
  return NextStep::goTo(m_form->field(static_cast<std::size_t>(target)));
}

// The cursor goes to CCAR's row before the run ends.
NextStep RegisterEditor::endRun(int entry, Key, bool) {
  if (entry != 0) {
    leaveEntry(entry);
    enterEntry(0);
  }
  return NextStep::end(kKeyDone);
}

// Ends the run as Ctrl-Enter does; run() then starts the editor again.
NextStep RegisterEditor::applyAndRestart(int entry, Key key, bool changed) {
  endRun(entry, key, changed);
  return NextStep::end(kKeyF8);
}

NextStep RegisterEditor::quickSearch(int entry, Key, bool) {
  const SearchPlace here = isRegisterEntry(entry) ? SearchPlace::ofRegister(entry)
                                                  : SearchPlace::ofField(fieldOf(entry));
  const std::optional<SearchPlace> target = RunQuickSearch(m_app, here);
  if (!target) return NextStep::stay();
  const Field* field = target->fieldRecord();
  const int to = field != nullptr ? entryOf(*field) : target->registerIndex;
  return NextStep::goTo(m_form->field(static_cast<std::size_t>(to)));
}

NextStep RegisterEditor::endQuestion(int, Key, bool) {
  return NextStep::end(kKeyDone);
}

// ---- the editing run ----------------------------------------------------------

// "Quit without saving"; true when the user answers Y. Otherwise editing goes
// on in the same field, whose explanation comes back on the status line.
bool RegisterEditor::confirmQuit() {
  if (m_screen.askYesNo(m_app, "Quit without saving",
                        " - Current values will be lost - Quit ? (Y/N) ")) {
    return true;
  }
  m_screen.showExplanation(m_app, explanationOf(m_current));
  return false;
}

// Esc ends an entry without its check: the typed text gives way to the value
// again, and a whole run asks before it is abandoned. Every other ending key
// ends the form at once.
bool RegisterEditor::endOfForm(Key key) {
  if (key != kKeyEsc) return true;
  const int entry = m_current;
  if (isRegisterEntry(entry)) {
    m_device.registerText[entry] = ToHexText(m_device.words[entry], 4);
    drawRegisterLine(entry, kCurrentRowColour);
  } else {
    const Field& field = fieldOf(entry);
    m_device.state(field).text = ToBinaryText(m_device.state(field).editValue, field.width);
    drawFieldRowAs(field, kCurrentRowColour, kCurrentRowColour);
  }
  return m_onlyField != nullptr || confirmQuit();
}

// The entry the form accepted is committed, then the run's key table says
// where the cursor goes; a key without a move there leaves it in place.
NextStep RegisterEditor::afterEntry(int entry, Key key) {
  const bool registerChanged = commit(entry);
  const Keys* row = MoveOf(m_keys, key);
  if (row == nullptr) return NextStep::stay();
  return (this->*(row->move))(entry, key, registerChanged);
}

int RegisterEditor::runForm(int start, const Field* onlyField) {
  m_onlyField = onlyField;
  m_keys = onlyField != nullptr ? fieldQuestionKeys() : keyTable();
  if (!m_form) buildForm();
  redrawAccessibility();
  Form& form = *m_form;
  form.setPostFieldHook([this](Form& f, EntryField& left, Key key) {
    return afterEntry(static_cast<int>(f.indexOf(left).value_or(0)), key);
  });
  form.setEndOfFormHook([this](Form&, Key key) { return endOfForm(key); });
  const Key key = form.run(&form.field(static_cast<std::size_t>(start)));
  clearRegisterHighlight();
  m_current = -1;
  m_onlyField = nullptr;
  return key;
}

int RegisterEditor::run(const Field* start) {
  const Field& first = start != nullptr ? *start : RegisterAt(0).fields.front();
  const ScopedKeySet keys(*m_app.keySets, REGISTER_EDITOR_KEYS, HotKeysOf(keyTable(), *this));
  const int key = runForm(entryOf(first), nullptr);
  // F8: the set is closed like after Ctrl-Enter, and F5 (queued for the Edit
  // pull-down) starts the editor again right after it.
  if (key != kKeyF8) return key;
  m_screen.queueKey(m_app, kKeyF5);
  return kKeyDone;
}

int RegisterEditor::runOnField(const Field& field) {
  const ScopedKeySet keys(*m_app.keySets, FIELD_EDIT_KEYS, HotKeysOf(fieldQuestionKeys(), *this));
  return runForm(entryOf(field), &field);
}

bool RegisterEditor::acceptInterruptedRun() {
  const int entry = m_current;
  if (entry < 0) return false;
  if (valid(entry)) commit(entry);
  clearRegisterHighlight();
  m_current = -1;
  m_onlyField = nullptr;
  return true;
}

// ---- building -----------------------------------------------------------------

// One entry field per register row, then one per field row, in form order;
// a field's pick list offers its PickOne names.
void RegisterEditor::buildForm() {
  m_pickLists.clear();
  m_pickLists.reserve(AllFields().size());
  for (const Field& field : AllFields()) {
    std::vector<PickItem> items;
    items.reserve(field.choices.size());
    for (const NamedValue& value : field.choices)
      items.push_back({std::string(value.name), std::string(value.code)});
    m_pickLists.push_back(PopupPickList(PickOneTitle(field), std::move(items)));
  }
  FormOptions options;
  options.pickListStyle = kPopupStyle;
  m_form = std::make_unique<Form>(m_app.screen, options);
  Form& form = *m_form;
  // The keys that end an entry as Enter does are both tables' (a question on
  // one field binds none beyond the form's own).
  BindEntryKeys(form, keyTable());
  for (int r = 0; r < kRegisterCount; ++r) {
    FieldSpec spec;
    spec.window = &m_screen.window(Pane::Registers);
    spec.row = r;
    spec.col = kRegisterEntryColumn;
    spec.text = &m_device.registerText[r];
    spec.pattern = std::string(1, kPatternAnyUpper);
    spec.accessCode = 0;
    spec.check = [this, r](EntryField&, Key) { return valid(r); };
    spec.onEnter = [this, r](EntryField&) { enterEntry(r); };
    form.add(std::move(spec));
  }
  for (const Field& field : AllFields()) {
    FieldSpec spec;
    spec.window = &m_screen.window(Pane::Fields);
    spec.row = m_layout.fieldRow(field);
    spec.col = FieldEntryColumn(field);
    spec.text = &m_device.state(field).text;
    spec.pattern = std::string(1, kPatternDigit);
    spec.accessCode = accessCodeOf(field);
    spec.pickList = &m_pickLists[field.id];
    const int entry = entryOf(field);
    spec.check = [this, entry](EntryField&, Key) { return valid(entry); };
    spec.onEnter = [this, entry](EntryField&) { enterEntry(entry); };
    spec.onLeave = [this, entry](EntryField&) { leaveEntry(entry); };
    form.add(std::move(spec));
  }
}

void RegisterEditor::build(const RegisterValues& values) {
  m_screen.open(m_app);
  m_fieldAtRow.assign(static_cast<std::size_t>(m_layout.usedRows()), nullptr);
  for (const Field& field : AllFields())
    m_fieldAtRow[static_cast<std::size_t>(m_layout.fieldRow(field))] = &field;
  m_headerAtRow.assign(static_cast<std::size_t>(m_layout.usedRows()), -1);
  for (const Register& reg : Registers())
    m_headerAtRow[static_cast<std::size_t>(m_layout.headerRow(reg.index))] =
        static_cast<std::int8_t>(reg.index);
  m_screen.setRowSource(Pane::Fields, [this](int row) {
    const auto at = static_cast<std::size_t>(row);
    if (const Field* field = m_fieldAtRow[at]) {
      redrawFieldRow(*field);
    } else if (m_headerAtRow[at] >= 0) {
      m_screen.writeRow(Pane::Fields, row, RegisterHeaderText(RegisterAt(m_headerAtRow[at])),
                        kHeaderColour);
    }
  });
  m_screen.showNotice();
  m_device.FillValueStore(values);
  for (int r = 0; r < kRegisterCount; ++r) drawRegisterLine(r, kNormalColour);
  m_screen.scrollTo(Pane::Registers, 0);
  m_screen.removeNotice();
  // The form and its pick lists are made when the editor first runs.
  m_form.reset();
  m_pickLists.clear();
  // The register headers too are drawn as they come into view.
  for (const Register& reg : Registers())
    m_screen.markPending(Pane::Fields, m_layout.headerRow(reg.index));
  m_device.ResetDeviceState();
  redrawAccessibility();
  m_screen.scrollTo(Pane::Fields, 0);
}

void BuildRegisterEditor(App& app, const RegisterValues& values) {
  app.registerEditor->build(values);
}

int RunRegisterEditor(App& app, const Field* start) {
  return app.registerEditor->run(start);
}

int RunRegisterEditorOnField(App& app, const Field& field) {
  return app.registerEditor->runOnField(field);
}

void EditorBeep(App& app, int count) {
  for (int i = 0; i < count; ++i) app.screen.beep();
}

std::optional<Key> AbortUnlessLiveRecording(const RegisterEditor& editor, Key key) {
  if (editor.liveRecording()) return std::nullopt;
  return key;
}

}  // namespace rvx
