/*
 * Maps each menu command to the function that carries it out, through one constant table searched
 * from the top. Handlers that report their own result stand in the table directly, while the
 * others are wrapped so that they return Done. CommandOf hands out the function without running
 * it, and RunShellCommand looks it up and runs it at once.
 */
#include "app/shell/menu_commands.hpp"

#include <array>

#include "app/editor/register_summary.hpp"
#include "app/files/file_commands.hpp"
#include "screen/screen.hpp"
#include "app/sequence/code_sequence_window.hpp"
#include "app/sequence/edit_at.hpp"
#include "app/shell/app.hpp"
#include "app/shell/help_pages.hpp"
#include "app/shell/main_menu.hpp"
#include "app/shell/windows.hpp"
#include "app/wizard/initialization_window.hpp"

namespace rvx {
namespace {

using C = ShellCommand;
using Result = CommandResult;

// A command that cannot be cancelled (whatever it returns is not needed).
template <auto Run>
Result done(App& app) {
  // Run is a template argument, so done<Run> is itself a function taking only the App, as a table
  // row needs; a handler with a further argument, such as showCodeSequenceHelp, gets a lambda
  // instead.
  Run(app);
  return Result::Done;
}

struct Entry {
  ShellCommand item;
  ShellCommandFunction run;
};

// Quit is a row that can be cancelled: answering N makes ConfirmQuit return false, which becomes
// Cancelled.
constexpr std::array kCommands{
    Entry{C::Quit, [](App& app) { return ConfirmQuit(app) ? Result::Done : Result::Cancelled; }},
    // Files
    Entry{C::ResetCodeSequence, done<ResetCodeSequence>},
    Entry{C::LoadCodeSequence, LoadCodeSequence},
    Entry{C::SaveCodeSequence, SaveCodeSequence},
    Entry{C::SaveCOut, SaveCOut},
    Entry{C::SaveCModify, SaveCModify},
    Entry{C::SaveAsm, SaveAsm},
    Entry{C::SaveCReset, SaveCReset},
    Entry{C::SaveCInclude, SaveCInclude},
    Entry{C::ShowAboutBox,
          [](App& app) {
            app.windows->ShowAboutBox();
            return Result::Done;
          }},
    // Edit
    Entry{C::EditAtEnd, done<EditAtEnd>},
    Entry{C::EditCommands,
          [](App& app) {
            // Edit and View run the same window; only this flag differs, false for ViewCommands.
            RunCodeSequenceWindow(app, true);
            return Result::Done;
          }},
    Entry{C::RunFunctionEditor, done<runFunctionEditor>},
    // View
    Entry{C::SummaryAtCurrent, done<SummaryAtCurrent>},
    Entry{C::ViewCommands,
          [](App& app) {
            RunCodeSequenceWindow(app, false);
            return Result::Done;
          }},
    // Help
    Entry{C::ShowRegistersHelp, done<showRegistersHelp>},
    // From the menu the page describes the whole window, editing keys included.
    Entry{C::ShowCodeSequenceHelp,
          [](App& app) {
            showCodeSequenceHelp(app, true);
            return Result::Done;
          }},
    Entry{C::ShowInitializationHelp, done<showInitializationHelp>},
    Entry{C::ShowQuickSearchHelp, done<showQuickSearchHelp>},
    Entry{C::ShowEditorsHelp, done<showEditorsHelp>},
    Entry{C::ShowFieldTypesHelp, done<showFieldTypesHelp>},
    Entry{C::ShowCodeGenerationHelp, done<showCodeGenerationHelp>},
};

}  // namespace

std::optional<ShellCommandFunction> CommandOf(ShellCommand item) {
  for (const Entry& entry : kCommands) {
    if (entry.item == item) return entry.run;
  }
  return std::nullopt;
}

CommandResult RunShellCommand(App& app, ShellCommand item) {
  const auto command = CommandOf(item);
  // A command without a row runs nothing and still yields Done, so a caller that must tell the two
  // apart has to ask CommandOf.
  return command ? (*command)(app) : CommandResult::Done;
}

}  // namespace rvx
