// The Code Sequence window (the Command editor): the whole code sequence listed
// in W_Cmds, a highlight bar moved over its entries, and, when editing is
// allowed, the register configuration edited at the highlighted point (F5),
// the highlighted command deleted (F6) or the set around it deleted (F7).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "app/shell/key_sets.hpp"
#include "screen/keys.hpp"
#include "screen/list_view.hpp"
#include "screen/screen.hpp"
#include "sequence/listing.hpp"

namespace rvx {

struct App;
class SequenceEntry;
class Window;

// Runs the window until it is left. Enter (or Ctrl-Enter) makes the
// highlighted entry the sequence's current entry; Esc leaves current where it
// was. After each F5, F6 or F7 the listing is drawn again from the changed
// sequence with the highlight on the current entry. When the window cannot be
// opened the low-memory notice is shown and current stays as it was.
void RunCodeSequenceWindow(App& app, bool editAllowed);

// The listing as the rows of W_Cmds: the listing's row n on content row n,
// with a blank row above the head and one below the tail.
class ListingRows : public ListSource {
 public:
  ListingRows(const SequenceListing& listing, std::uint8_t text, std::uint8_t banner)
      : m_listing(listing), m_text(text), m_banner(banner) {}
  std::size_t rowCount() const override { return m_listing.rowCount() + 2; }
  void drawRow(std::size_t index, ListRow& row) const override;
  bool selectable(std::size_t index) const override {
    return index >= 1 && index <= m_listing.rowCount();
  }

 private:
  const SequenceListing& m_listing;
  std::uint8_t m_text;
  std::uint8_t m_banner;
};

class CodeSequenceWindow;

// What the window's hot keys work on: the window loop of RunCodeSequenceWindow,
// and the opening in progress (null between openings).
struct CodeSequenceLoop {
  App& app;
  bool editAllowed;
  const CodeSequenceWindow* open = nullptr;
};

// What a key does in the window: its move while the window is open (nothing:
// the window goes on; a key: the window closes with it), and once the window
// has closed for it, the work done at the highlighted entry (true: the window
// opens again on the changed sequence).
struct CodeSequenceAction {
  std::optional<Key> (CodeSequenceWindow::*inWindow)(Key key) = nullptr;
  bool (*afterClose)(App& app, const SequenceEntry& cursor) = nullptr;
  explicit constexpr operator bool() const { return inWindow != nullptr; }
};
using CodeSequenceKey = KeyCommand<CodeSequenceLoop, CodeSequenceAction>;

// One opening of W_Cmds over a listing of the sequence: the highlight bar and
// the keys that move it.
class CodeSequenceWindow {
 public:
  // The window's keys: CODE_SEQUENCE_KEYS (rows with a set name) and the keys
  // the window reads itself.
  static std::span<const CodeSequenceKey> keyTable();

  CodeSequenceWindow(App& app, Window& window, const SequenceListing& listing, bool editAllowed);

  // Moves the highlight bar to `entry`, scrolling as little as needed for its
  // row to show, and puts the window's cursor at the start of the bar.
  void MoveHighlight(const SequenceEntry& entry);
  // Reads keys until an action is asked for (F5, F6 or F7) or the window is to
  // be left (kKeyNone); Esc first puts the bar back where it started. Keys the
  // table does not hold are ignored.
  Key CodeSequenceKeys();

  const SequenceEntry& cursorEntry() const { return *m_cursor; }
  // F3: the register summary replayed up to and including the cursor entry.
  void SummaryAtCursor() const;
  // Listing rows formatted so far: what opening and moving have cost.
  std::size_t rowsDrawn() const { return m_view.rowsDrawn(); }

 private:
  void placeCursor();
  // The table's moves.
  std::optional<Key> jumpToMarker(Key key);
  std::optional<Key> leaveWhereStarted(Key key);
  std::optional<Key> leaveHere(Key key);
  std::optional<Key> askEdit(Key key);
  std::optional<Key> askDelete(Key key);
  std::optional<Key> moveInList(Key key);

  App& m_app;
  Window& m_window;
  const SequenceListing& m_listing;
  const bool m_editAllowed;
  ListingRows m_rows;
  ListView m_view;
  const SequenceEntry* m_cursor;
  const SequenceEntry* m_started = nullptr;  // where the bar stood when CodeSequenceKeys began
  // A new screen height gives the window another height: the list is shown
  // again in it.
  Screen::ResizeHandler m_resized;
};

}  // namespace rvx
