/*
 * Turns each dialogue step into a call on the application's messages, screen, Register editor or
 * Initialization window, keeping no state of its own beyond the App reference. Steps that wait for
 * the user return the answer, with kKeyAbort translated for the dialogue.
 */
#include "app/wizard/screen_steps.hpp"

#include "app/editor/register_editor.hpp"
#include "screen/screen.hpp"
#include "app/shell/app.hpp"
#include "app/shell/messages.hpp"
#include "app/wizard/initialization_window.hpp"

namespace rvx {

void ScreenSteps::openNote(std::string_view note) {
  m_app.messages->openMessage(note);
}

void ScreenSteps::closeNote() {
  m_app.messages->closeMessage();
}

bool ScreenSteps::pause() {
  m_app.messages->showStatusLabel("Press", " any key to proceed step by step or ESC for fast mode");
  // The key only proceeds: no hot key may act on it.
  const Key key = m_app.screen.readKeyNoHotKeys();
  m_app.messages->clearStatus();
  // False means fast mode; any other key, Enter included, gives true.
  return key != kKeyAbort;
}

bool ScreenSteps::askYesNo(std::string_view label, std::string_view question) {
  return m_app.messages->askYesNo(label, question);
}

void ScreenSteps::showChanges(const ChangeSet& changes) {
  m_app.registerEditor->showChanges(changes);
}

void ScreenSteps::highlightField(const Field& field, bool on) {
  m_app.registerEditor->highlightFieldRow(field, on);
}

void ScreenSteps::highlightVariable(InitVar variable, bool on) {
  // The qualifier is needed: unqualified, the name would find this two-argument member and not
  // compile.
  rvx::highlightVariable(m_app, variable, on);
}

void ScreenSteps::showVariable(InitVar variable) {
  showVariableValue(m_app, variable);
}

StepEnd ScreenSteps::editField(const Field& field) {
  // Any ending key but kKeyAbort counts as accepted.
  return RunRegisterEditorOnField(m_app, field) == kKeyAbort ? StepEnd::Abort : StepEnd::Accept;
}

StepEnd ScreenSteps::editVariable(InitVar variable) {
  return askVariable(m_app, variable);
}

void ScreenSteps::beep(int count) {
  // A count of zero or less stays silent.
  for (int i = 0; i < count; ++i) m_app.screen.beep();
}

}  // namespace rvx
