// Pick lists: a list of names (each with the code it stands for) shown in a
// pop-up window, from which the user picks one.
//
// A list has its place (top row, left column), the most lines it shows, a
// title and name/code pairs. A name that begins with '<' is a placeholder
// ("< Data >"): it stands for a value the user types and cannot be chosen.
//
// A pop-up opens with one name highlighted, or with none (the value being
// edited is none of the names).
//
// Keys while a pop-up runs (PickList::run):
//   End / Home            next / previous name (beep at the last / first);
//                         with none highlighted, both go to the first name
//   Ctrl-End / Ctrl-Home  a page of names down / up, stopping at the ends
//   Enter                 choose the highlighted name; with none
//                         highlighted, keep the value as it is
//   Up, Down              leave: the caller moves to another field
//   Esc                   cancel
//   a printable key       type: the caller starts a typed entry with it
//   any other key         handed back to the caller as Other
// A caller that wants to treat keys its own way uses PickListPopup directly.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_table.hpp"
#include "screen/keys.hpp"
#include "screen/list_view.hpp"
#include "screen/window.hpp"

namespace rvx {

class Screen;

struct PickItem {
  std::string name;
  std::string code;  // for plain names, the name itself
};

// How a pop-up looks.
struct PickListStyle {
  ColourSet colours;  // frame = border, names = text, highlight = fieldEdit, title = title
  BorderStyle border = BorderStyle::Double;
  bool scrollMarker = true;
  // The list's row is one of an 80 x 25 screen; on a screen of another
  // height the pop-up keeps its distance from the bottom edge.
  bool followsBottom = false;
};

struct PickResult {
  // Keep: Enter with no name highlighted.
  enum class Kind { Chosen, Keep, Leave, Cancel, Type, Other };
  Kind kind = Kind::Cancel;
  std::optional<std::size_t> index;  // the name highlighted when it ended (always for Chosen)
  Key key = kKeyNone;                // the key that ended the pop-up
};

class PickList {
 public:
  PickList(int row, int col, int maxLines, std::string title, std::vector<PickItem> items);

  int row() const { return m_row; }
  int col() const { return m_col; }
  int maxLines() const { return m_maxLines; }
  const std::string& title() const { return m_title; }
  const std::vector<PickItem>& items() const { return m_items; }
  std::size_t size() const { return m_items.size(); }
  bool isPlaceholder(std::size_t index) const;
  // The first item whose code equals the text exactly.
  std::optional<std::size_t> findCode(std::string_view code) const;
  // True when the text equals the code of a placeholder item.
  bool isPlaceholderCode(std::string_view code) const;

  // Width of the names area: the longest name, or the title if longer.
  int width() const;
  // Lines shown: the number of items, at most maxLines (at least 1).
  int visibleLines() const;
  // The pop-up's outer rectangle, moved left / up to stay on a screen of
  // `screenRows` rows.
  WindowSpec popupSpec(const PickListStyle& style, int screenRows = kScreenRows) const;

  // Opens the pop-up with `start` highlighted (none: no name), runs it until
  // one of the ending keys above, closes it and reports how it ended.
  PickResult run(Screen& screen, const PickListStyle& style,
                 std::optional<std::size_t> start = 0) const;

 private:
  int m_row;
  int m_col;
  int m_maxLines;
  std::string m_title;
  std::vector<PickItem> m_items;
};

// An open pop-up of a pick list: a list view over the names in its own
// window, which closes when the pop-up is destroyed. Moving the highlight
// beeps and returns false when it cannot move.
class PickListPopup {
 public:
  PickListPopup(Screen& screen, const PickList& list, const PickListStyle& style,
                std::optional<std::size_t> start = 0);
  ~PickListPopup();
  PickListPopup(const PickListPopup&) = delete;
  PickListPopup& operator=(const PickListPopup&) = delete;

  std::optional<std::size_t> highlighted() const { return m_view.highlighted(); }
  bool highlight(std::size_t index);
  bool next();
  bool previous();
  bool pageDown();
  bool pageUp();
  // Handles the keys of the pop-up; nothing for a key that does not end it
  // (a moving key). A key the table does not hold types when printable and
  // is handed back as Other otherwise.
  std::optional<PickResult> handleKey(Key key);

  using Move = std::optional<PickResult> (PickListPopup::*)(Key key);
  using Keys = KeyCommand<PickListPopup, Move>;
  // The pop-up's keys.
  static std::span<const Keys> keyTable();
  Window* window() { return m_window; }

 private:
  // The names as the list view's rows.
  class Names final : public ListSource {
   public:
    explicit Names(const PickList& list) : m_list(list) {}
    std::size_t rowCount() const override { return m_list.size(); }
    void drawRow(std::size_t index, ListRow& row) const override;

   private:
    const PickList& m_list;
  };
  bool moved(bool done);
  // The table's moves.
  std::optional<PickResult> step(Key key);
  std::optional<PickResult> choose(Key key);
  std::optional<PickResult> leave(Key key);
  std::optional<PickResult> cancel(Key key);

  Screen& m_screen;
  Names m_names;
  ListView m_view;
  Window* m_window = nullptr;
};

}  // namespace rvx
