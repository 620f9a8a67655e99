/*
 * Passes the Register editor's drawing, scrolling and prompting on to the shell. Methods that take
 * a Pane find their window through Windows::of, so open() must have run before them; until then
 * the pointers are null. Methods that take an App, apart from open(), use that App directly and
 * need none of the stored pointers.
 */
#include "app/editor/editor_screen.hpp"

#include <utility>

#include "app/shell/app.hpp"
#include "app/shell/messages.hpp"
#include "app/shell/windows.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

// Borrowed pointers, set together by open(). What they point to belongs to the shell and must
// outlive their use here.
struct EditorScreen::Windows {
  Screen* screen = nullptr;
  ShellWindows* shell = nullptr;
  Window* registers = nullptr;
  Window* fields = nullptr;
  Window& of(Pane pane) const { return pane == Pane::Registers ? *registers : *fields; }
};

EditorScreen::EditorScreen() : m_windows(std::make_unique<Windows>()) {}
// Defined here, where Windows is complete: the unique_ptr cannot delete the type the header only
// declares.
EditorScreen::~EditorScreen() = default;

void EditorScreen::open(App& app) {
  m_windows->screen = &app.screen;
  m_windows->shell = app.windows.get();
  m_windows->registers = &app.windows->open(WindowId::W_Regs);
  m_windows->fields = &app.windows->open(WindowId::W_Fields);
}

// A box in the middle of the Register Detail window while its rows are built,
// shown if that takes long enough to be seen.
void EditorScreen::showNotice() {
  m_windows->shell->showInitializingNotice(*m_windows->fields);
  m_windows->screen->showProgress();
}

// Must name the same window as showNotice(), which put the box there.
void EditorScreen::removeNotice() {
  m_windows->shell->removeInitializingNotice(*m_windows->fields);
}

void EditorScreen::writeRow(Pane pane, int row, std::string_view text, Attr colour) {
  // The text, then blanks to the end of the row: each cell is set once.
  Window& window = m_windows->of(pane);
  window.write(row, 0, text, colour);
  // A text of 20 characters fills columns 0 to 19 and the blanks start at 20; an empty text blanks
  // the whole row.
  window.clearLine(row, static_cast<int>(text.size()), colour);
}

// The window calls `source` later, as pending rows are needed, so whatever it captures must still
// exist then.
void EditorScreen::setRowSource(Pane pane, std::function<void(int row)> source) {
  m_windows->of(pane).setRowSource(std::move(source));
}
void EditorScreen::markPending(Pane pane, int row) {
  m_windows->of(pane).markPending(row);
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
  // Taken before setCursor, which may scroll the window; afterwards it would no longer tell which
  // view the caller chose.
  const int first = window.firstRow();
  window.setCursor(row, column);
  // Placing the cursor must not scroll: the caller has chosen the view.
  if (window.firstRow() != first && window.rowVisible(row)) window.scrollTo(first);
}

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

// Adds to the App's sequence and draws nothing; the editor calls it for each assigned field while
// recording live.
void EditorScreen::appendCommand(App& app, const Field& field, std::uint16_t value) {
  app.sequence->AppendCommand(field, value);
}

}  // namespace rvx
