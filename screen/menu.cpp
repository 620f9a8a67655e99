/*
 * Builds menu bars and pull-downs, shows them in windows and runs the keyboard loop over them. A
 * bar keeps its own highlight index and draws its items itself, while a pull-down leaves highlight
 * and item rows to a list view that reads the menu's items through a row source; code that tests
 * m_list is choosing between the two. The loop reads a key, offers it to the caller's hook, then
 * looks up its move by whether a pull-down is open. A move that returns a key ends the loop, and
 * that key goes to the caller.
 */
#include "screen/menu.hpp"

#include <algorithm>
#include <array>

#include "screen/screen.hpp"

namespace rvx {

Menu::Menu(Kind kind, int row, int col, MenuStyle style)
    : m_kind(kind), m_row(row), m_col(col), m_style(style) {
  if (m_kind == Kind::PullDown) {
    ListViewOptions options;
    options.text = m_style.item;
    options.highlight = m_style.highlight;
    options.highlightCol = 1;  // inside the frame
    options.wrap = true;
    m_list = std::make_unique<ListView>(m_rows, options);
  }
}

Menu::~Menu() {
  // Closes the window of a menu that is still shown, so the Screen must outlive it.
  hide();
}

MenuItem& Menu::add(MenuItem item) {
  m_items.push_back(std::move(item));
  if (m_list) {
    // Rereads the row count, and lets the first selectable item take the highlight when there was
    // none.
    m_list->refresh();
  } else if (!m_items[m_highlighted].selectable()) {
    moveHighlight(1);
  }
  return m_items.back();
}

void Menu::addSeparator() {
  MenuItem item;
  item.separator = true;
  m_items.push_back(std::move(item));
  if (m_list) m_list->refresh();
}

std::size_t Menu::highlighted() const {
  // 0 also stands for a pull-down with no highlight, so a caller must check that there are items
  // before using it as an index.
  return m_list ? m_list->highlighted().value_or(0) : m_highlighted;
}

Menu& Menu::addPullDown(MenuItem item, int row, int col, MenuStyle style) {
  item.pullDown = std::make_shared<Menu>(Kind::PullDown, row, col, style);
  // The pull-down is held through a shared pointer, so this reference stays good when its item is
  // moved, for as long as an item keeps the pointer.
  return *add(std::move(item)).pullDown;
}

void Menu::setHighlighted(std::size_t index) {
  if (index >= m_items.size() || !m_items[index].selectable()) return;
  if (m_list) {
    m_list->select(index);
    return;
  }
  m_highlighted = index;
  redraw();
}

void Menu::moveHighlight(int step) {
  if (m_list) {
    // The list moves one selectable row at a time, so the step is repeated rather than added to an
    // index.
    for (int i = 0; i < std::abs(step); ++i) step > 0 ? m_list->next() : m_list->previous();
    return;
  }
  if (m_items.empty()) return;
  const auto n = static_cast<int>(m_items.size());
  int index = static_cast<int>(m_highlighted);
  for (int tries = 0; tries < n; ++tries) {
    // The second modulo brings a negative remainder back into range: with 4 items, 0 and step -1
    // give -1, then 3. At most n tries are made, so a bar with nothing selectable keeps its
    // highlight.
    index = ((index + step) % n + n) % n;
    if (m_items[static_cast<std::size_t>(index)].selectable()) {
      setHighlighted(static_cast<std::size_t>(index));
      return;
    }
  }
}

namespace {

Key firstLetter(const std::string& text) {
  const auto pos = text.find_first_not_of(' ');
  return pos == std::string::npos ? kKeyNone : static_cast<unsigned char>(text[pos]);
}

}  // namespace

bool Menu::highlightByKey(Key key) {
  if (m_items.empty() || key == kKeyNone) return false;
  const std::size_t n = m_items.size();
  const std::size_t from = highlighted();
  // The search starts after the highlighted item and reaches that item last, so repeated presses
  // go round the items that share a key. Hot keys are tried over the whole menu before first
  // letters, and so win over them.
  for (std::size_t step = 1; step <= n; ++step) {
    const std::size_t i = (from + step) % n;
    if (m_items[i].selectable() && m_items[i].hotKey == key) {
      setHighlighted(i);
      return true;
    }
  }
  if (!isPrintable(key)) return false;
  for (std::size_t step = 1; step <= n; ++step) {
    const std::size_t i = (from + step) % n;
    if (m_items[i].selectable() && toUpperKey(firstLetter(m_items[i].text)) == toUpperKey(key)) {
      setHighlighted(i);
      return true;
    }
  }
  return false;
}

// Gives a screen column: with m_col 2, padding 1 and a first item "File", the second item starts
// at 2 + 4 + 2 = 8. An index equal to the item count gives the column after the last item, from
// which width() takes the length of the bar.
int Menu::itemColumn(std::size_t index) const {
  int col = m_col;
  for (std::size_t i = 0; i < index && i < m_items.size(); ++i) {
    col += static_cast<int>(m_items[i].text.size()) + 2 * m_style.padding;
  }
  return col;
}

int Menu::width() const {
  if (m_kind == Kind::Bar) return itemColumn(m_items.size()) - m_col;
  std::size_t longest = 0;
  for (const auto& item : m_items) longest = std::max(longest, item.text.size());
  // The longest text, padding on both sides and the two frame columns: 4 characters with padding 1
  // make 8.
  return static_cast<int>(longest) + 2 * m_style.padding + 2;
}

int Menu::height() const {
  return m_kind == Kind::Bar ? 1 : static_cast<int>(m_items.size()) + 2;
}

void Menu::show(Screen& screen) {
  if (m_window != nullptr) return;
  // Set before any drawing, because the frame and the item rows take their border characters from
  // the screen.
  m_screen = &screen;
  WindowSpec spec;
  spec.name = m_kind == Kind::Bar ? "menu bar" : "pull-down";
  spec.top = m_row;
  spec.left = m_col;
  spec.bottom = std::min(m_row + height() - 1, screen.rows() - 1);
  // A menu reaching past the screen edge is cut there; an empty bar has width 0 and still gets one
  // column.
  spec.right = std::min(m_col + std::max(width(), 1) - 1, kScreenCols - 1);
  spec.colours = ColourSet{m_style.frame, m_style.item,      m_style.item,
                           m_style.item,  m_style.highlight, m_style.frame};
  m_window = screen.open(spec);
  if (m_window == nullptr) return;
  if (m_list) {
    drawFrame();
    // The span has to be set before attach(), which draws the rows at once. It leaves out the
    // first and last columns, so the sides keep the frame colour.
    m_list->setHighlightSpan(1, width() - 2);
    // The list starts below the top frame line but covers the full width, since the item rows draw
    // the sides themselves.
    m_list->attach(*m_window, 1, 0, static_cast<int>(m_items.size()), width());
    return;
  }
  redraw();
}

void Menu::hide() {
  // Detached before the window closes so that the list cannot draw into it; the highlight is kept
  // for the next show().
  if (m_list) m_list->detach();
  if (m_window == nullptr || m_screen == nullptr) return;
  m_screen->close(*m_window);
  m_window = nullptr;
}

void Menu::redraw() {
  if (m_window == nullptr) return;
  Window& w = *m_window;
  const std::string pad(static_cast<std::size_t>(m_style.padding), ' ');
  if (m_kind == Kind::Bar) {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      const auto attr = i == m_highlighted ? m_style.highlight : m_style.item;
      // itemColumn() counts from the screen's edge, so m_col is taken off to get a column of the
      // window.
      w.write(0, itemColumn(i) - m_col, pad + m_items[i].text + pad, attr);
    }
    return;
  }
  drawFrame();
  m_list->refresh();
}

// A pull-down draws its own frame so that separators can meet it in tees:
// the top and bottom lines here, the sides with each item row.
void Menu::drawFrame() {
  Window& w = *m_window;
  const BorderTable& t = m_screen->borderTable(m_style.border);
  const int inner = width() - 2;
  const int last = height() - 1;
  const std::uint8_t frame = m_style.frame;
  w.put(0, 0, t[kBorderTopLeft], frame);
  w.put(0, inner + 1, t[kBorderTopRight], frame);
  w.put(last, 0, t[kBorderBottomLeft], frame);
  w.put(last, inner + 1, t[kBorderBottomRight], frame);
  for (int c = 1; c <= inner; ++c) {
    w.put(0, c, t[kBorderHorizontal], frame);
    w.put(last, c, t[kBorderHorizontal], frame);
  }
}

// Draws an item with its piece of both sides, or a separator as a line joined to them by tees. It
// needs m_screen, which show() has set by the time the list has a window to draw in.
void Menu::Rows::drawRow(std::size_t index, ListRow& row) const {
  const BorderTable& t = m_menu.m_screen->borderTable(m_menu.m_style.border);
  const MenuItem& item = m_menu.m_items[index];
  const int inner = row.width() - 2;
  const std::uint8_t frame = m_menu.m_style.frame;
  if (item.separator) {
    row.put(0, t[kBorderLeftTee], frame);
    for (int c = 1; c <= inner; ++c) row.put(c, t[kBorderHorizontal], frame);
    row.put(inner + 1, t[kBorderRightTee], frame);
    return;
  }
  row.put(0, t[kBorderVertical], frame);
  row.put(inner + 1, t[kBorderVertical], frame);
  row.write(1 + m_menu.m_style.padding, item.text);
}

// One run of the keyboard over a bar and its pull-downs. m_pullDown decides which menu has the
// keys and which column of the key table applies. The moves that return a key are those used on
// the bar, so a run that returns normally has no pull-down open; the bar itself stays shown.
class MenuRun {
 public:
  MenuRun(Screen& screen, Menu& bar) : m_screen(screen), m_bar(bar) {
    if (!bar.shown()) bar.show(screen);
    // A pull-down left open (by a run that ended in an exception) goes on.
    for (auto& barItem : bar.items()) {
      if (barItem.pullDown && barItem.pullDown->shown()) m_pullDown = barItem.pullDown.get();
    }
  }

  Key run(const MenuKeyHook& hook) {
    describe();
    for (;;) {
      Key key = m_screen.readKey();
      if (hook) {
        MenuRunState state{m_screen, m_bar, m_pullDown};
        const auto passed = hook(state, key);
        // A hook asks for the pull-down to be closed by clearing state.pullDown, and gets it
        // whether it consumes the key or passes it on.
        if (m_pullDown != nullptr && state.pullDown == nullptr) closePullDown();
        if (!passed) {
          describe();
          continue;
        }
        key = *passed;
      }
      const MenuKey* row = MoveOf(MenuKeyTable(), key);
      // A row may have a move for one place only: Up on the bar finds its row but a null move, and
      // goes on to highlightByKey() like a key without a row.
      const auto move = row == nullptr          ? nullptr
                        : m_pullDown != nullptr ? row->move.inPullDown
                                                : row->move.onBar;
      if (move != nullptr) {
        if (const std::optional<Key> end = (this->*move)(key)) return *end;
      } else {
        // A matching item is only highlighted; it takes Enter to run it.
        current().highlightByKey(key);
      }
      describe();
    }
  }

  // The table's moves.
  std::optional<Key> upDown(Key key) {
    m_pullDown->moveHighlight(key == kKeyUp ? -1 : 1);
    return std::nullopt;
  }
  std::optional<Key> sidewaysOnBar(Key key) {
    m_bar.moveHighlight(key == kKeyLeft ? -1 : 1);
    return std::nullopt;
  }
  std::optional<Key> sidewaysFromPullDown(Key key) {
    // The order matters: open() takes the bar's highlighted item, so the highlight must have moved
    // first. If the new item has no pull-down, the keys stay with the bar.
    closePullDown();
    m_bar.moveHighlight(key == kKeyLeft ? -1 : 1);
    open();
    return std::nullopt;
  }
  std::optional<Key> enterOnBar(Key key) {
    // An item with a pull-down opens it, and a command on the same item is not run from here.
    if (m_bar.highlightedItem().pullDown) {
      open();
    } else if (runItem(m_bar, m_bar.highlighted())) {
      return key;
    }
    return std::nullopt;
  }
  std::optional<Key> enterInPullDown(Key) {
    // Leaving this level closes just the pull-down; the run goes on with the bar.
    if (runItem(*m_pullDown, m_pullDown->highlighted())) closePullDown();
    return std::nullopt;
  }
  std::optional<Key> leaveBar(Key key) { return key; }
  std::optional<Key> closeOnEsc(Key) {
    closePullDown();
    return std::nullopt;
  }

 private:
  Menu& current() { return m_pullDown != nullptr ? *m_pullDown : m_bar; }
  void describe() {
    const Menu& menu = current();
    if (!menu.items().empty()) m_screen.showMessageLine(menu.highlightedItem().description);
  }
  void open() {
    const MenuItem& item = m_bar.highlightedItem();
    if (!item.pullDown) return;
    m_pullDown = item.pullDown.get();
    m_pullDown->show(m_screen);
  }
  void closePullDown() {
    if (m_pullDown == nullptr) return;
    m_pullDown->hide();
    m_pullDown = nullptr;
  }
  // Runs an item's command; true when its menu level is to be left.
  bool runItem(Menu& menu, std::size_t index) {
    const MenuItem& item = menu.items()[index];
    if (!item.command) return false;
    // What is needed later is copied out, and item is not used after the call, because a command
    // that adds to the menu could move its items.
    const MenuCommand command = item.command;
    const bool closeAfter = item.closeAfter;
    const bool hide = item.hideWhileRunning && &menu == m_pullDown;
    if (hide) menu.hide();
    const CommandResult result = command();
    // Both are needed: an item without closeAfter keeps its menu open, and so does a command that
    // returns something other than Done.
    const bool leave = closeAfter && result == CommandResult::Done;
    // A hidden pull-down comes back only when the run stays in it; otherwise enterInPullDown()
    // clears the pointer to it.
    if (hide && !leave) menu.show(m_screen);
    menu.redraw();
    return leave;
  }

  Screen& m_screen;
  Menu& m_bar;
  Menu* m_pullDown = nullptr;  // the open pull-down, or null while the bar has the keyboard
};

// Each move pair gives the bar's action first and the pull-down's second. The table is static, so
// the returned span stays valid, and it stands after MenuRun because it takes the addresses of its
// members.
std::span<const MenuKey> MenuKeyTable() {
  using R = MenuRun;
  static constexpr std::array kTable{
      MenuKey{.key = kKeyUp, .command = "Previous item", .move = {nullptr, &R::upDown}},
      MenuKey{.key = kKeyDown, .command = "Next item", .move = {nullptr, &R::upDown}},
      MenuKey{.key = kKeyLeft,
              .command = "Previous bar item",
              .move = {&R::sidewaysOnBar, &R::sidewaysFromPullDown}},
      MenuKey{.key = kKeyRight,
              .command = "Next bar item",
              .move = {&R::sidewaysOnBar, &R::sidewaysFromPullDown}},
      MenuKey{.key = kKeyEnter,
              .command = "Open the pull-down or run the item",
              .move = {&R::enterOnBar, &R::enterInPullDown}},
      MenuKey{.key = kKeyEsc,
              .command = "Leave the bar, or close the pull-down",
              .move = {&R::leaveBar, &R::closeOnEsc}},
  };
  return kTable;
}

// Returns Esc when the bar was left, or Enter when a command on the bar itself finished and its
// item closes the menu.
Key runMenuBar(Screen& screen, Menu& bar, const MenuKeyHook& hook) {
  MenuRun run(screen, bar);
  return run.run(hook);
}

}  // namespace rvx
