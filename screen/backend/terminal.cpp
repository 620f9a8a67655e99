// ncursesw must see the wide-character declarations.
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include "screen/backend/terminal.hpp"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "screen/charset.hpp"

// term.h defines macros named like terminfo capabilities; drop the ones that
// would clash with ordinary words below.
#undef lines
#undef columns

namespace rvx {
namespace {

// Where the cursor is left when the final frame (the closing panel) stays on
// the terminal after the program has ended.
constexpr int kFinalCursorRow = 23;

// The signal handlers' only effects. One terminal per process, so one flag
// each.
volatile std::sig_atomic_t s_pendingSignal = 0;
volatile std::sig_atomic_t s_continued = 0;

extern "C" void onTerminationSignal(int signalNumber) {
  s_pendingSignal = signalNumber;
}

extern "C" void onContinue(int) {
  s_continued = 1;
}

constexpr std::array<int, 4> kTerminationSignals = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
// Signals that must wake a key wait at once: they are blocked while the
// program works and let through only inside the wait (ppoll), so none can
// slip in between looking for input and starting to wait. Resizes and
// stopping / continuing are handled by curses' own handlers or ours.
constexpr std::array<int, 7> kWakingSignals = {SIGTERM,  SIGHUP,  SIGQUIT, SIGINT,
                                               SIGWINCH, SIGCONT, SIGTSTP};

// The terminal to restore when the process ends without unwinding to its
// owner (exit(), an uncaught exception). Only the owner sets and clears it.
TerminalBackend* s_active = nullptr;
std::terminate_handler s_previousTerminate = nullptr;

void restoreActiveAtExit() {
  if (s_active != nullptr) s_active->restore();
}

[[noreturn]] void restoreActiveOnTerminate() {
  restoreActiveAtExit();
  if (s_previousTerminate != nullptr) s_previousTerminate();
  std::abort();
}

// A string capability of the current terminal description; empty when the
// description lacks it.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? std::string()
                                                                  : std::string(value);
}

// ANSI colour numbers of the PC colours 0-7.
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// How long what follows an Esc may take to arrive for the two to be one
// sequence: short enough for the Esc key to act at once.
constexpr int kEscapeDelayMs = 25;
// Once a sequence has begun (Esc [ or Esc O came together), how long each of
// its further characters may take; a slow line splits sequences.
constexpr int kSequenceRestMs = 100;
// Reads that find the input readable yet bring nothing, in a row, before the
// input counts as ended (one alone may be a key arriving just after a wait).
constexpr int kEmptyReadsAtEnd = 3;

// In raw mode the terminal sends the interrupt and suspend keys as bytes
// instead of raising their signals.
constexpr wint_t kInterruptByte = 0x03;  // Ctrl-C
constexpr wint_t kSuspendByte = 0x1A;    // Ctrl-Z

struct FallbackKey {
  const char* sequence;
  Key key;
};

// Sequences that terminals commonly send; used only where the terminal's
// own description defines none of them.
constexpr FallbackKey kFallbackKeys[] = {
    {"\033[A", kKeyUp},
    {"\033OA", kKeyUp},
    {"\033[B", kKeyDown},
    {"\033OB", kKeyDown},
    {"\033[C", kKeyRight},
    {"\033OC", kKeyRight},
    {"\033[D", kKeyLeft},
    {"\033OD", kKeyLeft},
    {"\033[1~", kKeyHome},
    {"\033[7~", kKeyHome},
    {"\033[H", kKeyHome},
    {"\033OH", kKeyHome},
    {"\033[4~", kKeyEnd},
    {"\033[8~", kKeyEnd},
    {"\033[F", kKeyEnd},
    {"\033OF", kKeyEnd},
    {"\033[2~", kKeyIns},
    {"\033[3~", kKeyDel},
    {"\033[5~", kKeyPgUp},
    {"\033[6~", kKeyPgDn},
    {"\033OP", kKeyF1},
    {"\033OQ", kKeyF2},
    {"\033OR", kKeyF3},
    {"\033OS", kKeyF4},
    {"\033[11~", kKeyF1},
    {"\033[12~", kKeyF2},
    {"\033[13~", kKeyF3},
    {"\033[14~", kKeyF4},
    {"\033[[A", kKeyF1},
    {"\033[[B", kKeyF2},
    {"\033[[C", kKeyF3},
    {"\033[[D", kKeyF4},
    {"\033[[E", kKeyF5},
    {"\033[15~", kKeyF5},
    {"\033[17~", kKeyF6},
    {"\033[18~", kKeyF7},
    {"\033[19~", kKeyF8},
    {"\033[20~", kKeyF9},
    {"\033[21~", kKeyF10},
    {"\033[23~", kKeyF11},
    {"\033[24~", kKeyF12},
    {"\033[1;5H", kKeyCtrlHome},
    {"\033[1;5~", kKeyCtrlHome},
    {"\033[7^", kKeyCtrlHome},
    {"\033[1;5F", kKeyCtrlEnd},
    {"\033[4;5~", kKeyCtrlEnd},
    {"\033[8^", kKeyCtrlEnd},
    {"\033[1;5D", kKeyCtrlLeft},
    {"\033[1;5C", kKeyCtrlRight},
    {"\033[5;5~", kKeyCtrlPgUp},
    {"\033[6;5~", kKeyCtrlPgDn},
    {"\033[13;5u", kKeyCtrlEnter},
    {"\033[27;5;13~", kKeyCtrlEnter},
    {"\033OM", kKeyEnter},
    {"\033[Z", kKeyShiftTab},
};

// Extended terminfo capabilities of modified keys.
constexpr std::pair<const char*, Key> kModifiedKeyCaps[] = {
    {"kHOM5", kKeyCtrlHome},  {"kEND5", kKeyCtrlEnd},  {"kLFT5", kKeyCtrlLeft},
    {"kRIT5", kKeyCtrlRight}, {"kPRV5", kKeyCtrlPgUp}, {"kNXT5", kKeyCtrlPgDn},
};

bool localeIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

TerminalSignal::TerminalSignal(int signalNumber)
    : std::runtime_error("terminated by signal " + std::to_string(signalNumber)),
      m_signal(signalNumber) {}

struct TerminalBackend::State {
  SCREEN* screen = nullptr;
  std::FILE* output = nullptr;
  int inputFd = -1;
  int emptyReads = 0;
  // The terminal switches to a screen of its own while the program runs and
  // back on leaving; without one, the last frame simply stays where it is.
  bool hasOwnScreen = false;
  std::map<int, Key> keys;  // curses key code -> program key
  bool brightColours = false;
  std::vector<std::pair<int, struct sigaction>> previousHandlers;
  // The signal mask before the waking signals were blocked, and the one a
  // key wait lets them through with.
  sigset_t previousMask{};
  sigset_t waitMask{};
  bool masked = false;
  std::map<std::u32string, Key> ownSequences;  // decoded by hand after a lone Esc
  // What the terminal shows now, as far as the frames written tell.
  std::optional<TerminalBackend::Look> shownLook;
  int shownAttr = -1;
  bool cursorKnown = false;
  int cursorRow = 0;
  int cursorCol = 0;
  std::optional<bool> cursorShown;
  // Terminal capabilities the frames use.
  std::string showCursor;
  std::string hideCursor;
  std::string noAutoMargin;  // around the bottom right cell
  std::string autoMargin;
  bool writeLastCell = true;
};

int TerminalBackend::pendingSignal() {
  return s_pendingSignal;
}
void TerminalBackend::clearPendingSignal() {
  s_pendingSignal = 0;
}

TerminalBackend::MonoLook TerminalBackend::monoLook(std::uint8_t attr) {
  const int fg = foregroundOf(attr);
  const int bg = backgroundOf(attr);
  MonoLook look;
  // Black and blue backgrounds are the ordinary ones; any other background
  // marks a highlight (current row, menu items, status line): reverse video.
  look.reverse = bg != kBlack && bg != kBlue;
  // Bright colours other than white stand out: bold.
  look.bold = fg > kBright && fg < kWhite;
  look.blink = blinks(attr);
  return look;
}

TerminalBackend::TerminalBackend(TerminalOptions options)
    : m_state(std::make_unique<State>()),
      m_frame(kScreenRows, kScreenCols),
      m_flushed(kScreenRows, kScreenCols) {
  if (s_active != nullptr) throw TerminalError("the terminal is already in use");
  m_utf8 = options.utf8 ? *options.utf8 : localeIsUtf8();
  std::FILE* out = options.output != nullptr ? options.output : stdout;
  std::FILE* in = options.input != nullptr ? options.input : stdin;
  m_state->output = out;
  m_state->inputFd = fileno(in);
  const char* term = options.term.empty() ? nullptr : options.term.c_str();
  m_state->screen = newterm(term, out, in);
  if (m_state->screen == nullptr) {
    throw TerminalError("cannot use the terminal \"" +
                        std::string(term != nullptr                  ? term
                                    : std::getenv("TERM") != nullptr ? std::getenv("TERM")
                                                                     : "") +
                        "\"");
  }
  set_term(m_state->screen);
  m_state->showCursor = capability("cnorm");
  m_state->hideCursor = capability("civis");
  m_state->noAutoMargin = capability("rmam");
  m_state->autoMargin = capability("smam");
  // Without a way to keep the bottom right cell from scrolling the screen,
  // it is left out unless the terminal does not scroll there.
  m_state->writeLastCell = (!m_state->noAutoMargin.empty() && !m_state->autoMargin.empty()) ||
                           tigetflag("xenl") > 0 || tigetflag("am") <= 0;
  m_state->hasOwnScreen = !capability("rmcup").empty();
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  curs_set(0);

  const bool noColour = std::getenv("NO_COLOR") != nullptr && *std::getenv("NO_COLOR") != '\0';
  m_colours = options.colours ? *options.colours : (has_colors() && !noColour);
  if (m_colours && has_colors()) {
    start_color();
    m_state->brightColours = COLORS >= 16;
  } else {
    m_colours = false;
  }
  setUpKeys();

  if (options.handleSignals) {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kTerminationSignals) {
      struct sigaction previous {};
      sigaction(signalNumber, &action, &previous);
      m_state->previousHandlers.emplace_back(signalNumber, previous);
    }
    struct sigaction continued {};
    continued.sa_handler = onContinue;
    sigemptyset(&continued.sa_mask);
    struct sigaction previous {};
    sigaction(SIGCONT, &continued, &previous);
    m_state->previousHandlers.emplace_back(SIGCONT, previous);

    sigset_t waking;
    sigemptyset(&waking);
    for (int signalNumber : kWakingSignals) sigaddset(&waking, signalNumber);
    sigprocmask(SIG_BLOCK, &waking, &m_state->previousMask);
    m_state->waitMask = m_state->previousMask;
    for (int signalNumber : kWakingSignals) sigdelset(&m_state->waitMask, signalNumber);
    m_state->masked = true;
  }
  s_active = this;
  static bool registered = false;
  if (!registered) {
    std::atexit(restoreActiveAtExit);
    registered = true;
  }
  s_previousTerminate = std::set_terminate(restoreActiveOnTerminate);
  checkSize();
  erase();
  refresh();
}

TerminalBackend::~TerminalBackend() {
  restore();
}

void TerminalBackend::restore() {
  if (m_restored) return;
  m_restored = true;
  set_term(m_state->screen);
  // Curses did not draw the frames; the terminal is put where curses left
  // it (home, plain colours) so that its last moves land where they should,
  // and cleared unless the last frame is to stay.
  writeOut(m_keepFinalFrame ? "\033[0m\033[H" : "\033[0m\033[H\033[2J");
  if (!m_keepFinalFrame) {
    erase();
    refresh();
  }
  curs_set(1);
  if (m_keepFinalFrame) {
    // The final frame stays; the terminal carries on below it, at row 23.
    move(kFinalCursorRow, 0);
    refresh();
  }
  endwin();
  if (m_keepFinalFrame && m_state->hasOwnScreen) {
    // The terminal's own screen is back; print the last frame on it, down to
    // the row above the final cursor row so that the terminal's next output
    // starts at row 23, column 0 of the printed frame.
    std::string text;
    for (int r = 0; r < std::min(kFinalCursorRow, m_frame.rows()); ++r) {
      int lastCol = m_frame.cols() - 1;
      while (lastCol >= 0 && m_frame.at(r, lastCol) == Cell{}) --lastCol;
      int shownAttr = -1;
      for (int c = 0; c <= lastCol; ++c) {
        const Cell& cell = m_frame.at(r, c);
        // Blanks of the empty screen take the terminal's own colours, so the
        // panel stands on the terminal as the program left it.
        const int attr = cell == Cell{} ? -2 : cell.attr;
        if (attr != shownAttr) {
          shownAttr = attr;
          text += "\033[0";
          if (attr < 0) {
            // the terminal's own colours
          } else if (m_colours) {
            const int fg = foregroundOf(cell.attr);
            const bool bright = (fg & kBright) != 0;
            const int fgBase = bright && m_state->brightColours ? 90 : 30;
            text += ';';
            text += std::to_string(fgBase + kPcToAnsi[fg & 7]);
            text += ';';
            text += std::to_string(40 + kPcToAnsi[backgroundOf(cell.attr)]);
            if (bright && !m_state->brightColours) text += ";1";
            if (blinks(cell.attr)) text += ";5";
          } else {
            const MonoLook look = monoLook(cell.attr);
            if (look.reverse) text += ";7";
            if (look.bold) text += ";1";
            if (look.blink) text += ";5";
          }
          text += "m";
        }
        if (m_utf8) {
          appendUtf8(text, pcToUnicode(cell.ch));
        } else {
          text.push_back(pcToAscii(cell.ch));
        }
      }
      text += "\033[0m\r\n";
    }
    std::fwrite(text.data(), 1, text.size(), m_state->output);
    std::fflush(m_state->output);
  }
  delscreen(m_state->screen);
  // Signals that arrived while blocked reach the flag handlers first; only
  // then do the previous handlers come back.
  if (m_state->masked) {
    sigprocmask(SIG_SETMASK, &m_state->previousMask, nullptr);
    m_state->masked = false;
  }
  for (const auto& [signalNumber, previous] : m_state->previousHandlers) {
    sigaction(signalNumber, &previous, nullptr);
  }
  m_state->previousHandlers.clear();
  if (s_active == this) {
    s_active = nullptr;
    std::set_terminate(s_previousTerminate);
  }
}

void TerminalBackend::setUpKeys() {
  auto& keys = m_state->keys;
  for (int n = 1; n <= 12; ++n) keys[KEY_F(n)] = functionKey(n);
  keys[KEY_HOME] = kKeyHome;
  keys[KEY_END] = kKeyEnd;
  keys[KEY_UP] = kKeyUp;
  keys[KEY_DOWN] = kKeyDown;
  keys[KEY_LEFT] = kKeyLeft;
  keys[KEY_RIGHT] = kKeyRight;
  keys[KEY_PPAGE] = kKeyPgUp;
  keys[KEY_NPAGE] = kKeyPgDn;
  keys[KEY_IC] = kKeyIns;
  keys[KEY_DC] = kKeyDel;
  keys[KEY_BACKSPACE] = kKeyBackspace;
  keys[KEY_ENTER] = kKeyEnter;
  keys[KEY_BTAB] = kKeyShiftTab;
  // Keypad keys and the names some terminals give to Home and End.
  keys[KEY_A1] = kKeyHome;
  keys[KEY_A3] = kKeyPgUp;
  keys[KEY_C1] = kKeyEnd;
  keys[KEY_C3] = kKeyPgDn;
  keys[KEY_FIND] = kKeyHome;
  keys[KEY_SELECT] = kKeyEnd;

  for (const auto& [cap, key] : kModifiedKeyCaps) {
    const char* sequence = tigetstr(cap);
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
    const int code = key_defined(sequence);
    if (code > 0) keys[code] = key;
  }
  // Codes just above KEY_MAX belong to the terminal description's extended
  // keys; ours start well clear of them.
  int nextCode = KEY_MAX + 4096;
  for (const auto& fallback : kFallbackKeys) {
    const int code = key_defined(fallback.sequence);
    if (code > 0) {
      keys.try_emplace(code, fallback.key);
    } else if (code == 0) {
      if (define_key(fallback.sequence, nextCode) == OK) keys[nextCode++] = fallback.key;
    }
  }
}

TerminalSize TerminalBackend::size() const {
  int rows = 0;
  int cols = 0;
  getmaxyx(stdscr, rows, cols);
  return {rows, cols};
}

void TerminalBackend::checkSize() {
  const TerminalSize now = size();
  m_tooSmall = now.rows < kMinScreenRows || now.cols < kScreenCols;
}

void TerminalBackend::showSizeNotice() {
  const TerminalSize now = size();
  erase();
  attrset(A_NORMAL);
  const auto sizeText = [](int cols, int rows) {
    return std::to_string(cols) + " x " + std::to_string(rows);
  };
  // Words of each paragraph; a size stays in one piece. Paragraphs are
  // wrapped to the terminal's width so the sizes show on any terminal.
  const std::vector<std::vector<std::string>> paragraphs = {
      {"RVX", "needs", "a", "terminal", "of", "at", "least", sizeText(kScreenCols, kMinScreenRows),
       "characters."},
      {"This", "terminal", "is", sizeText(now.cols, now.rows) + "."},
      {"Please", "make", "it", "larger;", "RVX", "carries", "on", "at", "once,", "or", "press",
       "Ctrl-C", "to", "leave."},
  };
  int row = 0;
  for (const auto& words : paragraphs) {
    std::string line;
    for (const auto& word : words) {
      if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > now.cols) {
        mvaddnstr(row++, 0, line.c_str(), now.cols);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    mvaddnstr(row++, 0, line.c_str(), now.cols);
    if (row >= now.rows) break;
  }
  curs_set(0);
  refresh();
  forgetTerminalState();
  if (!m_state->hideCursor.empty()) writeOut(m_state->hideCursor);
  m_state->cursorShown = false;
  m_flushedValid = false;
}

// The SGR parameters that make a cell's attribute show, as the terminal can.
TerminalBackend::Look TerminalBackend::lookOf(std::uint8_t attr) const {
  Look look;
  if (m_colours) {
    const int fg = foregroundOf(attr);
    const bool bright = (fg & kBright) != 0;
    look.fg = (bright && m_state->brightColours ? 90 : 30) + kPcToAnsi[fg & 7];
    look.bg = 40 + kPcToAnsi[backgroundOf(attr)];
    look.bold = bright && !m_state->brightColours;
    look.blink = blinks(attr);
  } else {
    const MonoLook mono = monoLook(attr);
    look.reverse = mono.reverse;
    look.bold = mono.bold;
    look.blink = mono.blink;
  }
  return look;
}

void TerminalBackend::appendLook(std::string& out, std::uint8_t attr) {
  const Look look = lookOf(attr);
  std::string params;
  const auto add = [&params](int n) {
    if (!params.empty()) params += ';';
    params += std::to_string(n);
  };
  const std::optional<Look>& shown = m_state->shownLook;
  // Bold, blink and reverse go off only with a reset of everything.
  const bool reset = !shown || (shown->bold && !look.bold) || (shown->blink && !look.blink) ||
                     (shown->reverse && !look.reverse);
  if (reset) add(0);
  if (look.bold && (reset || !shown->bold)) add(1);
  if (look.blink && (reset || !shown->blink)) add(5);
  if (look.reverse && (reset || !shown->reverse)) add(7);
  if (look.fg != 0 && (reset || shown->fg != look.fg)) add(look.fg);
  if (look.bg != 0 && (reset || shown->bg != look.bg)) add(look.bg);
  if (!params.empty()) {
    out += "\033[";
    out += params;
    out += 'm';
  }
  m_state->shownLook = look;
  m_state->shownAttr = attr;
}

bool TerminalBackend::showsAsIs(const Cell& cell) const {
  if (m_state->shownAttr == cell.attr) return true;
  // A blank shows only its background: one in the background shown now
  // needs no change of colours.
  const std::optional<Look>& shown = m_state->shownLook;
  return cell.ch == ' ' && m_colours && shown && !shown->reverse &&
         shown->bg == lookOf(cell.attr).bg;
}

void TerminalBackend::appendCell(std::string& out, const Cell& cell) {
  if (!showsAsIs(cell)) appendLook(out, cell.attr);
  if (m_utf8) {
    appendUtf8(out, pcToUnicode(cell.ch));
  } else {
    out.push_back(pcToAscii(cell.ch));
  }
}

void TerminalBackend::appendMove(std::string& out, int row, int col) {
  State& s = *m_state;
  if (s.cursorKnown && s.cursorRow == row && s.cursorCol == col) return;
  if (s.cursorKnown && s.cursorRow == row && col > s.cursorCol) {
    // Forward on the same row: rewriting a few cells that show in the
    // current colours is shorter than a move.
    const int gap = col - s.cursorCol;
    bool rewrite = gap <= 4;
    for (int c = s.cursorCol; rewrite && c < col; ++c) {
      const Cell& cell = m_frame.at(row, c);
      rewrite = showsAsIs(cell) && cell.ch >= 0x20 && cell.ch < 0x7F;
    }
    if (rewrite) {
      for (int c = s.cursorCol; c < col; ++c)
        out.push_back(static_cast<char>(m_frame.at(row, c).ch));
    } else {
      out += "\033[" + std::to_string(gap) + "C";
    }
  } else {
    out += "\033[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
  }
  s.cursorKnown = true;
  s.cursorRow = row;
  s.cursorCol = col;
}

void TerminalBackend::forgetTerminalState() {
  m_state->shownLook.reset();
  m_state->shownAttr = -1;
  m_state->cursorKnown = false;
  m_state->cursorShown.reset();
}

void TerminalBackend::writeOut(const std::string& out) {
  const int fd = fileno(m_state->output);
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal has gone; the next key read finds out
    }
    done += static_cast<std::size_t>(n);
  }
}

// The frame is written by the program itself, not through curses: only the
// cells that changed, each run after one cursor move, colours only where
// they change, and all of it in one write, so a keystroke reaches the
// terminal in one piece. Curses keeps the terminal's modes and reads keys.
void TerminalBackend::paint(bool everything) {
  if (m_tooSmall) {
    showSizeNotice();
    return;
  }
  State& s = *m_state;
  if (everything || !m_flushedValid || m_flushed.rows() != m_frame.rows() ||
      m_flushed.cols() != m_frame.cols()) {
    // Whatever curses showed (the size notice) goes, and curses has nothing
    // left to draw at its next key read.
    erase();
    refresh();
    forgetTerminalState();
    everything = true;
  }
  std::string out;
  out.reserve(everything ? 8192 : 512);
  const int rows = m_frame.rows();
  const int cols = m_frame.cols();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = m_frame.at(r, c);
      if (!everything && m_flushed.at(r, c) == cell) continue;
      const bool lastCell = r == rows - 1 && c == cols - 1;
      if (lastCell && !s.writeLastCell) continue;
      appendMove(out, r, c);
      // The bottom right cell must not scroll the terminal.
      if (lastCell && !s.noAutoMargin.empty()) out += s.noAutoMargin;
      appendCell(out, cell);
      if (lastCell && !s.autoMargin.empty()) out += s.autoMargin;
      if (c + 1 < cols) {
        s.cursorCol = c + 1;
      } else {
        s.cursorKnown = false;  // at the right margin the position is the terminal's
      }
    }
  }
  m_flushed = m_frame;
  m_flushedValid = true;
  if (m_cursor.visible) {
    appendMove(out, m_cursor.row, m_cursor.col);
    if (s.cursorShown != true) out += s.showCursor;
    s.cursorShown = true;
  } else if (s.cursorShown != false) {
    out += s.hideCursor;
    s.cursorShown = false;
  }
  writeOut(out);
}

void TerminalBackend::draw(const CellGrid& cells, CursorState cursor) {
  m_frame = cells;
  m_cursor = cursor;
  paint(false);
}

void TerminalBackend::beep() {
  ::beep();
}

std::optional<Key> TerminalBackend::decodeEscape() {
  // A lone Esc from curses: either the Esc key or a sequence the terminal
  // description does not know. Whatever follows at once belongs to it.
  wtimeout(stdscr, 0);
  wint_t ch = 0;
  int rc = wget_wch(stdscr, &ch);
  if (rc == ERR) return kKeyEsc;
  if (rc == OK && ch == 27) {
    unget_wch(27);
    return kKeyEsc;
  }
  if (rc != OK || (ch != '[' && ch != 'O')) return std::nullopt;  // Alt + key: not ours
  std::u32string sequence(1, static_cast<char32_t>(ch));
  wtimeout(stdscr, kSequenceRestMs);
  for (int i = 0; i < 16; ++i) {
    rc = wget_wch(stdscr, &ch);
    if (rc != OK) break;
    sequence.push_back(static_cast<char32_t>(ch));
    // CSI: parameters and intermediates end with a final byte; SS3: one byte.
    if (sequence[0] == 'O' || (ch >= 0x40 && ch <= 0x7E)) break;
  }
  for (const auto& fallback : kFallbackKeys) {
    const std::string_view known(fallback.sequence + 1);  // without the Esc
    if (known.size() == sequence.size() &&
        std::equal(known.begin(), known.end(), sequence.begin(),
                   [](char a, char32_t b) { return static_cast<char32_t>(a) == b; }))
      return fallback.key;
  }
  return std::nullopt;  // undecoded: dropped whole
}

bool TerminalBackend::inputEnded() {
  pollfd input{m_state->inputFd, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0) {
    m_state->emptyReads = 0;
    return false;
  }
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
  return ++m_state->emptyReads >= kEmptyReadsAtEnd;
}

TerminalBackend::Taken TerminalBackend::takeKey() {
  wtimeout(stdscr, 0);
  wint_t ch = 0;
  const int rc = wget_wch(stdscr, &ch);
  if (rc == ERR) {
    // A terminal that has gone away without a hang-up signal (or input that
    // has reached its end) would otherwise wake the wait for ever.
    if (inputEnded()) throw TerminalSignal(SIGHUP);
    return {};
  }
  m_state->emptyReads = 0;
  const Taken consumed{std::nullopt, true};
  if (rc == KEY_CODE_YES) {
    if (ch == KEY_RESIZE) {
      checkSize();
      if (m_tooSmall) {
        paint(true);
        return consumed;
      }
      // The screen lays itself out for the new size and draws a frame of
      // it, which is then painted in full.
      m_flushedValid = false;
      return {kKeyResize, true};
    }
    if (m_tooSmall) return consumed;
    const auto found = m_state->keys.find(static_cast<int>(ch));
    if (found != m_state->keys.end()) return {found->second, true};
    return consumed;
  }
  if (ch == kSuspendByte) {
    suspend();
    return consumed;
  }
  if (m_tooSmall) {
    // The notice takes no keys, but the user must be able to leave from it.
    if (ch == kInterruptByte) throw TerminalSignal(SIGINT);
    return consumed;
  }
  switch (ch) {
    case 27:
      return {decodeEscape(), true};
    case 127:
    case 8:
      return {kKeyBackspace, true};
    case 13:
      return {kKeyEnter, true};
    case 10:
      return {kKeyCtrlEnter, true};
    default:
      break;
  }
  if (ch < 128) return {static_cast<Key>(ch), true};
  // A typed character beyond ASCII: its PC code, when it has one.
  for (int code = 128; code < 256; ++code) {
    if (pcToUnicode(static_cast<std::uint8_t>(code)) == static_cast<char32_t>(ch))
      return {code, true};
  }
  return consumed;
}

void TerminalBackend::waitForInput(std::optional<std::chrono::milliseconds> timeout) {
  pollfd input{m_state->inputFd, POLLIN, 0};
  timespec limit{};
  if (timeout) {
    limit.tv_sec = static_cast<time_t>(timeout->count() / 1000);
    limit.tv_nsec = static_cast<long>(timeout->count() % 1000) * 1000000L;
  }
  // Returns on input, on the time limit, or at once when a signal arrives
  // (the waking signals are let through only here).
  ppoll(&input, 1, timeout ? &limit : nullptr, m_state->masked ? &m_state->waitMask : nullptr);
}

void TerminalBackend::suspend() {
  // Stopped as by a stop signal from outside: curses' handler gives the
  // terminal back before the stop, and the continue repaints. The signal is
  // let through at once, so keys typed after Ctrl-Z wait for the return.
  std::raise(SIGTSTP);
  if (m_state->masked) {
    sigset_t held;
    sigprocmask(SIG_SETMASK, &m_state->waitMask, &held);
    sigprocmask(SIG_SETMASK, &held, nullptr);
  }
}

void TerminalBackend::resumeAfterStop() {
  // Whatever ran on the terminal meanwhile may have changed its modes and
  // its contents.
  reset_prog_mode();
  paint(true);
}

std::optional<Key> TerminalBackend::readKey(std::optional<std::chrono::milliseconds> wait) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = wait ? std::optional(Clock::now() + *wait) : std::nullopt;
  for (;;) {
    if (s_pendingSignal != 0) throw TerminalSignal(s_pendingSignal);
    if (s_continued != 0) {
      s_continued = 0;
      resumeAfterStop();
    }
    const Taken taken = takeKey();
    if (taken.key) return taken.key;
    if (taken.consumed) continue;  // a resize, a dropped sequence: look again
    std::optional<std::chrono::milliseconds> left;
    if (deadline) {
      left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
      if (left->count() <= 0) return std::nullopt;
    }
    waitForInput(left);
  }
}

std::optional<Key> TerminalBackend::pollKey() {
  return readKey(std::chrono::milliseconds(0));
}

TerminalType DescribeTerminalType(const std::string& term) {
  // Loaded into a description of its own, then given back, so that the
  // terminal is neither touched nor left set up.
  TERMINAL* const previous = cur_term;
  int status = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) {
    set_curterm(previous);
    return TerminalType::Unknown;
  }
  const bool can = !capability("cup").empty();
  del_curterm(set_curterm(previous));
  return can ? TerminalType::Addressable : TerminalType::CannotAddress;
}

}  // namespace rvx
