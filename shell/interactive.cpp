// The interactive program on the real terminal: the terminal owner, the screen
// and the application object, and the one place where the fatal stops end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "files/rescue.hpp"
#include "screen/backend/terminal.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"
#include "shell/app.hpp"
#include "shell/fatal.hpp"
#include "shell/main_menu.hpp"
#include "shell/startup.hpp"

namespace rvx {
namespace {

// The terminal went away: keep the user's code sequence when it holds more
// than its reset entry, then report where it went.
int rescue(App& app, TerminalBackend& terminal, int signalNumber) {
  std::optional<std::string> path;
  if (app.sequence->CountEntries() > 1) {
    LevelSelections levels = app.device.levels;
    path =
        WriteRescueFile(*app.sequence, levels, static_cast<long>(::getpid()), std::getenv("HOME"));
  }
  terminal.restore();
  if (path) {
    std::printf("rvx: signal %d, code sequence saved in %s\n", signalNumber, path->c_str());
  } else if (app.sequence->CountEntries() > 1) {
    std::printf("rvx: signal %d, the code sequence could not be saved\n", signalNumber);
  }
  std::fflush(stdout);
  return 1;
}

// A fatal stop: the windows stay on the terminal as they were, the text goes
// below them from row 23, column 0, and the terminal is given back in order.
int stopWithWindowsShown(TerminalBackend& terminal, const char* text, int status) {
  terminal.keepFinalFrame();
  terminal.restore();
  std::fputs(text, stdout);
  std::fflush(stdout);
  return status;
}

}  // namespace

int RunInteractive() {
  std::unique_ptr<TerminalBackend> owner;
  try {
    owner = std::make_unique<TerminalBackend>();
  } catch (const TerminalError& error) {
    std::fprintf(stderr, "rvx: %s\n", error.what());
    return 1;
  }
  TerminalBackend& terminal = *owner;
  Screen screen(std::move(owner));
  App app(screen);
  try {
    StartUp(app);
    RunMainMenu(app);
    const int status = ShutDown(app);
    // The closing panel outlives the program on the terminal.
    terminal.keepFinalFrame();
    terminal.restore();
    return status;
  } catch (const TerminalSignal& signal) {
    return rescue(app, terminal, signal.signalNumber());
  } catch (const FatalStop& stop) {
    return stopWithWindowsShown(terminal, stop.output(), stop.exitStatus());
  } catch (const std::bad_alloc&) {
    for (int i = 0; i < 20; ++i) terminal.beep();
    return stopWithWindowsShown(terminal, "sorry, I failed to allocate memory !!!\r\n", 0);
  }
}

}  // namespace rvx
