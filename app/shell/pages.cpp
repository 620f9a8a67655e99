/*
 * Draws a page item by item and, for a help screen, wraps that drawing in opening the window,
 * waiting for a key and closing it.
 */
#include "app/shell/pages.hpp"

#include "screen/screen.hpp"
#include "app/shell/app.hpp"
#include "app/shell/windows.hpp"

namespace rvx {

void DrawPage(Window& window, Page page) {
  const std::uint8_t colour = window.colours().text;
  for (const PageItem& item : page) {
    switch (item.kind) {
      case PageItem::Kind::Text:
        window.write(item.row, item.col, item.text, colour);
        break;
      case PageItem::Kind::Frame:
        window.box(item.row, item.col, item.bottom, item.right, colour);
        break;
    }
  }
}

void ShowPage(App& app, Page page) {
  Window* window = app.windows->openOptional(WindowId::W_Help);
  if (window == nullptr) return;
  // Hides the cursor until the function returns, which covers the key wait; a failed opening
  // returns before this.
  const Screen::CursorHidden hidden(app.screen);
  DrawPage(*window, page);
  app.screen.readKeyNoHotKeys();
  app.windows->close(WindowId::W_Help);
}

}  // namespace rvx
