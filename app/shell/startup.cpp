#include "app/shell/startup.hpp"

#include <string>

#include "device/model.hpp"
#include "app/editor/quick_search.hpp"
#include "app/editor/register_editor.hpp"
#include "files/file_name.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"
#include "app/shell/app.hpp"
#include "app/shell/fatal.hpp"
#include "app/shell/key_sets.hpp"
#include "app/shell/layout.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/messages.hpp"
#include "app/shell/windows.hpp"
#include "app/wizard/initialization_window.hpp"

namespace rvx {
namespace {

constexpr int kAccessLevel = 56;

void checkFieldsSurface() {
  const std::uint32_t width = kFieldsContentColumns;
  const std::uint32_t length = kFieldsContentRows;
  const std::uint32_t surface = width * length;
  if (surface < kFieldsSurfaceLimit) return;
  throw FatalStop("Fields window: width= " + std::to_string(width) + ", length= " +
                      std::to_string(length) + ", surface= " + std::to_string(surface) + "\r\n",
                  0);
}

}  // namespace

void StartUp(App& app) {
  Screen& screen = app.screen;
  checkFieldsSurface();
  // No beep and no hot key until the program is ready for the user.
  screen.setBellEnabled(false);
  screen.setHotKeysEnabled(false);
  screen.setAccessLevel(kAccessLevel);

  ShellWindows& windows = *app.windows;
  windows.SetUpColourSets();
  windows.AssignWindowColours();

  app.device.PrepareEditingRecords();
  app.initializationWindow->variables.resetAll();
  app.sequence->ClearCodeSequence();  // only the reset entry

  app.messages->showVersionLine();
  // The version line stays visible while the windows are built, if that
  // takes long enough to be seen.
  screen.showProgress();

  windows.blankMixedBorder();
  windows.ShowNamePanel();
  // The working windows are opened here in their fixed order; each builder
  // then fills the window it owns.
  windows.open(WindowId::W_FctVars);
  buildInitializationWindow(app);
  windows.open(WindowId::W_Search);
  BuildQuickSearch(app);
  windows.open(WindowId::W_Regs);
  windows.open(WindowId::W_Fields);
  BuildRegisterEditor(app, ResetValues());

  app.messages->clearStatus();
  windows.ShowPartName();
  windows.showFileNameIndicator(kNoFileIndicator);
  BuildMenus(app);
  app.menu->bar().show(screen);  // the menu row is part of the screen at rest

  screen.setBellEnabled(true);
  screen.setHotKeysEnabled(true);
}

int ShutDown(App& app) {
  Screen& screen = app.screen;
  screen.setHotKeysEnabled(false);
  app.menu->hide();
  screen.closeAll();
  app.windows->forgetAll();
  screen.hideCursor();
  app.windows->SetUpColourSets();
  app.windows->ShowClosingPanel();
  return 0;
}

int RunProgram(App& app) {
  StartUp(app);
  RunMainMenu(app);
  return ShutDown(app);
}

void ShowMemoryExceeded(App& app) {
  app.windows->ShowMemoryExceeded();
}

}  // namespace rvx
