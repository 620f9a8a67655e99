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
#include <string_view>
#include <utility>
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

// A capability string as the terminal takes it: padding turned into what
// the terminal needs (nothing, on a terminal with flow control), appended to
// `out` rather than written.
std::string* s_sink = nullptr;

extern "C" int appendToSink(int ch) {
  s_sink->push_back(static_cast<char>(ch));
  return ch;
}

void appendPadded(std::string& out, const char* value) {
  if (value == nullptr || *value == '\0') return;
  s_sink = &out;
  tputs(value, 1, appendToSink);
  s_sink = nullptr;
}

std::string padded(const std::string& value) {
  std::string out;
  appendPadded(out, value.c_str());
  return out;
}

// A string capability with its parameters filled in; empty without the
// capability.
std::string formatted(const std::string& cap, int first, int second = 0) {
  std::string out;
  if (!cap.empty()) appendPadded(out, tiparm(cap.c_str(), first, second));
  return out;
}

// ANSI colour numbers of the PC colours 0-7.
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The length of the ECMA-48 SGR sequence (ESC [ parameters m) at the start
// of `s`; 0 when none starts there.
std::size_t sgrLength(std::string_view s) {
  if (s.size() < 3 || s[0] != '\033' || s[1] != '[') return 0;
  for (std::size_t i = 2; i < s.size(); ++i) {
    if (s[i] == 'm') return i + 1;
    if ((s[i] < '0' || s[i] > '9') && s[i] != ';') return 0;
  }
  return 0;
}

// Appends an attribute string to a change of attributes. SGR sequences that
// follow each other are joined into one (ESC [ a m ESC [ b m says what
// ESC [ a ; b m says), which most changes of colour are; `lastSgr` is where
// the change's last SGR sequence starts when the change ends with one.
void appendJoined(std::string& change, std::size_t& lastSgr, std::string_view piece) {
  while (!piece.empty()) {
    const std::size_t length = sgrLength(piece);
    if (length == 0) {
      change.push_back(piece.front());
      piece.remove_prefix(1);
      lastSgr = std::string::npos;
      continue;
    }
    const std::string_view params = piece.substr(2, length - 3);
    piece.remove_prefix(length);
    if (lastSgr == std::string::npos || lastSgr > change.size()) {
      lastSgr = change.size();
      change += "\033[";
      change += params;
      change += 'm';
      continue;
    }
    change.pop_back();                                // the 'm'
    if (change.size() == lastSgr + 2) change += '0';  // ESC [ m resets
    change += ';';
    change += params.empty() ? std::string_view("0") : params;
    change += 'm';
  }
}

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
  // The terminal was cleared, by a full frame or by curses, since it was
  // taken.
  bool cleared = false;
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
  // Which character set the terminal draws in now, as far as known.
  enum class Charset { Normal, Alternate, Unknown };
  Charset charset = Charset::Unknown;
  // Terminal capabilities the frames use: padded where they take no
  // parameters, as in the description where they do.
  std::string showCursor;
  std::string hideCursor;
  std::string noAutoMargin;  // around the bottom right cell
  std::string autoMargin;
  bool writeLastCell = true;
  std::string cursorAddress;  // parameters: row, column
  std::string columnAddress;
  std::string cursorRight;  // parameter: cells
  std::string cursorRightOne;
  std::string home;
  std::string clear;
  std::string allOff;  // every attribute and colour off
  std::string bold;
  std::string blink;
  std::string reverse;
  // Colour strings by PC colour, formatted as each is first used: ANSI
  // colours by their numbers, else the older kind in the PC's order.
  std::string ansiForeground;
  std::string ansiBackground;
  std::string pcForeground;
  std::string pcBackground;
  std::array<std::optional<std::string>, 16> foreground;
  std::array<std::optional<std::string>, 8> background;
  const std::string& foregroundString(int pc) {
    return colourString(foreground[static_cast<std::size_t>(pc)], ansiForeground, pcForeground, pc);
  }
  const std::string& backgroundString(int pc) {
    return colourString(background[static_cast<std::size_t>(pc)], ansiBackground, pcBackground, pc);
  }
  static const std::string& colourString(std::optional<std::string>& made, const std::string& ansi,
                                         const std::string& pcOrder, int pc) {
    if (!made) {
      made = !ansi.empty() ? formatted(ansi, kPcToAnsi[pc & 7] + (pc & kBright))
                           : formatted(pcOrder, pc);
    }
    return *made;
  }
  std::string enableAlternate;
  std::string enterAlternate;
  std::string exitAlternate;
  bool allOffEndsAlternate = false;
  // The terminal's character for each character of the VT100's alternate
  // set (0: it has none).
  std::array<char, 128> alternate{};
  // Clearing and scrolling fill with the current background colour.
  bool backgroundErase = false;
  std::string scrollRegion;  // parameters: top row, bottom row
  std::string scrollUp;      // one row, at the region's bottom
  std::string scrollUpBy;    // parameter: rows
  std::string scrollDown;    // one row, at the region's top
  std::string scrollDownBy;
  std::string insertLine;
  std::string insertLines;  // parameter: rows
  std::string deleteLine;
  std::string deleteLines;
  // Formatted moves: by row and column, by column, by cells. Each table
  // grows only as far as the moves asked for.
  std::vector<std::vector<std::string>> addresses;
  std::vector<std::string> columnAddresses;
  std::vector<std::string> rightMoves;
};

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
  const std::string what = "cannot use the terminal \"" +
                           std::string(term != nullptr                  ? term
                                       : std::getenv("TERM") != nullptr ? std::getenv("TERM")
                                                                        : "") +
                           "\"";
  if (m_state->screen == nullptr) throw TerminalTypeError(what, TerminalType::Unknown);
  set_term(m_state->screen);
  if (capability("cup").empty()) {
    // Nothing is written yet: the screen is given back untouched.
    delscreen(m_state->screen);
    throw TerminalTypeError(what, TerminalType::CannotAddress);
  }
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
  setUpOutput();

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
  // Curses takes the terminal as blank and leaves it alone until it is
  // asked to draw: the first frame clears it itself, so curses does not
  // clear it first, at its first refresh or at the first key read.
  clearok(curscr, FALSE);
  clearok(newscr, FALSE);
  clearok(stdscr, FALSE);
  untouchwin(stdscr);
}

TerminalBackend::~TerminalBackend() {
  restore();
}

void TerminalBackend::restore() {
  if (m_restored) return;
  m_restored = true;
  set_term(m_state->screen);
  State& st = *m_state;
  // Curses did not draw the frames; the terminal is put where curses left
  // it (home, plain colours) so that its last moves land where they should,
  // and cleared unless the last frame is to stay.
  std::string out = st.allOff;
  if (!m_utf8) out += st.exitAlternate;
  out += !st.home.empty() ? st.home : formatted(st.cursorAddress, 0, 0);
  if (!m_keepFinalFrame) out += st.clear;
  writeOut(out);
  if (!m_keepFinalFrame) {
    erase();
    refreshCurses();
  }
  curs_set(1);
  if (m_keepFinalFrame) {
    // The final frame stays; the terminal carries on below it, at row 23.
    move(kFinalCursorRow, 0);
    refreshCurses();
  }
  endwin();
  if (m_keepFinalFrame && st.hasOwnScreen) {
    // The terminal's own screen is back; print the last frame on it, down to
    // the row above the final cursor row so that the terminal's next output
    // starts at row 23, column 0 of the printed frame.
    forgetTerminalState();
    std::string text;
    for (int r = 0; r < std::min(kFinalCursorRow, m_frame.rows()); ++r) {
      int lastCol = m_frame.cols() - 1;
      while (lastCol >= 0 && m_frame.at(r, lastCol) == Cell{}) --lastCol;
      for (int c = 0; c <= lastCol; ++c) appendCell(text, m_frame.at(r, c), true);
      appendLook(text, kOwnColours);
      if (!m_utf8 && st.charset != State::Charset::Normal) {
        text += st.exitAlternate;
        st.charset = State::Charset::Normal;
      }
      text += "\r\n";
    }
    std::fwrite(text.data(), 1, text.size(), st.output);
    std::fflush(st.output);
  }
  delscreen(st.screen);
  // Signals that arrived while blocked reach the flag handlers first; only
  // then do the previous handlers come back.
  if (st.masked) {
    sigprocmask(SIG_SETMASK, &st.previousMask, nullptr);
    st.masked = false;
  }
  for (const auto& [signalNumber, previous] : st.previousHandlers) {
    sigaction(signalNumber, &previous, nullptr);
  }
  st.previousHandlers.clear();
  if (s_active == this) {
    s_active = nullptr;
    std::set_terminate(s_previousTerminate);
  }
}

void TerminalBackend::setUpOutput() {
  State& st = *m_state;
  st.showCursor = padded(capability("cnorm"));
  st.hideCursor = padded(capability("civis"));
  st.noAutoMargin = padded(capability("rmam"));
  st.autoMargin = padded(capability("smam"));
  // Without a way to keep the bottom right cell from scrolling the screen,
  // it is left out unless the terminal does not scroll there.
  st.writeLastCell = (!st.noAutoMargin.empty() && !st.autoMargin.empty()) ||
                     tigetflag("xenl") > 0 || tigetflag("am") <= 0;
  st.cursorAddress = capability("cup");
  st.columnAddress = capability("hpa");
  st.cursorRight = capability("cuf");
  st.cursorRightOne = padded(capability("cuf1"));
  st.home = padded(capability("home"));
  st.clear = padded(capability("clear"));
  st.allOff = padded(capability("sgr0"));
  st.bold = padded(capability("bold"));
  st.blink = padded(capability("blink"));
  st.reverse = padded(capability("rev"));
  if (st.reverse.empty()) st.reverse = padded(capability("smso"));
  if (m_colours) {
    st.ansiForeground = capability("setaf");
    st.ansiBackground = capability("setab");
    st.pcForeground = capability("setf");
    st.pcBackground = capability("setb");
  }
  st.enableAlternate = padded(capability("enacs"));
  st.enterAlternate = padded(capability("smacs"));
  st.exitAlternate = padded(capability("rmacs"));
  if (!st.enterAlternate.empty() && !st.exitAlternate.empty()) {
    const std::string pairs = capability("acsc");
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      const auto name = static_cast<unsigned char>(pairs[i]);
      if (name < st.alternate.size()) st.alternate[name] = pairs[i + 1];
    }
    st.allOffEndsAlternate = st.allOff.find(st.exitAlternate) != std::string::npos;
  }
  st.backgroundErase = tigetflag("bce") > 0;
  st.scrollRegion = capability("csr");
  st.scrollUp = padded(capability("ind"));
  st.scrollUpBy = capability("indn");
  st.scrollDown = padded(capability("ri"));
  st.scrollDownBy = capability("rin");
  st.insertLine = padded(capability("il1"));
  st.insertLines = capability("il");
  st.deleteLine = padded(capability("dl1"));
  st.deleteLines = capability("dl");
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
  refreshCurses();
  forgetTerminalState();
  if (!m_state->hideCursor.empty()) writeOut(m_state->hideCursor);
  m_state->cursorShown = false;
  m_flushedValid = false;
}

// How a cell's attribute shows, as the terminal can.
TerminalBackend::Look TerminalBackend::lookOf(int attr) const {
  Look look;
  if (attr < 0) {
    look.own = true;
    return look;
  }
  const auto a = static_cast<std::uint8_t>(attr);
  if (m_colours) {
    const int fg = foregroundOf(a);
    const bool bright = (fg & kBright) != 0;
    look.fg = m_state->brightColours ? fg : fg & 7;
    look.bg = backgroundOf(a);
    look.bold = bright && !m_state->brightColours;
    look.blink = blinks(a);
  } else {
    const MonoLook mono = monoLook(a);
    look.reverse = mono.reverse;
    look.bold = mono.bold;
    look.blink = mono.blink;
  }
  return look;
}

void TerminalBackend::appendLook(std::string& out, int attr) {
  State& st = *m_state;
  const Look look = lookOf(attr);
  const std::optional<Look>& shown = st.shownLook;
  // Attributes and colours go off only with everything; the terminal's own
  // colours are had only that way, and left the same way.
  const bool reset = !shown || shown->own != look.own || (shown->bold && !look.bold) ||
                     (shown->blink && !look.blink) || (shown->reverse && !look.reverse);
  std::string change;
  std::size_t lastSgr = std::string::npos;
  if (reset) {
    appendJoined(change, lastSgr, st.allOff);
    if (!st.enterAlternate.empty()) {
      st.charset = st.allOffEndsAlternate ? State::Charset::Normal : State::Charset::Unknown;
    }
  }
  if (look.bold && (reset || !shown->bold)) appendJoined(change, lastSgr, st.bold);
  if (look.blink && (reset || !shown->blink)) appendJoined(change, lastSgr, st.blink);
  if (look.reverse && (reset || !shown->reverse)) appendJoined(change, lastSgr, st.reverse);
  if (look.fg >= 0 && (reset || shown->fg != look.fg))
    appendJoined(change, lastSgr, st.foregroundString(look.fg));
  if (look.bg >= 0 && (reset || shown->bg != look.bg))
    appendJoined(change, lastSgr, st.backgroundString(look.bg));
  out += change;
  st.shownLook = look;
  st.shownAttr = attr;
}

bool TerminalBackend::showsAsIs(const Cell& cell, int attr) const {
  if (m_state->shownAttr == attr) return true;
  // A blank shows only its background: one in the background shown now
  // needs no change of colours.
  const std::optional<Look>& shown = m_state->shownLook;
  return cell.ch == ' ' && attr >= 0 && m_colours && shown && !shown->reverse && !shown->own &&
         shown->bg == lookOf(attr).bg;
}

void TerminalBackend::appendCharacter(std::string& out, std::uint8_t ch) {
  if (m_utf8) {
    appendUtf8(out, pcToUnicode(ch));
    return;
  }
  State& st = *m_state;
  const char name = pcToAlternate(ch);
  const char drawn = name != 0 ? st.alternate[static_cast<unsigned char>(name)] : 0;
  if (drawn != 0) {
    if (st.charset != State::Charset::Alternate) out += st.enterAlternate;
    st.charset = State::Charset::Alternate;
    out.push_back(drawn);
    return;
  }
  const char plain = pcToAscii(ch);
  // A blank is blank in either set.
  if (plain != ' ' && st.charset != State::Charset::Normal && !st.exitAlternate.empty()) {
    out += st.exitAlternate;
    st.charset = State::Charset::Normal;
  }
  out.push_back(plain);
}

void TerminalBackend::appendCell(std::string& out, const Cell& cell, bool ownBlanks) {
  const int attr = ownBlanks && cell == Cell{} ? kOwnColours : cell.attr;
  if (!showsAsIs(cell, attr)) appendLook(out, attr);
  appendCharacter(out, cell.ch);
}

void TerminalBackend::appendMove(std::string& out, int row, int col) {
  State& s = *m_state;
  if (s.cursorKnown && s.cursorRow == row && s.cursorCol == col) return;
  // The shortest of the ways the terminal has to get there; the formatted
  // strings are kept, as the same moves come again and again.
  const auto cached = [](std::vector<std::string>& cache, std::size_t at, auto make) {
    if (cache.size() <= at) cache.resize(at + 1);
    if (cache[at].empty()) cache[at] = make();
    return std::string_view(cache[at]);
  };
  const auto rowAt = static_cast<std::size_t>(row);
  if (s.addresses.size() <= rowAt) s.addresses.resize(rowAt + 1);
  std::string_view best = cached(s.addresses[rowAt], static_cast<std::size_t>(col),
                                 [&] { return formatted(s.cursorAddress, row, col); });
  const auto consider = [&best](std::string_view way) {
    if (!way.empty() && (best.empty() || way.size() < best.size())) best = way;
  };
  if (row == 0 && col == 0) consider(s.home);
  std::string cells;
  if (s.cursorKnown && s.cursorRow == row) {
    consider(cached(s.columnAddresses, static_cast<std::size_t>(col),
                    [&] { return formatted(s.columnAddress, col); }));
    if (col > s.cursorCol) {
      const int gap = col - s.cursorCol;
      consider(gap == 1 && !s.cursorRightOne.empty()
                   ? std::string_view(s.cursorRightOne)
                   : cached(s.rightMoves, static_cast<std::size_t>(gap),
                            [&] { return formatted(s.cursorRight, gap); }));
      // Rewriting a few cells that show in the current colours and
      // character set.
      bool rewrite = gap <= 4;
      for (int c = s.cursorCol; rewrite && c < col; ++c) {
        const Cell& cell = m_frame.at(row, c);
        rewrite = showsAsIs(cell, cell.attr) && cell.ch >= 0x20 && cell.ch < 0x7F &&
                  (m_utf8 || cell.ch == ' ' || s.charset == State::Charset::Normal);
        cells.push_back(static_cast<char>(cell.ch));
      }
      if (rewrite) consider(cells);
    }
  }
  out += best;
  s.cursorKnown = true;
  s.cursorRow = row;
  s.cursorCol = col;
}

void TerminalBackend::rowsMoved(const RowMove& move) {
  m_rowMove = move;
}

void TerminalBackend::appendRowMove(std::string& out) {
  const std::optional<RowMove> announced = std::exchange(m_rowMove, std::nullopt);
  if (!announced || !m_flushedValid) return;
  const RowMove move = *announced;
  const int rows = m_frame.rows();
  const int cols = m_frame.cols();
  const int span = move.bottom - move.top + 1;
  if (move.top < 0 || move.bottom >= rows || move.by == 0 || std::abs(move.by) >= span) return;
  State& s = *m_state;
  const int n = std::abs(move.by);
  const bool region =
      !s.scrollRegion.empty() && (move.by > 0 ? !s.scrollUp.empty() || !s.scrollUpBy.empty()
                                              : !s.scrollDown.empty() || !s.scrollDownBy.empty());
  const bool lines = (!s.insertLine.empty() || !s.insertLines.empty()) &&
                     (!s.deleteLine.empty() || !s.deleteLines.empty());
  if (!region && !lines) return;
  // Rows that come in are cleared in the current background: the plain
  // colours', where the terminal clears so; unknown otherwise.
  const bool clearedKnown = !m_colours || s.backgroundErase;
  long without = 0;
  long with = 0;
  for (int r = move.top; r <= move.bottom; ++r) {
    const int from = r + move.by;
    const bool kept = from >= move.top && from <= move.bottom;
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = m_frame.at(r, c);
      without += !(m_flushed.at(r, c) == cell);
      with += kept ? !(m_flushed.at(from, c) == cell) : !clearedKnown || !(cell == Cell{});
    }
  }
  // What the moves themselves cost, in cells' worth of bytes.
  constexpr long kMoveCost = 24;
  if (with + kMoveCost >= without) return;

  if (!showsAsIs(Cell{}, kDefaultAttr)) appendLook(out, kDefaultAttr);
  const auto repeat = [&out](const std::string& one, const std::string& many, int times) {
    if (!many.empty() && (times > 1 || one.empty())) {
      out += formatted(many, times);
    } else {
      for (int i = 0; i < times; ++i) out += one;
    }
  };
  const auto moveTo = [&](int row) {
    s.cursorKnown = false;
    appendMove(out, row, 0);
  };
  if (region) {
    out += formatted(s.scrollRegion, move.top, move.bottom);
    if (move.by > 0) {
      moveTo(move.bottom);
      repeat(s.scrollUp, s.scrollUpBy, n);
    } else {
      moveTo(move.top);
      repeat(s.scrollDown, s.scrollDownBy, n);
    }
    out += formatted(s.scrollRegion, 0, size().rows - 1);
  } else {
    // Rows deleted on one side of the moving rows and inserted on the
    // other: what lies outside them stays where it is.
    moveTo(move.by > 0 ? move.top : move.bottom - n + 1);
    repeat(s.deleteLine, s.deleteLines, n);
    moveTo(move.by > 0 ? move.bottom - n + 1 : move.top);
    repeat(s.insertLine, s.insertLines, n);
  }
  s.cursorKnown = false;

  // The terminal now shows the rows moved.
  CellGrid before = m_flushed;
  for (int r = move.top; r <= move.bottom; ++r) {
    const int from = r + move.by;
    const bool kept = from >= move.top && from <= move.bottom;
    for (int c = 0; c < cols; ++c) {
      m_flushed.at(r, c) = kept ? before.at(from, c) : Cell{};
      if (!kept && !clearedKnown) m_unknownRows[static_cast<std::size_t>(r)] = true;
    }
  }
}

void TerminalBackend::refreshCurses() {
  // What curses draws before any frame lands on a terminal nobody cleared.
  if (!m_state->cleared) clearok(curscr, TRUE);
  m_state->cleared = true;
  refresh();
}

void TerminalBackend::forgetTerminalState() {
  m_state->charset = State::Charset::Unknown;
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
    m_rowMove.reset();
    showSizeNotice();
    return;
  }
  State& s = *m_state;
  std::string out;
  out.reserve(everything ? 8192 : 512);
  // Whether every cell is written, not only those that differ from m_flushed.
  bool writeAll = false;
  // A frame of another size (the terminal was resized) is painted in full.
  if (everything || !m_flushedValid || m_flushed.rows() != m_frame.rows() ||
      m_flushed.cols() != m_frame.cols()) {
    // Whatever curses showed (the size notice) goes, and curses has nothing
    // left to draw at its next key read. Before the first frame curses has
    // shown nothing.
    if (s.cleared) {
      erase();
      refresh();
    }
    forgetTerminalState();
    m_rowMove.reset();
    everything = true;
    if (!m_utf8) out += s.enableAlternate;
    // Cleared in the plain colours, the screen shows what an empty frame
    // does, unless the terminal clears to a background of its own.
    appendLook(out, kDefaultAttr);
    out += s.clear;
    m_flushed = CellGrid(m_frame.rows(), m_frame.cols());
    writeAll = s.clear.empty() || (m_colours && !s.backgroundErase);
    // Every cell of a full frame is cleared or written.
    s.cleared = true;
  }
  const int rows = m_frame.rows();
  const int cols = m_frame.cols();
  m_unknownRows.resize(static_cast<std::size_t>(rows), false);
  appendRowMove(out);
  for (int r = 0; r < rows; ++r) {
    const bool wholeRow = writeAll || m_unknownRows[static_cast<std::size_t>(r)];
    m_unknownRows[static_cast<std::size_t>(r)] = false;
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = m_frame.at(r, c);
      if (!wholeRow && m_flushed.at(r, c) == cell) continue;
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
