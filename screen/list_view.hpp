// A list view: a vertical list of rows shown in a window, drawn on demand
// from a row source, with a highlighted row that keys move.
//
// The source says how many rows there are and draws one row when asked;
// the view asks only for the rows in view, so a list of 100,000 rows costs
// the rows on screen whatever the key. The view keeps its own position (the
// first row in view and the highlighted row) whether or not it is shown in
// a window, so a menu can keep its highlight while its window is closed.
//
//   class Names : public ListSource {
//     std::size_t rowCount() const override { return names.size(); }
//     void drawRow(std::size_t i, ListRow& row) const override { row.write(0, names[i]); }
//   };
//   ListView view(names, options);
//   view.attach(window);                 // fills the window's inner area
//   for (;;) {
//     const Key key = screen.readKey();
//     const ListKey done = view.handleKey(key);    // Up / Down / PgUp / PgDn / Home / End
//     if (done == ListKey::AtEnd) screen.beep();  // if the caller wants a beep
//     if (done != ListKey::Unhandled) continue;
//     ...                                         // every other key is the caller's
//   }
//
// Moves: previous / next row, a page up / down (the rows in view), the first
// / last row. Rows the source marks not selectable (separators) are skipped.
// A move that cannot go anywhere returns false and changes nothing.
// The highlighted row is drawn as the source draws it with the highlight
// colour painted over a span of it (the whole row by default). Without a
// highlight (a page of text) the moves scroll the view instead.
//
// A window with a scroll marker shows the view's position in the whole list
// (Window::setScrollExtent).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "screen/cells.hpp"
#include "screen/keys.hpp"

namespace rvx {

class Window;
class Screen;

// One row being drawn: a line of cells as wide as the list, blank in the
// list's text colour to begin with. Writes past its end are cut off.
class ListRow {
 public:
  ListRow(std::vector<Cell>& cells, std::uint8_t textAttr) : m_cells(cells), m_text(textAttr) {}
  int width() const { return static_cast<int>(m_cells.size()); }
  std::uint8_t textAttr() const { return m_text; }
  void write(int col, std::string_view text) { write(col, text, m_text); }
  void write(int col, std::string_view text, std::uint8_t attr);
  void put(int col, std::uint8_t ch, std::uint8_t attr);
  // Changes the colour of `length` cells and keeps their characters.
  void paint(int col, int length, std::uint8_t attr);

 private:
  std::vector<Cell>& m_cells;
  std::uint8_t m_text;
};

class ListSource {
 public:
  virtual ~ListSource() = default;
  virtual std::size_t rowCount() const = 0;
  // Draws row `index` (less than rowCount()). Called only for rows in view.
  virtual void drawRow(std::size_t index, ListRow& row) const = 0;
  // Whether the highlight may stop on the row.
  virtual bool selectable(std::size_t /*index*/) const { return true; }
};

// The keys of the moves; kKeyNone leaves a move without a key.
struct ListViewKeys {
  Key previous = kKeyUp;
  Key next = kKeyDown;
  Key pageUp = kKeyPgUp;
  Key pageDown = kKeyPgDn;
  Key first = kKeyHome;
  Key last = kKeyEnd;
};

struct ListViewOptions {
  std::uint8_t text = kDefaultAttr;  // colour of the rows
  std::uint8_t highlight = 0x70;     // painted over the highlighted row's span
  int highlightCol = 0;              // the span: from this column of the row ...
  int highlightWidth = -1;           // ... this many cells (-1: to the row's end)
  bool highlightRow = true;          // false: no highlight; moves scroll the view
  // The highlight may be on no row until a move puts it on one (a pick list
  // opened on a value that is none of its names); otherwise the first
  // selectable row is highlighted when there is none.
  bool mayHighlightNone = false;
  bool wrap = false;  // previous / next wrap round at the ends
  ListViewKeys keys;
};

// What a key did to a list view.
enum class ListKey {
  Unhandled,  // not one of the list's keys: the caller's
  Moved,
  AtEnd,  // one of the list's keys, but the move could not go anywhere
};

class ListView {
 public:
  explicit ListView(const ListSource& source, ListViewOptions options = {});
  ListView(const ListView&) = delete;
  ListView& operator=(const ListView&) = delete;

  const ListViewOptions& options() const { return m_options; }
  // Changes the highlight span (for rows whose width is known only later).
  void setHighlightSpan(int col, int width) {
    m_options.highlightCol = col;
    m_options.highlightWidth = width;
  }

  // Shows the list in a window: `height` content rows from `top`, `width`
  // columns from `left` (content coordinates), and draws the rows in view.
  void attach(Window& window, int top, int left, int height, int width);
  // The same over the window's whole inner area.
  void attach(Window& window);
  // Stops drawing (before the window closes); the position is kept.
  void detach() { m_window = nullptr; }
  bool attached() const { return m_window != nullptr; }

  std::size_t rowCount() const { return m_source.rowCount(); }
  // Rows in view: the attached height (1 while detached).
  int height() const { return m_height; }
  std::size_t firstVisible() const { return m_first; }
  // The highlighted row; nothing for an empty list, or one without a
  // selectable row, or a list without highlight.
  std::optional<std::size_t> highlighted() const { return m_highlighted; }

  // Highlights a selectable row, scrolling as little as needed to show it;
  // false when the row cannot be highlighted or already is.
  bool select(std::size_t index);
  bool next();
  bool previous();
  bool pageDown();
  bool pageUp();
  bool first();
  bool last();
  // Scrolls so that `index` is the first row in view (as far as the list
  // allows); the highlight stays where it is.
  void scrollTo(std::size_t index);

  // Runs the move bound to `key`.
  ListKey handleKey(Key key);

  // The source changed: the row count may differ, the rows in view are
  // drawn again and the highlight is kept on a selectable row.
  void refresh();

  // Rows the source was asked to draw so far (what a key costs).
  std::size_t rowsDrawn() const { return m_rowsDrawn; }

 private:
  bool moveTo(std::optional<std::size_t> target);
  bool scrollBy(long delta);
  std::optional<std::size_t> selectableFrom(std::size_t index, int step) const;
  // Scrolls as little as needed for row `index` to be in view.
  void bringIntoView(std::size_t index);
  void clampFirst();
  void drawRows();
  void drawRow(std::size_t index);
  // The rows in view moved since `first` was the first: tells the window.
  void rowsMovedFrom(std::size_t first);
  void showPosition();

  const ListSource& m_source;
  ListViewOptions m_options;
  Window* m_window = nullptr;
  bool m_ownsMarker = false;  // attached to the window's whole inner area
  int m_top = 0;
  int m_left = 0;
  int m_height = 1;
  int m_width = 0;
  std::size_t m_first = 0;
  std::optional<std::size_t> m_highlighted;
  std::vector<Cell> m_rowCells;
  std::size_t m_rowsDrawn = 0;
};

}  // namespace rvx
