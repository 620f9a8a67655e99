// The terminal is driven through its terminal description (terminfo) and
// the terminal's own modes; curses' screens are not used.
#include "screen/backend/terminal.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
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
volatile std::sig_atomic_t s_resized = 0;
volatile std::sig_atomic_t s_stopAsked = 0;

extern "C" void onTerminationSignal(int signalNumber) {
  s_pendingSignal = signalNumber;
}

extern "C" void onContinue(int) {
  s_continued = 1;
}

extern "C" void onResize(int) {
  s_resized = 1;
}

extern "C" void onStop(int) {
  s_stopAsked = 1;
}

constexpr std::array<int, 4> kTerminationSignals = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
// Signals that must wake a key wait at once: they are blocked while the
// program works and let through only inside the wait (ppoll), so none can
// slip in between looking for input and starting to wait.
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

// A string of the current terminal description, read by one of term.h's
// names for them or by tigetstr; empty when the description lacks it.
std::string stringOf(const char* value) {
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
// The ANSI forms most terminals' moves take ("ESC [ %i%p1%d;%p2%d X",
// "ESC [ %i%p1%d X", "ESC [ %p1%d X", X a final character), filled in
// without the description's general parameter machine; nothing for any other
// string.
std::optional<std::string> ansiFormatted(std::string_view cap, int first, int second) {
  if (cap.size() < 8 || !cap.starts_with("\033[")) return std::nullopt;
  const char final = cap.back();
  if (final < 0x40 || final > 0x7E) return std::nullopt;
  const std::string_view params = cap.substr(2, cap.size() - 3);
  const bool two = params == "%i%p1%d;%p2%d";
  const int offset = two || params == "%i%p1%d" ? 1 : 0;
  if (!two && offset == 0 && params != "%p1%d") return std::nullopt;
  std::string out = "\033[" + std::to_string(first + offset);
  if (two) out += ';' + std::to_string(second + offset);
  out += final;
  return out;
}

std::string formatted(const std::string& cap, int first, int second = 0) {
  if (auto ansi = ansiFormatted(cap, first, second)) return std::move(*ansi);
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

// How long each further character of a key's sequence may take to arrive
// after the last: short enough for the Esc key to act at once.
constexpr int kEscapeDelayMs = 25;
// Once a sequence has begun (Esc [ or Esc O came together), how long each of
// its further characters may take; a slow line splits sequences.
constexpr int kSequenceRestMs = 100;
// Reads that find the input readable yet bring nothing, in a row, before the
// input counts as ended (one alone may be a key arriving just after a wait).
constexpr int kEmptyReadsAtEnd = 3;

// In raw mode the terminal sends the interrupt and suspend keys as bytes
// instead of raising their signals.
constexpr unsigned char kInterruptByte = 0x03;  // Ctrl-C
constexpr unsigned char kSuspendByte = 0x1A;    // Ctrl-Z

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

// The terminal's size: LINES and COLUMNS where they are set, else what the
// terminal says, else its description's; 0 where none tells.
TerminalSize currentSize(int fd) {
  winsize ws{};
  int rows = 0;
  int cols = 0;
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
  const auto fromEnvironment = [](const char* name, int& value) {
    const char* text = std::getenv(name);
    if (text == nullptr) return;
    const int n = std::atoi(text);
    if (n > 0) value = n;
  };
  fromEnvironment("LINES", rows);
  fromEnvironment("COLUMNS", cols);
  if (rows <= 0) rows = std::max(tigetnum("lines"), 0);
  if (cols <= 0) cols = std::max(tigetnum("cols"), 0);
  return {rows, cols};
}

// The modes the program runs the terminal in: every key arrives as typed,
// one byte at a time, nothing is echoed and no key raises a signal.
termios programModes(termios modes) {
  modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | ISIG | IEXTEN));
  modes.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT));
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

TerminalSignal::TerminalSignal(int signalNumber)
    : std::runtime_error("terminated by signal " + std::to_string(signalNumber)),
      m_signal(signalNumber) {}

struct TerminalBackend::State {
  TERMINAL* description = nullptr;
  std::FILE* output = nullptr;
  int inputFd = -1;
  int emptyReads = 0;
  // The terminal's own modes, given back on leaving, and the program's.
  int modesFd = -1;
  bool hasModes = false;
  termios shellModes{};
  termios ownModes{};
  // Whether the terminal is in the program's modes and screen now, and the
  // strings that put it there when they are still to be written.
  bool entered = false;
  std::string heldModes;
  TerminalSize size;
  // The terminal switches to a screen of its own while the program runs and
  // back on leaving; without one, the last frame simply stays where it is.
  bool hasOwnScreen = false;
  // Key sequences: the terminal description's, then those terminals
  // commonly send that it does not define.
  std::vector<std::pair<std::string, Key>> keys;
  // Input read and not yet decoded.
  std::string input;
  // A stop asked for by Ctrl-Z or SIGTSTP is ignored where the stop signal
  // was ignored when the terminal was taken (no job control).
  bool stopIgnored = false;
  bool brightColours = false;
  std::vector<std::pair<int, struct sigaction>> previousHandlers;
  // The signal mask before the waking signals were blocked, and the one a
  // key wait lets them through with.
  sigset_t previousMask{};
  sigset_t waitMask{};
  bool masked = false;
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
  std::string enterScreen;  // the terminal's screen of its own, keypad and meta modes
  std::string leaveScreen;
  std::string keypadOn;
  std::string keypadOff;
  std::string metaOn;
  std::string bellString;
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
  State& st = *m_state;
  st.output = out;
  st.inputFd = fileno(in);
  const char* term = options.term.empty() ? nullptr : options.term.c_str();
  const std::string what = "cannot use the terminal \"" +
                           std::string(term != nullptr                  ? term
                                       : std::getenv("TERM") != nullptr ? std::getenv("TERM")
                                                                        : "") +
                           "\"";
  // The description is loaded into one of its own, so that one that cannot
  // be used leaves nothing behind.
  TERMINAL* const previous = cur_term;
  int status = 0;
  if (setupterm(term, fileno(out), &status) != 0) {  // curses' OK
    set_curterm(previous);
    throw TerminalTypeError(what, TerminalType::Unknown);
  }
  st.description = cur_term;
  if (stringOf(cursor_address).empty()) {
    // Nothing is written yet: the terminal is given back untouched.
    del_curterm(set_curterm(previous));
    st.description = nullptr;
    throw TerminalTypeError(what, TerminalType::CannotAddress);
  }
  st.hasOwnScreen = !stringOf(exit_ca_mode).empty();

  const bool noColour = std::getenv("NO_COLOR") != nullptr && *std::getenv("NO_COLOR") != '\0';
  const int colourCount = max_colors;
  const bool hasColours =
      colourCount > 0 &&
      (!stringOf(set_a_foreground).empty() || !stringOf(set_foreground).empty()) &&
      (!stringOf(set_a_background).empty() || !stringOf(set_background).empty());
  m_colours = options.colours ? *options.colours && hasColours : (hasColours && !noColour);
  st.brightColours = m_colours && colourCount >= 16;
  setUpKeys();
  setUpOutput();

  // The modes are those of the terminal the frames go to, as they are now.
  st.modesFd = ::isatty(fileno(out)) == 1 ? fileno(out) : st.inputFd;
  st.hasModes = ::tcgetattr(st.modesFd, &st.shellModes) == 0;
  if (st.hasModes) st.ownModes = programModes(st.shellModes);

  // Resizes and stops are the terminal's own business, whatever the caller
  // does with the other signals.
  const auto handle = [&st](int signalNumber, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    struct sigaction previousAction {};
    sigaction(signalNumber, &action, &previousAction);
    st.previousHandlers.emplace_back(signalNumber, previousAction);
  };
  {
    struct sigaction stop {};
    sigaction(SIGTSTP, nullptr, &stop);
    st.stopIgnored = stop.sa_handler == SIG_IGN;
  }
  handle(SIGWINCH, onResize);
  if (!st.stopIgnored) handle(SIGTSTP, onStop);
  if (options.handleSignals) {
    for (int signalNumber : kTerminationSignals) handle(signalNumber, onTerminationSignal);
    handle(SIGCONT, onContinue);
    sigset_t waking;
    sigemptyset(&waking);
    for (int signalNumber : kWakingSignals) sigaddset(&waking, signalNumber);
    sigprocmask(SIG_BLOCK, &waking, &st.previousMask);
    st.waitMask = st.previousMask;
    for (int signalNumber : kWakingSignals) sigdelset(&st.waitMask, signalNumber);
    st.masked = true;
  }
  s_active = this;
  static bool registered = false;
  if (!registered) {
    std::atexit(restoreActiveAtExit);
    registered = true;
  }
  s_previousTerminate = std::set_terminate(restoreActiveOnTerminate);
  s_resized = 0;
  s_stopAsked = 0;
  checkSize();
  enterProgramModes();
}

TerminalBackend::~TerminalBackend() {
  restore();
}

void TerminalBackend::enterProgramModes() {
  State& st = *m_state;
  if (st.hasModes) ::tcsetattr(st.modesFd, TCSADRAIN, &st.ownModes);
  // The terminal's screen of its own, the whole screen to scroll in, keys
  // sent as the description says and all eight bits of each.
  std::string out = st.enterScreen;
  if (st.size.rows > 0) out += formatted(st.scrollRegion, 0, st.size.rows - 1);
  out += st.keypadOn;
  out += st.metaOn;
  // Sent with what is written next, the first frame, in one piece.
  st.heldModes = std::move(out);
  st.entered = true;
}

void TerminalBackend::leaveProgramModes(std::optional<int> cursorRow) {
  State& st = *m_state;
  if (!st.entered) return;
  st.entered = false;
  // The terminal goes back in plain colours and the ordinary character set,
  // with the cursor shown: cleared, or with the last frame left as it is and
  // the cursor at the start of the row given.
  std::string out = st.allOff;
  if (!m_utf8) out += st.exitAlternate;
  if (cursorRow) {
    out += formatted(st.cursorAddress, std::clamp(*cursorRow, 0, std::max(st.size.rows - 1, 0)), 0);
  } else {
    out += !st.home.empty() ? st.home : formatted(st.cursorAddress, 0, 0);
    out += st.clear;
  }
  out += st.showCursor;
  out += st.keypadOff;
  out += st.leaveScreen;
  writeOut(out);
  if (st.hasModes) ::tcsetattr(st.modesFd, TCSADRAIN, &st.shellModes);
  forgetTerminalState();
  m_flushedValid = false;
}

void TerminalBackend::restore() {
  if (m_restored) return;
  m_restored = true;
  State& st = *m_state;
  leaveProgramModes(m_keepFinalFrame ? std::optional<int>(kFinalCursorRow) : std::nullopt);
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
  if (st.description != nullptr) {
    del_curterm(st.description);
    st.description = nullptr;
  }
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
  st.enterScreen = padded(stringOf(enter_ca_mode));
  st.leaveScreen = padded(stringOf(exit_ca_mode));
  st.keypadOn = padded(stringOf(keypad_xmit));
  st.keypadOff = padded(stringOf(keypad_local));
  st.metaOn = has_meta_key > 0 ? padded(stringOf(meta_on)) : std::string();
  st.bellString = padded(stringOf(bell));
  if (st.bellString.empty()) st.bellString = padded(stringOf(flash_screen));
  st.showCursor = padded(stringOf(cursor_normal));
  st.hideCursor = padded(stringOf(cursor_invisible));
  st.noAutoMargin = padded(stringOf(exit_am_mode));
  st.autoMargin = padded(stringOf(enter_am_mode));
  // Without a way to keep the bottom right cell from scrolling the screen,
  // it is left out unless the terminal does not scroll there.
  st.writeLastCell = (!st.noAutoMargin.empty() && !st.autoMargin.empty()) ||
                     eat_newline_glitch > 0 || auto_right_margin <= 0;
  st.cursorAddress = stringOf(cursor_address);
  st.columnAddress = stringOf(column_address);
  st.cursorRight = stringOf(parm_right_cursor);
  st.cursorRightOne = padded(stringOf(cursor_right));
  st.home = padded(stringOf(cursor_home));
  st.clear = padded(stringOf(clear_screen));
  st.allOff = padded(stringOf(exit_attribute_mode));
  st.bold = padded(stringOf(enter_bold_mode));
  st.blink = padded(stringOf(enter_blink_mode));
  st.reverse = padded(stringOf(enter_reverse_mode));
  if (st.reverse.empty()) st.reverse = padded(stringOf(enter_standout_mode));
  if (m_colours) {
    st.ansiForeground = stringOf(set_a_foreground);
    st.ansiBackground = stringOf(set_a_background);
    st.pcForeground = stringOf(set_foreground);
    st.pcBackground = stringOf(set_background);
  }
  st.enableAlternate = padded(stringOf(ena_acs));
  st.enterAlternate = padded(stringOf(enter_alt_charset_mode));
  st.exitAlternate = padded(stringOf(exit_alt_charset_mode));
  if (!st.enterAlternate.empty() && !st.exitAlternate.empty()) {
    const std::string pairs = stringOf(acs_chars);
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      const auto name = static_cast<unsigned char>(pairs[i]);
      if (name < st.alternate.size()) st.alternate[name] = pairs[i + 1];
    }
    st.allOffEndsAlternate = st.allOff.find(st.exitAlternate) != std::string::npos;
  }
  st.backgroundErase = back_color_erase > 0;
  st.scrollRegion = stringOf(change_scroll_region);
  st.scrollUp = padded(stringOf(scroll_forward));
  st.scrollUpBy = stringOf(parm_index);
  st.scrollDown = padded(stringOf(scroll_reverse));
  st.scrollDownBy = stringOf(parm_rindex);
  st.insertLine = padded(stringOf(insert_line));
  st.insertLines = stringOf(parm_insert_line);
  st.deleteLine = padded(stringOf(delete_line));
  st.deleteLines = stringOf(parm_delete_line);
}

void TerminalBackend::setUpKeys() {
  auto& keys = m_state->keys;
  // Where two keys have the same sequence, the first stands (see
  // takeSequence).
  const auto add = [&keys](const char* sequence, Key key) {
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1) || *sequence == '\0') return;
    keys.emplace_back(sequence, key);
  };
  // The terminal description's keys.
  const std::pair<const char*, Key> described[] = {
      {key_f1, kKeyF1},
      {key_f2, kKeyF2},
      {key_f3, kKeyF3},
      {key_f4, kKeyF4},
      {key_f5, kKeyF5},
      {key_f6, kKeyF6},
      {key_f7, kKeyF7},
      {key_f8, kKeyF8},
      {key_f9, kKeyF9},
      {key_f10, kKeyF10},
      {key_f11, kKeyF11},
      {key_f12, kKeyF12},
      {key_home, kKeyHome},
      {key_end, kKeyEnd},
      {key_up, kKeyUp},
      {key_down, kKeyDown},
      {key_left, kKeyLeft},
      {key_right, kKeyRight},
      {key_ppage, kKeyPgUp},
      {key_npage, kKeyPgDn},
      {key_ic, kKeyIns},
      {key_dc, kKeyDel},
      {key_backspace, kKeyBackspace},
      {key_enter, kKeyEnter},
      {key_btab, kKeyShiftTab},
      // Keypad keys and the names some terminals give to Home and End.
      {key_a1, kKeyHome},
      {key_a3, kKeyPgUp},
      {key_c1, kKeyEnd},
      {key_c3, kKeyPgDn},
      {key_find, kKeyHome},
      {key_select, kKeyEnd},
  };
  keys.reserve(std::size(described) + std::size(kModifiedKeyCaps) + std::size(kFallbackKeys));
  for (const auto& [sequence, key] : described) add(sequence, key);
  for (const auto& [cap, key] : kModifiedKeyCaps) add(tigetstr(cap), key);
  for (const auto& fallback : kFallbackKeys) add(fallback.sequence, fallback.key);
}

TerminalSize TerminalBackend::size() const {
  return m_state->size;
}

void TerminalBackend::checkSize() {
  const int fd = m_state->modesFd >= 0 ? m_state->modesFd : fileno(m_state->output);
  m_state->size = currentSize(fd);
  const TerminalSize now = m_state->size;
  m_tooSmall = now.rows < kMinScreenRows || now.cols < kScreenCols;
}

void TerminalBackend::showSizeNotice() {
  State& st = *m_state;
  const TerminalSize now = size();
  std::string out = st.allOff;
  if (!m_utf8) out += st.exitAlternate;
  out += st.clear;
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
  const auto put = [&](const std::string& line) {
    out += formatted(st.cursorAddress, row++, 0);
    out.append(line, 0, static_cast<std::size_t>(std::max(now.cols, 0)));
  };
  for (const auto& words : paragraphs) {
    std::string line;
    for (const auto& word : words) {
      if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > now.cols) {
        put(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    put(line);
    if (row >= now.rows) break;
  }
  out += st.hideCursor;
  writeOut(out);
  forgetTerminalState();
  st.cursorShown = false;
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
    if (ch >= 0x20 && ch < 0x7F) {
      out.push_back(static_cast<char>(ch));  // ASCII draws as itself
    } else {
      appendUtf8(out, pcToUnicode(ch));
    }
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

void TerminalBackend::forgetTerminalState() {
  m_state->charset = State::Charset::Unknown;
  m_state->shownLook.reset();
  m_state->shownAttr = -1;
  m_state->cursorKnown = false;
  m_state->cursorShown.reset();
}

void TerminalBackend::writeOut(const std::string& text) {
  State& st = *m_state;
  if (!st.heldModes.empty()) {
    std::string both = std::exchange(st.heldModes, std::string());
    both += text;
    writeOut(both);
    return;
  }
  const std::string& out = text;
  const int fd = fileno(st.output);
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
// terminal in one piece.
void TerminalBackend::paint(bool everything) {
  if (m_tooSmall) {
    m_rowMove.reset();
    showSizeNotice();
    return;
  }
  State& s = *m_state;
  // A frame of another size (the terminal was resized) is painted in full.
  everything = everything || !m_flushedValid || m_flushed.rows() != m_frame.rows() ||
               m_flushed.cols() != m_frame.cols();
  std::string out;
  out.reserve(everything ? 8192 : 512);
  // Whether every cell is written, not only those that differ from m_flushed.
  bool writeAll = false;
  if (everything) {
    // Whatever showed before (the size notice) goes.
    forgetTerminalState();
    m_rowMove.reset();
    if (!m_utf8) out += s.enableAlternate;
    // Cleared in the plain colours, the screen shows what an empty frame
    // does, unless the terminal clears to a background of its own.
    appendLook(out, kDefaultAttr);
    out += s.clear;
    m_flushed = CellGrid(m_frame.rows(), m_frame.cols());
    writeAll = s.clear.empty() || (m_colours && !s.backgroundErase);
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
      if (!s.cursorKnown || s.cursorRow != r || s.cursorCol != c) appendMove(out, r, c);
      if (m_utf8 && cell.attr == s.shownAttr && cell.ch >= 0x20 && cell.ch < 0x7F) {
        // A run of ASCII cells in the colours shown goes out in one piece.
        std::array<char, 256> run;
        std::size_t n = 0;
        int end = c;
        for (; end < cols && n < run.size(); ++end) {
          if (r == rows - 1 && end == cols - 1) break;  // the bottom right cell: below
          const Cell& next = m_frame.at(r, end);
          if (!wholeRow && m_flushed.at(r, end) == next) break;
          if (next.attr != s.shownAttr || next.ch < 0x20 || next.ch >= 0x7F) break;
          run[n++] = static_cast<char>(next.ch);
        }
        if (n > 0) {
          out.append(run.data(), n);
          c = end - 1;
          if (end < cols) {
            s.cursorCol = end;
          } else {
            s.cursorKnown = false;  // at the right margin the position is the terminal's
          }
          continue;
        }
      }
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
  writeOut(m_state->bellString);
}

bool TerminalBackend::readInput(std::optional<std::chrono::milliseconds> wait) {
  State& st = *m_state;
  pollfd input{st.inputFd, POLLIN, 0};
  const int timeout = wait ? static_cast<int>(wait->count()) : 0;
  if (::poll(&input, 1, timeout) <= 0) return false;
  char buffer[256];
  const ssize_t n = ::read(st.inputFd, buffer, sizeof buffer);
  if (n > 0) {
    st.emptyReads = 0;
    st.input.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  // Readable yet nothing came: the input has ended (or the terminal gone).
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || n < 0 ||
      ++st.emptyReads >= kEmptyReadsAtEnd)
    throw TerminalSignal(SIGHUP);
  return false;
}

std::optional<Key> TerminalBackend::takeSequence() {
  State& st = *m_state;
  // A key's sequence that has begun is waited for, each further character
  // for a moment: the longest the input holds then is the key.
  for (;;) {
    const std::string_view input(st.input);
    const std::pair<std::string, Key>* found = nullptr;
    bool longer = false;
    for (const auto& known : st.keys) {
      const std::string_view sequence(known.first);
      if (input.starts_with(sequence)) {
        // The longest; of equal ones, the first.
        if (found == nullptr || sequence.size() > found->first.size()) found = &known;
      } else if (sequence.starts_with(input)) {
        longer = true;
      }
    }
    if (longer && readInput(std::chrono::milliseconds(kEscapeDelayMs))) continue;
    if (found == nullptr) return std::nullopt;
    st.input.erase(0, found->first.size());
    return found->second;
  }
}

std::optional<Key> TerminalBackend::decodeEscape() {
  // An Esc that starts no key the terminal is known to send: either the Esc
  // key or a sequence nobody described. Whatever follows at once belongs to
  // it.
  State& st = *m_state;
  st.input.erase(0, 1);
  if (st.input.empty()) readInput(std::chrono::milliseconds(0));
  if (st.input.empty()) return kKeyEsc;
  const char next = st.input.front();
  if (next == '\033') return kKeyEsc;  // the next Esc is a key of its own
  st.input.erase(0, 1);
  if (next != '[' && next != 'O') return std::nullopt;  // Alt + key: not ours
  std::string sequence(1, next);
  for (int i = 0; i < 16; ++i) {
    if (st.input.empty() && !readInput(std::chrono::milliseconds(kSequenceRestMs))) break;
    const char ch = st.input.front();
    st.input.erase(0, 1);
    sequence.push_back(ch);
    // CSI: parameters and intermediates end with a final byte; SS3: one byte.
    if (next == 'O' || (ch >= 0x40 && ch <= 0x7E)) break;
  }
  for (const auto& known : st.keys) {
    if (known.first.size() == sequence.size() + 1 && known.first[0] == '\033' &&
        std::string_view(known.first).substr(1) == sequence)
      return known.second;
  }
  return std::nullopt;  // undecoded: dropped whole
}

std::optional<char32_t> TerminalBackend::takeCharacter() {
  State& st = *m_state;
  for (;;) {
    wchar_t wide = 0;
    std::mbstate_t state{};
    const std::size_t n = std::mbrtowc(&wide, st.input.data(), st.input.size(), &state);
    if (n == static_cast<std::size_t>(-2)) {
      // The rest of a character of several bytes is on its way.
      if (readInput(std::chrono::milliseconds(kEscapeDelayMs))) continue;
      st.input.clear();
      return std::nullopt;
    }
    if (n == static_cast<std::size_t>(-1)) {
      // No character of the locale's: outside UTF-8 the byte stands for the
      // character of its own number (Latin-1), as curses took it.
      const auto byte = static_cast<unsigned char>(st.input.front());
      st.input.erase(0, 1);
      if (m_utf8) return std::nullopt;
      return static_cast<char32_t>(byte);
    }
    st.input.erase(0, std::max<std::size_t>(n, 1));
    return static_cast<char32_t>(wide);
  }
}

TerminalBackend::Taken TerminalBackend::takeKey() {
  State& st = *m_state;
  if (st.input.empty()) readInput(std::chrono::milliseconds(0));
  if (st.input.empty()) return {};
  const Taken consumed{std::nullopt, true};
  if (const std::optional<Key> key = takeSequence()) {
    if (m_tooSmall) return consumed;
    return {key, true};
  }
  const auto byte = static_cast<unsigned char>(st.input.front());
  if (byte == kSuspendByte) {
    st.input.erase(0, 1);
    suspend();
    return consumed;
  }
  if (m_tooSmall) {
    st.input.erase(0, 1);
    // The notice takes no keys, but the user must be able to leave from it.
    if (byte == kInterruptByte) throw TerminalSignal(SIGINT);
    return consumed;
  }
  if (byte == 27) return {decodeEscape(), true};
  const std::optional<char32_t> ch = takeCharacter();
  if (!ch) return consumed;
  switch (*ch) {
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
  if (*ch < 128) return {static_cast<Key>(*ch), true};
  // A typed character beyond ASCII: its PC code, when it has one.
  for (int code = 128; code < 256; ++code) {
    if (pcToUnicode(static_cast<std::uint8_t>(code)) == *ch) return {code, true};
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
  State& st = *m_state;
  if (st.stopIgnored) return;
  // Stopped as by a stop signal from outside: the terminal is given back
  // before the stop, and taken again and painted once continued. The stop
  // acts at once, so keys typed after Ctrl-Z wait for the return.
  leaveProgramModes(st.size.rows - 1);  // the frame stays, the shell goes on below it
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigset_t held;
  sigprocmask(SIG_UNBLOCK, &only, &held);
  std::raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &held, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  s_stopAsked = 0;
  resumeAfterStop();
}

void TerminalBackend::resumeAfterStop() {
  // Whatever ran on the terminal meanwhile may have changed its modes and
  // its contents, and its size.
  if (m_state->entered) {
    if (m_state->hasModes) ::tcsetattr(m_state->modesFd, TCSADRAIN, &m_state->ownModes);
  } else {
    enterProgramModes();
  }
  s_continued = 0;
  checkSize();
  paint(true);
}

std::optional<Key> TerminalBackend::readKey(std::optional<std::chrono::milliseconds> wait) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = wait ? Clock::now() + *wait : Clock::time_point::max();
  for (;;) {
    if (s_pendingSignal != 0) throw TerminalSignal(s_pendingSignal);
    if (s_stopAsked != 0) {
      s_stopAsked = 0;
      suspend();
    }
    if (s_continued != 0) resumeAfterStop();
    if (s_resized != 0) {
      s_resized = 0;
      checkSize();
      if (m_tooSmall) {
        paint(true);
        continue;
      }
      // The screen lays itself out for the new size and draws a frame of
      // it, which is then painted in full.
      m_flushedValid = false;
      return kKeyResize;
    }
    const Taken taken = takeKey();
    if (taken.key) return taken.key;
    if (taken.consumed) continue;  // a dropped sequence: look again
    std::optional<std::chrono::milliseconds> left;
    if (wait) {
      left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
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
  if (setupterm(term.c_str(), STDOUT_FILENO, &status) != 0) {  // curses' OK
    set_curterm(previous);
    return TerminalType::Unknown;
  }
  const bool can = !stringOf(cursor_address).empty();
  del_curterm(set_curterm(previous));
  return can ? TerminalType::Addressable : TerminalType::CannotAddress;
}

}  // namespace rvx
