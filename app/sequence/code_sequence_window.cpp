/*
 * Lists the code sequence in a window and applies edits and deletions by closing it, changing the
 * sequence and opening it again. Each round of RunCodeSequenceWindow builds a new listing, window
 * and view. The view's key loop looks a key up in keyTable, whose row gives the move made while
 * the window is open and, for F5 to F7, the work done once it has closed. The sequence's current
 * entry carries the bar's place from one round to the next. Hot keys reach the open view through
 * CodeSequenceLoop.
 */
#include "app/sequence/code_sequence_window.hpp"

#include <array>
#include <new>
#include <optional>

#include "app/editor/register_editor.hpp"
#include "app/editor/register_summary.hpp"
#include "app/sequence/edit_at.hpp"
#include "app/shell/app.hpp"
#include "app/shell/help_pages.hpp"
#include "app/shell/key_sets.hpp"
#include "app/shell/messages.hpp"
#include "app/shell/windows.hpp"
#include "screen/screen.hpp"
#include "screen/window.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

// A listing row may hold several texts, each with its own column and colour. Banner texts take the
// banner colour, which CodeSequenceWindow fills with the window's border colour.
void ListingRows::drawRow(std::size_t index, ListRow& row) const {
  if (!selectable(index)) return;  // the blank rows round the list
  for (const ListingText& text : m_listing.rowTexts(index))
    row.write(text.column, text.text, text.colour == ListingColour::Banner ? m_banner : m_text);
}

namespace {

// Up, Down, Home and End are the list's own moves; PgUp and PgDn jump between
// the markers, which the window does itself.
ListViewOptions listOptions(const Window& window) {
  ListViewOptions options;
  options.text = window.colours().text;
  options.highlight = window.colours().fieldEdit;
  options.highlightCol = kEntryColumn;
  options.highlightWidth = kBarWidth;
  options.keys.pageUp = kKeyNone;
  options.keys.pageDown = kKeyNone;
  return options;
}

}  // namespace

// The cursor starts on listing row 1, since row 0 is the blank row above the head;
// RunCodeSequenceWindow then moves it to the current entry. The resize handler captures this
// object, so it must stay where it was built.
CodeSequenceWindow::CodeSequenceWindow(App& app, Window& window, const SequenceListing& listing,
                                       bool editAllowed)
    : m_app(app),
      m_window(window),
      m_listing(listing),
      m_editAllowed(editAllowed),
      m_rows(listing, window.colours().text, window.colours().border),
      m_view(m_rows, listOptions(window)),
      m_cursor(&listing.entryAt(1)),
      m_resized(app.screen, [this](int) {
        // Attach first: placeCursor reads the first visible row, which attaching can change.
        m_view.attach(m_window);
        placeCursor();
      }) {
  m_view.attach(window);
  placeCursor();
}

// The window cursor counts from the first visible row: with the entry on listing row 12 and row 10
// at the top, it goes on row 2.
void CodeSequenceWindow::placeCursor() {
  const std::size_t row = m_listing.rowOf(*m_cursor);
  m_window.setCursor(static_cast<int>(row - m_view.firstVisible()), kEntryColumn);
}

void CodeSequenceWindow::SummaryAtCursor() const {
  ShowRegisterSummaryAt(m_app, m_cursor);
}

// The select may scroll the list, so the window cursor is placed after it.
void CodeSequenceWindow::MoveHighlight(const SequenceEntry& entry) {
  m_cursor = &entry;
  m_view.select(m_listing.rowOf(entry));
  placeCursor();
}

// The search starts from the cursor entry. Without a marker in that direction the bar stays and
// the screen beeps; either way the window stays open.
std::optional<Key> CodeSequenceWindow::jumpToMarker(Key key) {
  const SequenceEntry& at = *m_cursor;
  const SequenceEntry* marker =
      key == kKeyPgUp ? CodeSequence::PreviousMarker(at) : CodeSequence::NextMarker(at);
  if (marker != nullptr) {
    MoveHighlight(*marker);
  } else {
    m_app.screen.beep();
  }
  return std::nullopt;
}

// RunCodeSequenceWindow makes the cursor entry current on leaving, so putting the bar back is what
// cancels the moves.
std::optional<Key> CodeSequenceWindow::leaveWhereStarted(Key) {
  MoveHighlight(*m_started);
  return kKeyNone;
}

std::optional<Key> CodeSequenceWindow::leaveHere(Key) {
  return kKeyNone;
}

// Returning the key closes the window with it; RunCodeSequenceWindow then looks the same key up
// again for its afterClose work.
std::optional<Key> CodeSequenceWindow::askEdit(Key key) {
  if (!m_editAllowed) return std::nullopt;
  return key;
}

// Only a command can be deleted, or the set around it.
std::optional<Key> CodeSequenceWindow::askDelete(Key key) {
  // Tested before the entry, so a window that only views ignores the key without a beep.
  if (!m_editAllowed) return std::nullopt;
  if (m_cursor->isCommand()) return key;
  m_app.screen.beep();
  return std::nullopt;
}

// At the ends of the list the moves do nothing.
std::optional<Key> CodeSequenceWindow::moveInList(Key key) {
  // The highlighted row is read only after a move, and the cursor entry follows it, keeping bar
  // and entry in step.
  if (m_view.handleKey(key) == ListKey::Moved) {
    m_cursor = &m_listing.entryAt(*m_view.highlighted());
    placeCursor();
  }
  return std::nullopt;
}

Key CodeSequenceWindow::CodeSequenceKeys() {
  m_started = m_cursor;
  for (;;) {
    const Key key = m_app.screen.readKey();
    const CodeSequenceKey* row = MoveOf(keyTable(), key);
    if (row == nullptr) continue;
    // An empty result means go on reading. kKeyNone is a value, so it ends the loop just as F5
    // does.
    if (const std::optional<Key> end = (this->*(row->move.inWindow))(key)) return *end;
  }
}

namespace {

// How one opening ended. It outlives the view and the listing, so the cursor must point at an
// entry of the sequence itself.
struct Opening {
  Key action = kKeyNone;
  const SequenceEntry* cursor = nullptr;
};

// EditAtCurrent works on the current entry, so that is set first. The result is true even when the
// edit was abandoned: the window opens again either way.
bool editAtCursor(App& app, const SequenceEntry& cursor) {
  app.sequence->setCurrent(cursor);
  EditAtCurrent(app);
  return true;
}

// The current entry moves only after a yes. After a no it is unchanged, and the window opens again
// with the bar on it.
bool deleteCommand(App& app, const SequenceEntry& cursor) {
  CodeSequence& sequence = *app.sequence;
  if (app.messages->askYesNo("!!!", " Delete the current command ? (Y/N): ")) {
    sequence.setCurrent(cursor);
    EditorBeep(app, BeepCount(sequence.DeleteCurrentEntry()));
  }
  return true;
}

bool deleteCommandSet(App& app, const SequenceEntry& cursor) {
  CodeSequence& sequence = *app.sequence;
  if (app.messages->askYesNo("!!!", " Delete the current set of commands ? (Y/N): ")) {
    sequence.setCurrent(cursor);
    EditorBeep(app, BeepCount(sequence.DeleteCommandSet()));
  }
  return true;
}

}  // namespace

// One table serves three readers: HotKeysOf takes the hot-key rows, CodeSequenceKeys the inWindow
// moves and RunCodeSequenceWindow the afterClose work. A new editing key needs both parts of its
// move.
std::span<const CodeSequenceKey> CodeSequenceWindow::keyTable() {
  using W = CodeSequenceWindow;
  using Passed = std::optional<Key>;
  static constexpr std::array kTable{
      CodeSequenceKey{.key = kKeyF1,
                      .command = "Context-sensitive help",
                      .setName = "F1",
                      .hot = [](CodeSequenceLoop& s, Key) -> Passed {
                        showCodeSequenceHelp(s.app, s.editAllowed);
                        return std::nullopt;
                      }},
      // Between openings only questions read keys, and they suspend the hot keys.
      CodeSequenceKey{.key = kKeyF3,
                      .command = "View register summary at cursor",
                      .setName = "F3",
                      .hot = [](CodeSequenceLoop& s, Key) -> Passed {
                        if (s.open != nullptr) s.open->SummaryAtCursor();
                        return std::nullopt;
                      }},
      CodeSequenceKey{.key = kKeyUp, .command = "Move between commands", .move = {&W::moveInList}},
      CodeSequenceKey{
          .key = kKeyDown, .command = "Move between commands", .move = {&W::moveInList}},
      CodeSequenceKey{.key = kKeyPgUp,
                      .command = "Go to previous \"Apply Commands\"",
                      .move = {&W::jumpToMarker}},
      CodeSequenceKey{
          .key = kKeyPgDn, .command = "Go to next \"Apply Commands\"", .move = {&W::jumpToMarker}},
      CodeSequenceKey{
          .key = kKeyHome, .command = "Go to beginning of code sequence", .move = {&W::moveInList}},
      CodeSequenceKey{
          .key = kKeyEnd, .command = "Go to end of code sequence", .move = {&W::moveInList}},
      CodeSequenceKey{.key = kKeyEnter, .command = "Exit", .move = {&W::leaveHere}},
      CodeSequenceKey{.key = kKeyCtrlEnter, .command = "Exit", .move = {&W::leaveHere}},
      CodeSequenceKey{.key = kKeyEsc, .command = "Exit", .move = {&W::leaveWhereStarted}},
      CodeSequenceKey{.key = kKeyF5,
                      .command = "Edit register configuration at cursor",
                      .move = {&W::askEdit, editAtCursor}},
      CodeSequenceKey{.key = kKeyF6,
                      .command = "Delete command at cursor",
                      .move = {&W::askDelete, deleteCommand}},
      CodeSequenceKey{.key = kKeyF7,
                      .command = "Delete command set around cursor",
                      .move = {&W::askDelete, deleteCommandSet}},
  };
  return kTable;
}

void RunCodeSequenceWindow(App& app, bool editAllowed) {
  CodeSequence& sequence = *app.sequence;
  CodeSequenceLoop loop{app, editAllowed};
  // Holds for every round until the function returns. The loop object is declared before it
  // because the hot keys refer to it.
  const ScopedKeySet keySet(*app.keySets, CODE_SEQUENCE_KEYS,
                            HotKeysOf(CodeSequenceWindow::keyTable(), loop));

  for (;;) {
    Opening opening;
    {
      // Optional so that it can be built inside the try and still be used after it.
      std::optional<SequenceListing> listing;
      try {
        listing.emplace(sequence, app.device.levels);
      } catch (const std::bad_alloc&) {
        app.windows->ShowMemoryExceeded();
        return;
      }
      Window* window = app.windows->openOptional(WindowId::W_Cmds);
      if (window == nullptr) return;  // the low-memory notice has been shown
      CodeSequenceWindow view(app, *window, *listing, editAllowed);
      // Set before any key is read, so that F3 finds the view, and cleared before the view is
      // destroyed.
      loop.open = &view;
      view.MoveHighlight(sequence.current());
      opening.action = view.CodeSequenceKeys();
      opening.cursor = &view.cursorEntry();
      loop.open = nullptr;
      app.windows->close(WindowId::W_Cmds);
    }
    const CodeSequenceKey* row = MoveOf(CodeSequenceWindow::keyTable(), opening.action);
    if (row != nullptr && row->move.afterClose != nullptr) {
      // The work has already set the current entry where needed, so going round again must not set
      // it here: a deleted entry may be what the cursor points at.
      if (row->move.afterClose(app, *opening.cursor)) continue;
    }
    // Reached by Enter and Esc. After Esc the cursor is the entry the round began on, which is
    // already current.
    sequence.setCurrent(*opening.cursor);
    return;
  }
}

}  // namespace rvx
