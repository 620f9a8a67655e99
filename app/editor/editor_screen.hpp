// The Register editor's view of the screen: its two windows, the keyboard and
// the status line, seen as the editor uses them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/shell/layout.hpp"
#include "device/model.hpp"
#include "editor/display_lines.hpp"
#include "screen/keys.hpp"

namespace rvx {

struct App;
class Window;

using Attr = std::uint8_t;

enum class Pane { Registers, Fields };

class EditorScreen {
 public:
  EditorScreen();
  ~EditorScreen();
  EditorScreen(const EditorScreen&) = delete;
  EditorScreen& operator=(const EditorScreen&) = delete;

  // Opens W_Regs and W_Fields.
  void open(App& app);
  void showNotice();
  void removeNotice();

  // Clears the content row in `colour` and writes `text` from column 0.
  void writeRow(Pane pane, int row, std::string_view text, Attr colour);
  // Rows marked pending are drawn by `source` when they are first shown, read
  // or written.
  void setRowSource(Pane pane, std::function<void(int row)> source);
  void markPending(Pane pane, int row);
  void scrollTo(Pane pane, int firstRow);
  void ensureVisible(Pane pane, int row);
  int firstVisible(Pane pane) const;
  int visibleRows(Pane pane) const;
  void placeCursor(Pane pane, int row, int column);
  // The window itself, for the entry fields of the editor's form.
  Window& window(Pane pane);

  void queueKey(App& app, Key key);
  void beep(App& app);
  bool askYesNo(App& app, std::string_view label, std::string_view question);
  void showExplanation(App& app, std::string_view text);
  void appendCommand(App& app, const Field& field, std::uint16_t value);

  // Puts a window back at its scroll position when the scope ends.
  class KeepPosition {
   public:
    KeepPosition(EditorScreen& screen, Pane pane)
        : m_screen(screen), m_pane(pane), m_first(screen.firstVisible(pane)) {}
    ~KeepPosition() { m_screen.scrollTo(m_pane, m_first); }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;

   private:
    EditorScreen& m_screen;
    Pane m_pane;
    int m_first;
  };

  struct Windows;

 private:
  std::unique_ptr<Windows> m_windows;
};

}  // namespace rvx
