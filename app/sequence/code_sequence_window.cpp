#include "app/sequence/code_sequence_window.hpp"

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
        m_view.attach(m_window);
        placeCursor();
      }) {
  m_view.attach(window);
  placeCursor();
}

void CodeSequenceWindow::placeCursor() {
  const std::size_t row = m_listing.rowOf(*m_cursor);
  m_window.setCursor(static_cast<int>(row - m_view.firstVisible()), kEntryColumn);
}

void CodeSequenceWindow::SummaryAtCursor() const {
  ShowRegisterSummaryAt(m_app, m_cursor);
}

void CodeSequenceWindow::MoveHighlight(const SequenceEntry& entry) {
  m_cursor = &entry;
  m_view.select(m_listing.rowOf(entry));
  placeCursor();
}

Key CodeSequenceWindow::CodeSequenceKeys() {
  const SequenceEntry& remembered = *m_cursor;
  Screen& screen = m_app.screen;
  for (;;) {
    const Key key = screen.readKey();
    const SequenceEntry& at = *m_cursor;
    switch (key) {
      case kKeyPgUp:
      case kKeyPgDn: {
        const SequenceEntry* marker =
            key == kKeyPgUp ? CodeSequence::PreviousMarker(at) : CodeSequence::NextMarker(at);
        if (marker != nullptr) {
          MoveHighlight(*marker);
        } else {
          screen.beep();
        }
        break;
      }
      case kKeyEsc:
        MoveHighlight(remembered);
        return kKeyNone;
      case kKeyEnter:
      case kKeyCtrlEnter:
        return kKeyNone;
      case kKeyF5:
        if (m_editAllowed) return key;
        break;
      case kKeyF6:  // deletes the command
      case kKeyF7:  // deletes the set around the command
        if (!m_editAllowed) break;
        if (at.isCommand()) return key;
        screen.beep();
        break;
      default:
        // Up, Down, Home, End; at the ends they do nothing. Other keys are ignored.
        if (m_view.handleKey(key) == ListKey::Moved) {
          m_cursor = &m_listing.entryAt(*m_view.highlighted());
          placeCursor();
        }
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
  // The opening in progress, whose cursor F3 shows the values at. Between
  // openings only questions read keys, and they suspend the hot keys.
  const CodeSequenceWindow* open = nullptr;
  const ScopedKeySet keySet(
      *app.keySets, CODE_SEQUENCE_KEYS,
      {{kKeyF1, consumeKey([&app, editAllowed] { showCodeSequenceHelp(app, editAllowed); })},
       {kKeyF3, consumeKey([&open] {
          if (open != nullptr) open->SummaryAtCursor();
        })}});

  for (;;) {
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
      view.MoveHighlight(sequence.current());
      opening.action = view.CodeSequenceKeys();
      opening.cursor = &view.cursorEntry();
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
