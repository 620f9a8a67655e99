// The interactive program on the real terminal: the terminal owner, the screen
// and the application object, and the one place where the fatal stops end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/files/file_commands.hpp"
#include "app/shell/app.hpp"
#include "app/shell/fatal.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/startup.hpp"
#include "app/shell/terminal_check.hpp"
#include "files/rescue.hpp"
#include "screen/backend/terminal.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {
namespace {

// Keeps the user's code sequence in a rescue file when it holds more than its
// reset entry; the path written, if any.
std::optional<std::string> saveRescueFile(App& app) {
  if (app.sequence->CountEntries() <= 1) return std::nullopt;
  LevelSelections levels = app.device.levels;
  try {
    return WriteRescueFile(*app.sequence, levels, static_cast<long>(::getpid()),
                           std::getenv("HOME"));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// The terminal went away: keep the user's code sequence, then report where it went.
int rescue(App& app, TerminalBackend& terminal, int signalNumber) {
  const std::optional<std::string> path = saveRescueFile(app);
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

int RunInteractive(const StartFile* file) {
  TerminalFacts facts = CurrentTerminalFacts();
  if (const auto refusal = TerminalRefusal(facts)) {
    std::fprintf(stderr, "%s\n", refusal->c_str());
    return 1;
  }
  std::unique_ptr<TerminalBackend> owner;
  try {
    owner = std::make_unique<TerminalBackend>();
  } catch (const TerminalTypeError& error) {
    facts.type = error.type();
    std::fprintf(stderr, "%s\n", TerminalRefusal(facts).value_or(error.what()).c_str());
    return 1;
  } catch (const TerminalError& error) {
    std::fprintf(stderr, "rvx: %s\n", error.what());
    return 1;
  }
  TerminalBackend& terminal = *owner;
  Screen screen(std::move(owner));
  App app(screen);
  try {
    StartUp(app);
    if (file != nullptr) OpenStartFile(app, *file);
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
    // Memory ran out where the operation could not just be abandoned: the
    // work is kept in a rescue file before the program ends, and the end
    // is reported as the failure it is.
    for (int i = 0; i < 20; ++i) terminal.beep();
    const std::optional<std::string> path = saveRescueFile(app);
    const int status =
        stopWithWindowsShown(terminal, "sorry, I failed to allocate memory !!!\r\n", 1);
    if (path) std::printf("rvx: code sequence saved in %s\n", path->c_str());
    std::fflush(stdout);
    return status;
  }
}

}  // namespace rvx
