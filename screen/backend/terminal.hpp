// The real terminal, through its terminal description (terminfo). The only
// part of the program that knows about curses.
//
// A TerminalBackend is the one owner of the terminal: constructing it puts
// the terminal into the program's modes, destroying it restores cursor,
// modes and colours. The restore also runs when the process ends through
// exit() or an uncaught exception. SIGTERM, SIGHUP, SIGQUIT and SIGINT only
// set a flag; the next key read notices it and throws TerminalSignal, so
// the program can save what it must while unwinding to the owner. Key input
// that ends (the terminal gone without a signal) counts as a hang-up.
//
// Waiting for a key blocks without waking until input, a signal (one of the
// above, a resize, a stop or continue) or the wait's time limit: the program
// uses no processor while the user does nothing. Keys are read as the
// terminal sends them and known by the sequences its description gives, and
// by those terminals commonly send. A stop (Ctrl-Z or SIGTSTP) gives the
// terminal back first; after the process was stopped and continued the
// screen is painted again.
//
// The program's screen (80 columns, as many rows as the terminal has and 24
// at least) is drawn at the top left; a smaller terminal
// shows a notice with the size needed and the size it has until it is made
// large enough; the notice takes no keys but Ctrl-C, which ends the program
// as SIGINT does. Ctrl-Z stops it as SIGTSTP does. Only cells that changed
// since the last frame are written.
//
// Frames are written with the terminal's own strings from its terminal
// description: cursor addressing, attributes and colours, clearing, the
// alternate character set for line drawing where the locale is not UTF-8
// (ASCII only where the terminal has no such set), and a scrolling region or
// line insertion where rows of the screen move as a whole.
#pragma once

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/backend/backend.hpp"

namespace rvx {

// The terminal cannot be set up (no terminal description, not a terminal).
class TerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a terminal type can do, read from its terminal description without
// taking the terminal: nothing is written to it.
enum class TerminalType {
  Unknown,        // no description of that type
  CannotAddress,  // cannot move the cursor to any row and column ("dumb")
  Addressable,
};

// The terminal type has no description, or one that cannot move the cursor:
// found as the terminal is taken, before anything is written to it.
class TerminalTypeError : public TerminalError {
 public:
  TerminalTypeError(const std::string& what, TerminalType type)
      : TerminalError(what), m_type(type) {}
  TerminalType type() const { return m_type; }

 private:
  TerminalType m_type;
};

// A termination signal arrived while the program waited for a key.
class TerminalSignal : public std::runtime_error {
 public:
  explicit TerminalSignal(int signalNumber);
  int signalNumber() const { return m_signal; }

 private:
  int m_signal;
};

struct TerminalOptions {
  std::FILE* input = nullptr;   // default: standard input
  std::FILE* output = nullptr;  // default: standard output
  std::string term;             // default: $TERM
  bool handleSignals = true;
  // Forced choices; by default colours are used when the terminal has them
  // and NO_COLOR is not set, and UTF-8 when the locale's character set is.
  std::optional<bool> colours;
  std::optional<bool> utf8;
};

class TerminalBackend : public Backend {
 public:
  explicit TerminalBackend(TerminalOptions options = {});
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  TerminalSize size() const override;
  void draw(const CellGrid& cells, CursorState cursor) override;
  std::optional<Key> readKey(std::optional<std::chrono::milliseconds> wait) override;
  std::optional<Key> pollKey() override;
  void beep() override;
  void rowsMoved(const RowMove& move) override;

  // When set, ending leaves the last frame on the terminal (printed again
  // after the terminal's own screen is restored), for a closing panel.
  void keepFinalFrame(bool keep = true) { m_keepFinalFrame = keep; }
  // Restores the terminal now; the destructor then does nothing more.
  void restore();

  bool usesColours() const { return m_colours; }
  bool usesUtf8() const { return m_utf8; }

  // How a PC attribute shows on a terminal without colours.
  struct MonoLook {
    bool reverse = false;
    bool bold = false;
    bool blink = false;
  };
  static MonoLook monoLook(std::uint8_t attr);

 private:
  struct State;
  // How an attribute shows: colours by PC colour number (-1: none of that
  // kind) and the terminal's attributes. `own`: the terminal's own colours
  // and no attributes, as outside the program.
  struct Look {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool own = false;
  };
  // The attribute key of the terminal's own colours (see Look::own).
  static constexpr int kOwnColours = -2;
  void setUpKeys();
  void setUpOutput();
  // Into the program's modes and screen, and back: on leaving, the screen is
  // cleared, or the last frame stays with the cursor at the start of
  // `cursorRow`.
  void enterProgramModes();
  void leaveProgramModes(std::optional<int> cursorRow);
  void paint(bool everything);
  Look lookOf(int attr) const;
  void appendLook(std::string& out, int attr);
  bool showsAsIs(const Cell& cell, int attr) const;
  // One cell in its colours; with `ownBlanks`, blanks of the empty screen
  // take the terminal's own colours.
  void appendCell(std::string& out, const Cell& cell, bool ownBlanks = false);
  void appendCharacter(std::string& out, std::uint8_t ch);
  void appendMove(std::string& out, int row, int col);
  // Moves rows on the terminal as the last row move announced, when that is
  // cheaper than writing them; m_flushed follows.
  void appendRowMove(std::string& out);
  void forgetTerminalState();
  void writeOut(const std::string& out);
  void showSizeNotice();
  void checkSize();
  // Reads what input there is, waiting up to `wait` for some; whether any
  // came. Input that has ended throws TerminalSignal(SIGHUP).
  bool readInput(std::optional<std::chrono::milliseconds> wait);
  // The key whose sequence the input starts with, taken from it.
  std::optional<Key> takeSequence();
  // An Esc that starts no known sequence, with what belongs to it.
  std::optional<Key> decodeEscape();
  // One character of the locale's encoding; none for bytes that are none.
  std::optional<char32_t> takeCharacter();
  // One look at the input without waiting: a key, or `consumed` when input
  // was taken that is no key (a sequence dropped whole).
  struct Taken {
    std::optional<Key> key;
    bool consumed = false;
  };
  Taken takeKey();
  void waitForInput(std::optional<std::chrono::milliseconds> timeout);
  // Ctrl-Z: the program stops as on SIGTSTP.
  void suspend();
  void resumeAfterStop();

  std::unique_ptr<State> m_state;
  CellGrid m_frame;    // what the program asked to show
  CellGrid m_flushed;  // what the terminal shows now
  bool m_flushedValid = false;
  CursorState m_cursor;
  std::optional<RowMove> m_rowMove;  // announced for the next frame
  // Rows of m_flushed whose cells the terminal may show otherwise (cleared
  // by a row move in a background of its own).
  std::vector<bool> m_unknownRows;
  bool m_colours = false;
  bool m_utf8 = false;
  bool m_tooSmall = false;
  bool m_keepFinalFrame = false;
  bool m_restored = false;
};

TerminalType DescribeTerminalType(const std::string& term);

}  // namespace rvx
