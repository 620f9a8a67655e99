/*
 * Shows the sequence listing in a scrolling window, moves a highlight through it by key, and
 * starts the edit or deletion the user picks. Each pass of the loop in RunCodeSequenceWindow
 * builds a new listing, opens the window and waits for a key that ends the browsing. Window and
 * listing are gone before the sequence is changed, because a listing refuses rows once its
 * sequence has a new revision. Only the action key and the highlighted entry are carried out of a
 * pass.
 */
#include "sequence/ui/code_sequence_window.hpp"

#include <new>
#include <optional>

#include "editor/ui/register_editor.hpp"
#include "editor/ui/register_summary.hpp"
#include "screen/screen.hpp"
#include "screen/window.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/ui/edit_at.hpp"
#include "shell/app.hpp"
#include "shell/help_pages.hpp"
#include "shell/key_sets.hpp"
#include "shell/messages.hpp"
#include "shell/windows.hpp"

namespace rvx {

CodeSequenceWindow::CodeSequenceWindow(App& app, Window& window, const SequenceListing& listing,
                                       bool editAllowed)
    : m_app(app),
      m_window(window),
      m_listing(listing),
      m_editAllowed(editAllowed),
      m_textColour(window.colours().text),
      m_bannerColour(window.colours().border),
      m_barColour(window.colours().fieldEdit) {
  draw();
}

void CodeSequenceWindow::drawRow(int windowRow, std::size_t row) {
  m_window.clearLine(windowRow);
  if (row == 0 || row > m_listing.rowCount()) return;  // the blank rows round the list
  for (const ListingText& text : m_listing.rowTexts(row)) {
    m_window.write(windowRow, text.column, text.text,
                   text.colour == ListingColour::Banner ? m_bannerColour : m_textColour);
  }
  // While m_cursor is null no row gets the bar. It is painted after the texts because it recolours
  // cells already written.
  if (m_cursor != nullptr && m_listing.rowOf(*m_cursor) == row)
    m_window.paint(windowRow, kEntryColumn, kBarWidth, m_barColour);
}

void CodeSequenceWindow::draw() {
  Screen::UpdateBatch batch(m_window.screen());
  for (int line = 0; line < m_window.innerHeight(); ++line)
    drawRow(line, m_firstRow + static_cast<std::size_t>(line));
}

void CodeSequenceWindow::scrollToShow(std::size_t row) {
  const auto height = static_cast<std::size_t>(m_window.innerHeight());
  if (row < m_firstRow) {
    m_firstRow = row;
  } else if (row >= m_firstRow + height) {
    // Scrolls just far enough to make the row the bottom line: with height 20 and m_firstRow 1,
    // row 25 gives 25 - 20 + 1 = 6, so rows 6 to 25 show.
    m_firstRow = row - height + 1;
  }
}

void CodeSequenceWindow::MoveHighlight(const SequenceEntry* entry) {
  m_cursor = entry;
  if (entry != nullptr) scrollToShow(m_listing.rowOf(*entry));
  draw();
  // scrollToShow has brought the row into the window, so the difference is a window line from 0 to
  // height - 1.
  if (entry != nullptr)
    m_window.setCursor(static_cast<int>(m_listing.rowOf(*entry) - m_firstRow), kEntryColumn);
}

// MoveHighlight must have set an entry first, since m_cursor is dereferenced at each key. Returns
// F5, F6 or F7 for the caller to carry out, and kKeyNone when the user leaves.
Key CodeSequenceWindow::CodeSequenceKeys() {
  const SequenceEntry* const remembered = m_cursor;
  Screen& screen = m_app.screen;
  for (;;) {
    const Key key = screen.readKey();
    const SequenceEntry& at = *m_cursor;
    switch (key) {
      case kKeyUp:
        if (at.previous() != nullptr) MoveHighlight(at.previous());
        break;
      case kKeyDown:
        if (at.next() != nullptr) MoveHighlight(at.next());
        break;
      case kKeyPgUp:
      case kKeyPgDn: {
        // Page keys jump between reset and apply entries, not by screen height, and beep when
        // there is no marker that way; the arrow keys stay silent at the ends.
        const SequenceEntry* marker =
            key == kKeyPgUp ? CodeSequence::PreviousMarker(at) : CodeSequence::NextMarker(at);
        if (marker != nullptr) {
          MoveHighlight(marker);
        } else {
          screen.beep();
        }
        break;
      }
      case kKeyHome:
        MoveHighlight(&m_listing.entryAt(1));
        break;
      case kKeyEnd:
        MoveHighlight(&m_listing.entryAt(m_listing.rowCount()));
        break;
      case kKeyEsc:
        // Puts the highlight back on the entry it started from, so the caller, which makes the
        // highlighted entry current on leaving, keeps the old one.
        MoveHighlight(remembered);
        return kKeyNone;
      case kKeyEnter:
      case kKeyCtrlEnter:
        return kKeyNone;
      case kKeyF5:
        if (m_editAllowed) return key;
        break;
      case kKeyF6:
        if (!m_editAllowed) break;
        // Deleting works from a command only; on a marker the key beeps and browsing goes on. F5
        // is taken on any entry.
        if (at.isCommand()) return key;
        screen.beep();
        break;
      case kKeyF7:
        if (!m_editAllowed) break;
        if (at.isCommand()) return key;
        screen.beep();
        break;
      default:
        break;
    }
  }
}

namespace {

struct Opening {
  Key action = kKeyNone;
  const SequenceEntry* cursor = nullptr;
};

}  // namespace

void RunCodeSequenceWindow(App& app, bool editAllowed) {
  CodeSequence& sequence = *app.sequence;
  // F3 shows the values at the highlighted entry of the opening in progress.
  const CodeSequenceWindow* open = nullptr;
  // Registered once for all passes, while each pass has its own view. F3 therefore reaches the
  // view through open, captured by reference, and uses the current entry whenever open is null.
  const ScopedKeySet keySet(*app.keySets, CODE_SEQUENCE_KEYS,
                            {{kKeyF1, consumeKey([&app, editAllowed] {
                                showCodeSequenceHelp(app, editAllowed);
                              })},
                             {kKeyF3, consumeKey([&app, &open] {
                                ShowRegisterSummaryAt(app, open != nullptr
                                                               ? open->cursorEntry()
                                                               : &app.sequence->current());
                              })}});

  for (;;) {
    // Declared outside the inner block to outlive the view; its cursor points to an entry of the
    // sequence, not into the listing.
    Opening opening;
    {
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
      open = &view;
      view.MoveHighlight(&sequence.current());
      opening.action = view.CodeSequenceKeys();
      opening.cursor = view.cursorEntry();
      // Cleared before the view is destroyed, so that F3 cannot follow a dangling pointer during
      // the edit or the questions below.
      open = nullptr;
      app.windows->close(WindowId::W_Cmds);
    }
    const SequenceEntry& cursor = *opening.cursor;
    switch (opening.action) {
      case kKeyF5:
        sequence.setCurrent(cursor);
        EditAtCurrent(app);
        break;
      case kKeyF6:
        // Current moves only after a yes. After a no, the next pass highlights the entry that was
        // current before.
        if (app.messages->askYesNo("!!!", " Delete the current command ? (Y/N): ")) {
          sequence.setCurrent(cursor);
          EditorBeep(app, BeepCount(sequence.DeleteCurrentEntry()));
        }
        break;
      case kKeyF7:
        if (app.messages->askYesNo("!!!", " Delete the current set of commands ? (Y/N): ")) {
          sequence.setCurrent(cursor);
          EditorBeep(app, BeepCount(sequence.DeleteCommandSet()));
        }
        break;
      default:
        sequence.setCurrent(cursor);
        return;
    }
  }
}

}  // namespace rvx
