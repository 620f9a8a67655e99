/*
 * Defines the register editor's entry points; LoadRegisterValues() passes values to the device,
 * while the others ignore their arguments and return fixed results or nothing.
 */
#include "editor/register_editor.hpp"

#include "shell/app.hpp"

namespace rvx {

struct RegisterEditor::State {};

RegisterEditor::RegisterEditor() : m_state(std::make_unique<State>()) {}
RegisterEditor::~RegisterEditor() = default;

void BuildRegisterEditor(App&, const RegisterValues&) {}
// The whole set goes to the device's value store in one call; no row is redrawn here.
void LoadRegisterValues(App& app, const RegisterValues& values) {
  app.device.FillValueStore(values);
}
int RunRegisterEditor(App&, const Field*) {
  return 27;
}
int RunRegisterEditorOnField(App&, const Field&) {
  return 27;
}
bool ChangeField(App&, const Field&, std::uint16_t) {
  return false;
}
bool ChangeRegister(App&, int, std::uint16_t) {
  return false;
}
void RedrawFieldRow(App&, const Field&) {}
void ClearRegisterHighlight(App&) {}
void RefreshAccessibility(App&) {}

void SummaryAtCurrent(App&) {}
void SummaryLive(App&) {}
void ShowRegisterSummary(App&, const std::optional<RegisterValues>&) {}

}  // namespace rvx
