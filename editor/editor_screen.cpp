/*
 * Draws the two panes of a register editor, places its cursor, asks its questions and routes its
 * keys through a text screen. open() has to succeed before a method that reaches a pane, since the
 * pane pointers are null until then. Row text comes in ready-made; writeRow() puts it into the
 * pane chosen by the Pane argument. pushKeySet() records the keys it defines in m_definedKeys, and
 * popKeySet() works from that list. A Batch holds back screen updates while many rows are written.
 */
#include "editor/editor_screen.hpp"

#include "editor/register_summary.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"
#include "shell/app.hpp"

namespace rvx {
namespace {

// Colour set 2: light cyan frame on blue, white text, black on light grey while edited.
constexpr ColourSet kEditorColours{0x1B, 0x1B, 0x1F, 0x1F, 0x70, 0x1F};

// Both edges are inclusive, so this pane covers columns 0 to 15 and the detail pane starts at
// column 16. Its 31 content rows exceed the window's height, hence the scroll marker.
WindowSpec registersSpec() {
  WindowSpec spec;
  spec.name = "W_Regs";
  spec.top = 1;
  spec.left = 0;
  spec.bottom = 14;
  spec.right = 15;
  spec.border = BorderStyle::Single;
  spec.title = "[ Registers ]";
  spec.scrollMarker = true;
  spec.contentRows = kRegisterCount;
  spec.colours = kEditorColours;
  return spec;
}

// Columns 16 to 79 leave 62 inside the border, enough for a field row of kFieldLineWidth (47 + 14
// = 61). contentRows is a constant here, so a change to the field tables has to be checked against
// DetailLayout::usedRows().
WindowSpec fieldsSpec() {
  WindowSpec spec;
  spec.name = "W_Fields";
  spec.top = 1;
  spec.left = 16;
  spec.bottom = 14;
  spec.right = 79;
  spec.border = BorderStyle::Single;
  spec.title = "[ Register Detail ]";
  spec.scrollMarker = true;
  spec.contentRows = 338;
  spec.colours = kEditorColours;
  return spec;
}

}  // namespace

// Holds plain pointers and deletes nothing. of() dereferences without a test, which relies on
// open() having filled both panes.
struct EditorScreen::Windows {
  Screen* screen = nullptr;
  Window* registers = nullptr;
  Window* fields = nullptr;
  Window& of(Pane pane) const { return pane == Pane::Registers ? *registers : *fields; }
};

// Constructor and destructor stand here because unique_ptr needs the complete Windows type to
// destroy it.
EditorScreen::EditorScreen() : m_windows(std::make_unique<Windows>()) {}
EditorScreen::~EditorScreen() = default;

// Both windows are opened before either is tested. The exception carries the name of the window
// that is null, W_Regs when both are.
void EditorScreen::open(App& app, const DetailLayout&) {
  Screen& screen = app.screen;
  m_windows->screen = &screen;
  m_windows->registers = screen.open(registersSpec());
  m_windows->fields = screen.open(fieldsSpec());
  if (m_windows->registers == nullptr || m_windows->fields == nullptr) {
    throw std::runtime_error(m_windows->registers == nullptr ? "W_Regs" : "W_Fields");
  }
}

// A box in the middle of the Register Detail window while its rows are built.
void EditorScreen::showNotice() {
  Window& fields = *m_windows->fields;
  // The box is 21 columns wide; the 17 letters from column 22 end at 38, leaving one blank inside
  // each side (21 and 39).
  fields.box(4, 20, 6, 40);
  fields.write(5, 22, "Initializing data", kNoticeColour);
  m_windows->screen->show();
}

// Uses the same rectangle as showNotice(), so the two must change together. Row text already
// written inside it is blanked too.
void EditorScreen::removeNotice() {
  m_windows->fields->clearRect(4, 20, 6, 40);
}

// Clearing first removes the tail of a longer earlier text and gives the rest of the row the same
// colour.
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
  // Read before setCursor(), which may scroll the window and so lose the caller's view.
  const int first = window.firstRow();
  window.setCursor(row, column);
  // Placing the cursor must not scroll: the caller has chosen the view.
  if (window.firstRow() != first && window.rowVisible(row)) window.scrollTo(first);
}

Key EditorScreen::readKey(App& app) {
  return app.screen.readKey();
}
void EditorScreen::queueKey(App& app, Key key) {
  app.screen.queueKey(key);
}
void EditorScreen::beep(App& app) {
  app.screen.beep();
}

// Hot keys are off while the answer is read, so F3 cannot open a summary over the question. A key
// other than Y or y counts as no. Label and question are joined without a separator.
bool EditorScreen::askYesNo(App& app, std::string_view label, std::string_view question) {
  app.screen.showMessageLine(std::string(label) + std::string(question));
  const Key key = app.screen.readKeyNoHotKeys();
  return key == 'Y' || key == 'y';
}

void EditorScreen::showExplanation(App& app, std::string_view text) {
  app.screen.showMessageLine(text);
}

// A handler that returns the key passes it on; one that returns nullopt consumes it. liveRecording
// is copied into the abort handler, so a later change of mode has no effect until the keys are
// defined again. The handlers refer to app and screen, which must outlive them. m_definedKeys is
// replaced, not extended, and so lists the keys of the latest call.
void EditorScreen::pushKeySet(App& app, EditorKeySet set, bool liveRecording) {
  Screen& screen = app.screen;
  auto pass = [](Key key) -> std::optional<Key> { return key; };
  auto help = [&screen](Key) -> std::optional<Key> {
    screen.beep();
    return std::nullopt;
  };
  auto summary = [&app](Key) -> std::optional<Key> {
    SummaryLive(app);
    return std::nullopt;
  };
  auto abort = [liveRecording](Key key) -> std::optional<Key> {
    if (liveRecording) return std::nullopt;
    return key;
  };
  if (set == EditorKeySet::RegisterEditor) {
    for (Key key : {kKeyTab, kKeyPgDn, kKeyPgUp}) screen.defineHotKey(key, pass);
    screen.defineHotKey(kKeyF1, help);
    screen.defineHotKey(kKeyF3, summary);
    for (Key key : {kKeyF4, kKeyF8, kKeyDone}) screen.defineHotKey(key, pass);
    screen.defineHotKey(kKeyAbort, abort);
    m_definedKeys = {kKeyTab, kKeyPgDn, kKeyPgUp, kKeyF1,   kKeyF3,
                     kKeyF4,  kKeyF8,   kKeyDone, kKeyAbort};
  } else {
    screen.defineHotKey(kKeyF1, help);
    screen.defineHotKey(kKeyF3, summary);
    screen.defineHotKey(kKeyAbort, abort);
    m_definedKeys = {kKeyF1, kKeyF3, kKeyAbort};
  }
}

// The list is emptied afterwards, so a second call in a row undefines nothing.
void EditorScreen::popKeySet(App& app) {
  for (Key key : m_definedKeys) app.screen.undefineHotKey(key);
  m_definedKeys.clear();
}

void EditorScreen::appendCommand(App& app, const Field& field, std::uint16_t value) {
  app.sequence->AppendCommand(field, value);
}

// Does nothing while the editor has no screen. open() must not run during a Batch's life, or the
// destructor would resume updates that were not suspended.
EditorScreen::Batch::Batch(EditorScreen& screen) : m_screen(screen) {
  if (m_screen.m_windows->screen != nullptr) m_screen.m_windows->screen->suspendUpdates();
}
EditorScreen::Batch::~Batch() {
  if (m_screen.m_windows->screen != nullptr) m_screen.m_windows->screen->resumeUpdates();
}

}  // namespace rvx
