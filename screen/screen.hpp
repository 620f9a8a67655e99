// The screen layer: owns the windows (in z-order, later ones on top), the
// backend they are shown on, and the keyboard with its hot keys. The screen
// is composed from the windows whenever it is shown; closing a window is
// composing again without it, so what it covered comes back.
//
// Drawing is shown lazily: a key read (or refresh()) shows the composed
// screen if anything changed, unless updates are suspended for a batch.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "screen/backend/backend.hpp"
#include "screen/cells.hpp"
#include "screen/keys.hpp"
#include "screen/window.hpp"

namespace rvx {

// A hot-key action receives the key and returns the key the reader is to
// receive instead, or nothing when it consumed the key.
using HotKeyAction = std::function<std::optional<Key>(Key)>;

class Screen {
 public:
  explicit Screen(std::unique_ptr<Backend> backend);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  Backend& backend() { return *m_backend; }

  // ---- windows ----
  // Opens a window on top of the others; nothing when its corners do not fit
  // the screen (see windowFits).
  Window* open(const WindowSpec& spec);
  // Closes the window; the screen under it shows again. The reference is
  // invalid afterwards.
  void close(Window& window);
  // Closes every window, most recent first.
  void closeAll();
  void bringToTop(Window& window);
  bool isOpen(const Window* window) const;
  std::size_t windowCount() const { return m_windows.size(); }
  // The window on top, or nothing.
  Window* topWindow();

  // The characters of a border style. The mixed style can be made blank once
  // at start-up with setBorderTable(BorderStyle::Mixed, kBlankBorder).
  const BorderTable& borderTable(BorderStyle style) const;
  void setBorderTable(BorderStyle style, const BorderTable& table);

  // ---- showing ----
  // The screen as the open windows make it now.
  CellGrid compose() const;
  CursorState cursor() const;
  // Shows the composed screen on the backend if it changed (and updates are
  // not suspended).
  void refresh();
  // Shows the composed screen now if it changed, even inside a batch.
  void show();
  // Suspends showing for a batch of drawing; calls nest, and the last resume
  // shows the result.
  void suspendUpdates() { ++m_suspended; }
  void resumeUpdates();
  bool updatesSuspended() const { return m_suspended > 0; }
  // Suspends updates for the life of the object.
  class UpdateBatch {
   public:
    explicit UpdateBatch(Screen& screen) : m_screen(screen) { m_screen.suspendUpdates(); }
    ~UpdateBatch() { m_screen.resumeUpdates(); }
    UpdateBatch(const UpdateBatch&) = delete;
    UpdateBatch& operator=(const UpdateBatch&) = delete;

   private:
    Screen& m_screen;
  };
  void hideCursor();
  // Hides the cursor for the life of the object and shows it again after, where
  // it was (a page drawn over the window that has the cursor).
  class CursorHidden {
   public:
    explicit CursorHidden(Screen& screen) : m_screen(screen), m_shown(screen.m_cursorShown) {
      m_screen.hideCursor();
    }
    ~CursorHidden() {
      m_screen.m_cursorShown = m_shown;
      m_screen.markChanged();
    }
    CursorHidden(const CursorHidden&) = delete;
    CursorHidden& operator=(const CursorHidden&) = delete;

   private:
    Screen& m_screen;
    bool m_shown;
  };

  // The message line: where a data-entry field's explanation and the
  // highlighted menu item's description are shown. The program supplies it
  // (the status line); without one the texts are dropped.
  void setMessageLine(std::function<void(std::string_view)> show);
  void showMessageLine(std::string_view text);

  // Data-entry access level: a field whose access code has a tens digit not
  // above this level's tens digit may be changed, and one whose units digit is
  // not above the level's units digit may be visited.
  int accessLevel() const { return m_accessLevel; }
  void setAccessLevel(int level) { m_accessLevel = level; }

  // ---- keyboard ----
  // The next key: queued keys first, then the backend; a key defined as a hot
  // key runs its action, whose result replaces it (a consumed key makes the
  // read go on to the next key).
  Key readKey();
  // As readKey, but gives up after `wait` (for keys from the backend).
  std::optional<Key> readKey(std::chrono::milliseconds wait);
  // A read with the hot keys suspended: the key is not looked up.
  Key readKeyNoHotKeys();
  // Queues keys to be read before the backend's, in order.
  void queueKey(Key key) { m_queue.push_back(key); }
  void queueKeys(const std::vector<Key>& keys);
  // Puts a key back so that it is the very next one read.
  void unreadKey(Key key) { m_queue.push_front(key); }
  bool hasQueuedKeys() const { return !m_queue.empty(); }

  // Defines a hot key; false when the key is already defined.
  bool defineHotKey(Key key, HotKeyAction action);
  // Undefines a hot key; false when it was not defined.
  bool undefineHotKey(Key key);
  bool isHotKey(Key key) const { return m_hotKeys.contains(key); }
  // The dispatcher as a whole: while disabled no key is looked up.
  void setHotKeysEnabled(bool enabled) { m_hotKeysEnabled = enabled; }

  // The bell; while switched off, beeps are silent.
  void beep();
  void setBellEnabled(bool enabled) { m_bellEnabled = enabled; }

 private:
  friend class Window;
  void markChanged() { m_changed = true; }
  void drawWindow(CellGrid& grid, const Window& window) const;
  std::optional<Key> nextKey(std::optional<std::chrono::milliseconds> wait);
  std::optional<Key> dispatch(Key key);

  std::unique_ptr<Backend> m_backend;
  std::vector<std::unique_ptr<Window>> m_windows;  // z-order, top last
  std::array<BorderTable, 4> m_borders;
  const Window* m_cursorWindow = nullptr;
  bool m_cursorShown = false;
  bool m_changed = true;
  int m_suspended = 0;
  std::function<void(std::string_view)> m_messageLine;
  int m_accessLevel = 56;
  std::deque<Key> m_queue;
  std::map<Key, HotKeyAction> m_hotKeys;
  bool m_hotKeysEnabled = true;
  bool m_bellEnabled = true;
};

}  // namespace rvx
