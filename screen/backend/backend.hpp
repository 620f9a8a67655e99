// What the screen layer needs of a display: its size, a way to show the
// composed cells, a key source and a bell. The real terminal and the headless
// test display implement it.
#pragma once

#include <chrono>
#include <optional>

#include "screen/cells.hpp"
#include "screen/keys.hpp"

namespace rvx {

struct TerminalSize {
  int rows = kScreenRows;
  int cols = kScreenCols;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// Rows top to bottom of the next frame show what rows top + by to bottom + by
// showed in the frame before (at least over part of their width): the content
// of a window moved by whole rows, up for a positive `by`.
struct RowMove {
  int top = 0;
  int bottom = 0;
  int by = 0;
  friend bool operator==(const RowMove&, const RowMove&) = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual TerminalSize size() const = 0;
  // Shows the composed screen. A backend may write only what differs from
  // the frame it showed last.
  virtual void draw(const CellGrid& cells, CursorState cursor) = 0;
  // Announces, just before a draw, how rows of the frame moved since the
  // frame before. A hint: the frame drawn next is whole in any case, and a
  // backend that cannot move rows ignores it.
  virtual void rowsMoved(const RowMove& /*move*/) {}
  // The next key. Without a wait it blocks until a key comes; with a wait it
  // returns nothing when none came in that time.
  virtual std::optional<Key> readKey(std::optional<std::chrono::milliseconds> wait) = 0;
  // A key that has already arrived, taken without waiting; nothing when none
  // has. The screen shows its frame only when this finds nothing, so keys
  // typed ahead are handled without a frame for each.
  virtual std::optional<Key> pollKey() { return std::nullopt; }
  virtual void beep() = 0;
};

}  // namespace rvx
