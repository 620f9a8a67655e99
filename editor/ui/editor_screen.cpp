/*
 * Carries out the register editor's drawing, cursor moves, questions and key handling through the
 * shell's windows, messages and key-set stack. open() fetches the windows and has to come before
 * the methods that use a pane. registerKeySets() attaches the handlers to two key sets, which
 * pushKeySet() and popKeySet() then switch on and off. A Batch suspends screen updates during a
 * group of writes.
 */
#include "editor/ui/editor_screen.hpp"

#include "editor/ui/register_editor.hpp"
#include "editor/ui/register_summary.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"
#include "shell/app.hpp"
#include "shell/key_sets.hpp"
#include "shell/messages.hpp"
#include "shell/windows.hpp"

namespace rvx {

// Borrowed pointers, null until open(); of() does not test them, so no pane may be used earlier.
struct EditorScreen::Windows {
  Screen* screen = nullptr;
  ShellWindows* shell = nullptr;
  Window* registers = nullptr;
  Window* fields = nullptr;
  Window& of(Pane pane) const { return pane == Pane::Registers ? *registers : *fields; }
};

// Windows is complete in this file, which unique_ptr needs in order to destroy it.
EditorScreen::EditorScreen() : m_windows(std::make_unique<Windows>()) {}
EditorScreen::~EditorScreen() = default;

// The window pointers come from references, so there is no null case to test. The app's screen and
// windows must outlive this object's use of them.
void EditorScreen::open(App& app) {
  m_windows->screen = &app.screen;
  m_windows->shell = app.windows.get();
  m_windows->registers = &app.windows->open(WindowId::W_Regs);
  m_windows->fields = &app.windows->open(WindowId::W_Fields);
}

// A box in the middle of the Register Detail window while its rows are built.
void EditorScreen::showNotice() {
  m_windows->shell->showInitializingNotice(*m_windows->fields);
  // Puts the notice on the screen now, without waiting for a later update.
  m_windows->screen->show();
}

void EditorScreen::removeNotice() {
  m_windows->shell->removeInitializingNotice(*m_windows->fields);
}

// The clear wipes what a longer earlier text left behind and colours the row beyond the new text.
void EditorScreen::writeRow(Pane pane, int row, std::string_view text, Attr colour) {
  Window& window = m_windows->of(pane);
  window.clearLine(row, 0, colour);
  window.write(row, 0, text, colour);
}

void EditorScreen::scrollTo(Pane pane, int firstRow) {
  m_windows->of(pane).scrollTo(firstRow);
}
void EditorScreen::ensureVisible(Pane pane, int row) {
  m_windows->of(pane).ensureVisible(row);
}
int EditorScreen::firstVisible(Pane pane) const {
  return m_windows->of(pane).firstRow();
}
int EditorScreen::visibleRows(Pane pane) const {
  return m_windows->of(pane).innerHeight();
}

void EditorScreen::placeCursor(Pane pane, int row, int column) {
  Window& window = m_windows->of(pane);
  // Taken before setCursor(), because that call may scroll and the old first row is needed to
  // restore the view.
  const int first = window.firstRow();
  window.setCursor(row, column);
  // Placing the cursor must not scroll: the caller has chosen the view.
  if (window.firstRow() != first && window.rowVisible(row)) window.scrollTo(first);
}

// Gives direct access to a pane's window; like the methods above, it needs open() first.
Window& EditorScreen::window(Pane pane) {
  return m_windows->of(pane);
}

void EditorScreen::queueKey(App& app, Key key) {
  app.screen.queueKey(key);
}
void EditorScreen::beep(App& app) {
  app.screen.beep();
}

bool EditorScreen::askYesNo(App& app, std::string_view label, std::string_view question) {
  return app.messages->askYesNo(label, question);
}

void EditorScreen::showExplanation(App& app, std::string_view text) {
  app.screen.showMessageLine(text);
}

// Both key sets get the same three handlers. Returning nullopt consumes the key, returning it
// passes it on. The handlers hold app by reference, so app must outlive the key sets.
void EditorScreen::registerKeySets(App& app) {
  KeySetStack& keySets = *app.keySets;
  // Help screens come with their own code; until then F1 only beeps.
  auto help = [&app](Key) -> std::optional<Key> {
    app.screen.beep();
    return std::nullopt;
  };
  auto summary = [&app](Key) -> std::optional<Key> {
    SummaryLive(app);
    return std::nullopt;
  };
  // While each change is recorded at once there is nothing to abandon.
  auto abort = [&app](Key key) -> std::optional<Key> {
    // Asked at each key press, so a change of recording mode takes effect without registering
    // again.
    if (LiveRecording(app)) return std::nullopt;
    return key;
  };
  for (KeySetId set : {REGISTER_EDITOR_KEYS, FIELD_EDIT_KEYS}) {
    keySets.setAction(set, kKeyF1, help);
    keySets.setAction(set, kKeyF3, summary);
    keySets.setAction(set, kKeyAbort, abort);
  }
}

// Relies on registerKeySets() for the actions of F1, F3 and the abort key.
void EditorScreen::pushKeySet(App& app, EditorKeySet set) {
  app.keySets->PushKeySet(set == EditorKeySet::RegisterEditor ? REGISTER_EDITOR_KEYS
                                                              : FIELD_EDIT_KEYS);
}

// Takes no key set: the stack decides what is removed, so each push needs its own pop, in reverse
// order.
void EditorScreen::popKeySet(App& app) {
  app.keySets->PopKeySet();
}

// Needs app.sequence to be set, as it is dereferenced without a test.
void EditorScreen::appendCommand(App& app, const Field& field, std::uint16_t value) {
  app.sequence->AppendCommand(field, value);
}

// Before open() there is no screen and a Batch has no effect. Opening during its life would leave
// the destructor's resume without a matching suspend.
EditorScreen::Batch::Batch(EditorScreen& screen) : m_screen(screen) {
  if (m_screen.m_windows->screen != nullptr) m_screen.m_windows->screen->suspendUpdates();
}
// Runs on early return and on an exception too, so updates do not stay suspended.
EditorScreen::Batch::~Batch() {
  if (m_screen.m_windows->screen != nullptr) m_screen.m_windows->screen->resumeUpdates();
}

}  // namespace rvx
