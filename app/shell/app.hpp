// The application object: owns the one device model, code sequence and screen
// state of an interactive run. Every interactive part receives it by reference;
// a test builds its own around a headless screen.
//
// Each subsystem keeps its interactive state in its own type, held here behind
// a pointer so that this header does not pull in every part of the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/model.hpp"
#include "files/file_name.hpp"
#include "files/sequence_file.hpp"
#include "sequence/recording.hpp"
#include "sequence/snapshot.hpp"

namespace rvx {

class Screen;                // screen/      : the screen kit
class CodeSequence;          // sequence/    : the code sequence store
class Messages;              // app/shell/   : status line and message window
class ShellWindows;          // app/shell/   : permanent windows and colour sets
class KeySetStack;           // app/shell/   : the hot-key sets
class MainMenu;              // app/shell/   : menu bar and pull-downs
class RegisterEditor;        // app/editor/  : Registers and Register Detail windows
class QuickSearch;           // app/editor/  : QuickSearch window
class InitializationWindow;  // app/wizard/  : Initialization window

struct App {
  explicit App(Screen& screen);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Screen& screen;
  Device device;
  std::unique_ptr<CodeSequence> sequence;
  std::unique_ptr<Messages> messages;
  std::unique_ptr<ShellWindows> windows;
  std::unique_ptr<KeySetStack> keySets;
  std::unique_ptr<MainMenu> menu;
  std::unique_ptr<RegisterEditor> registerEditor;
  std::unique_ptr<QuickSearch> quickSearch;
  std::unique_ptr<InitializationWindow> initializationWindow;
  // Counts the main menu's F6 presses; the Register editor reads whether it is on.
  LiveRecordSwitch liveRecordSwitch;
  // The code sequence as last loaded or saved as a code sequence file; Quit
  // warns when the sequence no longer matches it.
  SequenceSnapshot lastSaved;
  // The file-name prompt's text: blank at start-up, then whatever was typed
  // last, so every prompt starts from the previous entry.
  std::string fileNameEntry = std::string(kPathCapacity, ' ');
};

// A code sequence file named on the command line, read and checked before the
// screen starts.
struct StartFile {
  std::string path;
  std::vector<SequenceFileLine> lines;
};

// Runs the interactive program on the real terminal, with `file` loaded as
// "Open" would load it when given; returns the exit status.
int RunInteractive(const StartFile* file = nullptr);

}  // namespace rvx
