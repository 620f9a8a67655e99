// The Code Sequence window (the Command editor): the whole code sequence listed
// in W_Cmds, a highlight bar moved over its entries, and, when editing is
// allowed, the register configuration edited at the highlighted point (F5),
// the highlighted command deleted (F6) or the set around it deleted (F7).
#pragma once

#include <cstdint>

#include "screen/keys.hpp"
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

// One opening of W_Cmds over a listing of the sequence: the highlight bar and
// the keys that move it.
class CodeSequenceWindow {
 public:
  CodeSequenceWindow(App& app, Window& window, const SequenceListing& listing, bool editAllowed);

  // Moves the highlight bar to `entry` (none: no bar) and scrolls so that its
  // row shows.
  void MoveHighlight(const SequenceEntry* entry);
  // Reads keys until an action is asked for (F5, F6 or F7) or the window is to
  // be left (kKeyNone); Esc first puts the bar back where it started.
  Key CodeSequenceKeys();

  const SequenceEntry* cursorEntry() const { return m_cursor; }

 private:
  // Content rows of W_Cmds: a blank row above the head and one below the tail.
  std::size_t contentRows() const { return m_listing.rowCount() + 2; }
  void scrollToShow(std::size_t row);
  void draw();
  void drawRow(int windowRow, std::size_t row);

  App& m_app;
  Window& m_window;
  const SequenceListing& m_listing;
  const bool m_editAllowed;
  const SequenceEntry* m_cursor = nullptr;
  std::size_t m_firstRow = 0;  // the content row shown on the window's first line
  std::uint8_t m_textColour;
  std::uint8_t m_bannerColour;
  std::uint8_t m_barColour;
};

}  // namespace rvx
