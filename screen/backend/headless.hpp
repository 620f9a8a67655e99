// A display for tests: keeps the composed screen in memory and reads keys
// from a script. When the script runs out, a blocking read throws
// ScriptExhausted instead of waiting, so a scenario that expects more keys
// than it was given fails at once with the screen it had.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/backend/backend.hpp"
#include "screen/screen.hpp"

namespace rvx {

class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("headless screen: the key script ran out") {}
};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(std::vector<Key> script = {});

  // Adds keys at the end of the script.
  void addKeys(const std::vector<Key>& keys);
  void addKeys(std::string_view keyNames);
  // Adds a change of the display's size at the end of the script: the display
  // takes that size when the script reaches it, and reports the resize.
  void addResize(TerminalSize size);
  std::size_t keysLeft() const { return m_script.size(); }

  // 80 x 25 unless given another size.
  void setSize(TerminalSize size) { m_size = size; }
  TerminalSize size() const override { return m_size; }
  void draw(const CellGrid& cells, CursorState cursor) override;
  std::optional<Key> readKey(std::optional<std::chrono::milliseconds> wait) override;
  void beep() override { ++m_bells; }

  // The screen as last drawn.
  const CellGrid& cells() const { return m_cells; }
  // One row as UTF-8 (line-drawing characters as box drawing), trailing
  // blanks removed.
  std::string rowText(int row) const;
  // One row as PC character codes, all 80 of them.
  std::string rowBytes(int row) const { return m_cells.rowBytes(row); }
  // The characters of a span of a row as UTF-8, not trimmed.
  std::string text(int row, int col, int length) const;
  std::uint8_t attr(int row, int col) const { return m_cells.at(row, col).attr; }
  std::uint8_t ch(int row, int col) const { return m_cells.at(row, col).ch; }
  CursorState cursor() const { return m_cursor; }
  int bellCount() const { return m_bells; }
  // Frames drawn so far: one per key that changed something, plus those
  // shown explicitly (Screen::show).
  int drawCount() const { return m_draws; }
  // Runs after every frame is drawn, with the display showing it: a test
  // can check each frame (that a pop-up never disappears) or count frames
  // per key (keysLeft() tells which key the program is about to read).
  void setDrawObserver(std::function<void(const HeadlessBackend&)> observer) {
    m_observer = std::move(observer);
  }
  // All rows, trimmed, joined with newlines (handy in failure messages).
  std::string screenText() const;

 private:
  std::deque<Key> m_script;
  std::deque<TerminalSize> m_resizes;  // one for each kKeyResize in the script
  TerminalSize m_size;
  CellGrid m_cells;
  CursorState m_cursor;
  int m_bells = 0;
  int m_draws = 0;
  std::function<void(const HeadlessBackend&)> m_observer;
};

// A screen on a headless display, for tests:
//   HeadlessScreen screen("F5 Down Enter");
//   ... run the code under test ...
//   EXPECT_EQ(screen.shown().rowText(0), "...");
class HeadlessScreen : public Screen {
 public:
  explicit HeadlessScreen(std::string_view keyNames = "");
  // A display of another size.
  HeadlessScreen(TerminalSize size, std::string_view keyNames);
  HeadlessBackend& headless() { return m_headless; }
  // The display after showing everything drawn so far (even inside a batch).
  const HeadlessBackend& shown();

 private:
  explicit HeadlessScreen(std::unique_ptr<HeadlessBackend> backend);
  static std::unique_ptr<HeadlessBackend> sized(TerminalSize size, std::string_view keyNames);
  HeadlessBackend& m_headless;
};

}  // namespace rvx
