#include "app/files/file_commands.hpp"

#include <filesystem>
#include <functional>
#include <new>
#include <utility>

#include "app/editor/register_editor.hpp"
#include "app/files/file_dialogue.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "app/shell/windows.hpp"
#include "app/wizard/initialization_window.hpp"
#include "files/commands.hpp"
#include "files/file_name.hpp"
#include "files/sequence_file.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/replay.hpp"
#include "sequence/snapshot.hpp"

namespace rvx {
namespace {

CommandResult Result(bool done) {
  return done ? CommandResult::Done : CommandResult::Cancelled;
}

// The screen dialogue with something to do once the file is chosen: the
// flows show "Saving..." right after the name prompt and before they write.
class BeforeSaving final : public FileDialogue {
 public:
  BeforeSaving(App& app, std::function<void()> action)
      : m_screen(app), m_action(std::move(action)) {}
  std::optional<std::string> askFileName(std::string_view defaultExtension) override {
    return m_screen.askFileName(defaultExtension);
  }
  bool askYesNo(std::string_view label, std::string_view question) override {
    return m_screen.askYesNo(label, question);
  }
  void showStatusLabel(std::string_view label, std::string_view text) override {
    if (m_action) std::exchange(m_action, nullptr)();
    m_screen.showStatusLabel(label, text);
  }
  void showStatusAndWait(std::string_view message) override { m_screen.showStatusAndWait(message); }
  void showFileName(std::string_view indicator) override { m_screen.showFileName(indicator); }

 private:
  ScreenFileDialogue m_screen;
  std::function<void()> m_action;
};

// Runs one of the dialogue flows with the screen dialogue on the program's
// state. Memory that runs out abandons the command with the low-memory
// notice: a load leaves the sequence as it was, a save leaves no file.
template <typename Flow>
bool RunFlow(App& app, Flow flow, std::function<void()> beforeSaving = nullptr) {
  BeforeSaving dialogue(app, std::move(beforeSaving));
  FileCommandContext context{*app.sequence, app.device.levels, dialogue};
  try {
    return flow(context);
  } catch (const std::bad_alloc&) {
    ShowMemoryExceeded(app);
    return false;
  }
}

// After a sequence was loaded: it is what the file holds, the variables
// start over, and the Register windows show the loaded sequence at its end,
// the values the next "Registers <F5>" starts from.
void showLoadedSequence(App& app) {
  app.lastSaved = SequenceSnapshot::of(*app.sequence);
  resetAllVariables(app);
  RegisterValues before{};
  RegisterValues after = ResetValues();
  ValuesAround(*app.sequence, app.device.levels, before, after);
  app.registerEditor->loadValues(after);
}

}  // namespace

CommandResult OpenSequenceFile(App& app) {
  const bool loaded = RunFlow(app, LoadCodeSequence);
  if (loaded) showLoadedSequence(app);
  return Result(loaded);
}

void OpenStartFile(App& app, const StartFile& file) {
  RebuildSequence(*app.sequence, app.device.levels, file.lines);
  const std::filesystem::path path(file.path);
  const ChosenFile chosen{file.path, path.stem().string(), path.extension().string()};
  app.windows->showFileNameIndicator(FileNameIndicator(chosen));
  showLoadedSequence(app);
}

CommandResult SaveSequenceFile(App& app) {
  const bool saved = RunFlow(app, SaveCodeSequence);
  if (saved) app.lastSaved = SequenceSnapshot::of(*app.sequence);
  return Result(saved);
}

CommandResult GenerateCOut(App& app) {
  return Result(RunFlow(app, [](FileCommandContext& c) { return SaveCSequence(c, CStyle::Out); }));
}

CommandResult GenerateCModify(App& app) {
  return Result(
      RunFlow(app, [](FileCommandContext& c) { return SaveCSequence(c, CStyle::Modify); }));
}

CommandResult GenerateAsm(App& app) {
  return Result(RunFlow(app, SaveAsm));
}

CommandResult GenerateCReset(App& app) {
  // Once the file is chosen the reset values become the live ones: the
  // statements name the fields' current values, and the windows keep showing
  // the reset values afterwards. A cancelled prompt leaves the values alone.
  return Result(
      RunFlow(app, SaveCReset, [&app] { app.registerEditor->loadValues(ResetValues()); }));
}

CommandResult GenerateCInclude(App& app) {
  return Result(RunFlow(app, SaveCInclude));
}

}  // namespace rvx
