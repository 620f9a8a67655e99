// The screen layer: owns the windows (in z-order, later ones on top), the
// backend they are shown on, and the keyboard with its hot keys. The screen
// is composed from the windows; closing a window is composing again without
// it, so what it covered comes back.
//
// One frame per key: drawing only changes the windows' cell buffers, and
// every change marks the screen cells it touches as damaged. The screen is
// composed and handed to the backend once, when the program is about to wait
// for a key and none is pending (no queued key, none the backend already
// has), never half-way through a key's work. Only the damaged cells are
// composed again. While updates are suspended for a batch, not even a key
// wait shows the screen; show() shows it at once in any case.
//
// The screen is as tall as the display (kMinScreenRows at least) and
// kScreenCols wide. When the display changes its size while a key is
// awaited, the screen takes the new height, the resize handlers lay the
// windows out again, any other window that no longer fits moves up, and the
// key wait goes on: a resize never reaches the program as a key.
#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <list>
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

  int rows() const { return m_rows; }
  int cols() const { return kScreenCols; }

  // Runs `handler` after every change of the screen's height, with the new
  // height, for the life of the object; handlers run in the order they were
  // made (the windows' owner first, then those who show something in them).
  class ResizeHandler {
   public:
    ResizeHandler(Screen& screen, std::function<void(int rows)> handler);
    ~ResizeHandler();
    ResizeHandler(const ResizeHandler&) = delete;
    ResizeHandler& operator=(const ResizeHandler&) = delete;

   private:
    Screen& m_screen;
    std::list<std::function<void(int)>>::iterator m_handler;
  };

  // ---- windows ----
  // Opens a window on top of the others; nothing when its corners do not fit
  // the screen (see windowFits).
  // A window that follows the bottom edge is first moved by the difference
  // between this screen's height and kScreenRows.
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
  // The screen as the open windows make it now, composed from scratch.
  CellGrid compose() const;
  CursorState cursor() const;
  // Shows the screen on the backend now if anything changed since the last
  // frame, even inside a batch. Key reads do this by themselves; an explicit
  // call is for what must be seen while no key is awaited (a notice shown
  // during a long build, the closing panel).
  void show();
  // Shows a frame of work in progress (a notice while something is built),
  // but only once the program has been busy for longer than the progress
  // delay since the last frame, long enough for a person to see it.
  // Otherwise the frame waits for the next key wait like any other change,
  // so work that is quick shows its result in one frame.
  void showProgress();
  void setProgressDelay(std::chrono::milliseconds delay) { m_progressDelay = delay; }
  // Suspends showing for a batch of drawing; calls nest. The result shows at
  // the next key wait after the last resume.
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
    // The next frame notices the cursor is back: frames compare the cursor too.
    ~CursorHidden() { m_screen.m_cursorShown = m_shown; }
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
  // Marks screen cells (row, columns lo to hi) or a rectangle as damaged:
  // they are composed again for the next frame. Clipped to the screen.
  void damage(int row, int lo, int hi);
  void damageRect(int top, int left, int bottom, int right);
  // Screen rows moved as a whole since the last frame; the moves of a frame
  // add up and are told to the backend with it. Moves of other rows in the
  // same frame cancel them.
  void rowsMoved(const RowMove& move);
  // Composes the cells of one screen row from `lo` to `hi` into `grid`, from
  // every window in z-order.
  void composeSpan(CellGrid& grid, int row, int lo, int hi) const;
  void drawWindowSpan(CellGrid& grid, const Window& window, int row, int lo, int hi) const;
  std::optional<Key> nextKey(std::optional<std::chrono::milliseconds> wait);
  // Takes the display's size after it reported a resize.
  void resize();
  std::optional<Key> dispatch(Key key);

  std::unique_ptr<Backend> m_backend;
  int m_rows;
  std::list<std::function<void(int)>> m_resizeHandlers;
  std::vector<std::unique_ptr<Window>> m_windows;  // z-order, top last
  std::array<BorderTable, 4> m_borders;
  const Window* m_cursorWindow = nullptr;
  bool m_cursorShown = false;
  // The frame last handed to the backend, kept up to date cell by cell, and
  // per screen row the span of cells changed since (lo > hi: none).
  CellGrid m_frame;
  struct Span {
    int lo = 0;
    int hi = kScreenCols - 1;
  };
  std::vector<Span> m_damage;
  // Whether any row has a damaged span; every cell starts damaged, so the
  // first show() always draws.
  bool m_damaged = true;
  CursorState m_shownCursor;
  std::chrono::steady_clock::time_point m_lastFrame = std::chrono::steady_clock::now();
  std::chrono::milliseconds m_progressDelay{100};
  std::optional<RowMove> m_rowMove;
  bool m_rowMovesMixed = false;
  int m_suspended = 0;
  std::function<void(std::string_view)> m_messageLine;
  int m_accessLevel = 56;
  std::deque<Key> m_queue;
  std::map<Key, HotKeyAction> m_hotKeys;
  bool m_hotKeysEnabled = true;
  bool m_bellEnabled = true;
};

}  // namespace rvx
