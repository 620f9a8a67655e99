#include "app/files/file_dialogue.hpp"

#include <array>

#include "app/shell/app.hpp"
#include "app/shell/fatal.hpp"
#include "app/shell/key_sets.hpp"
#include "app/shell/messages.hpp"
#include "app/shell/windows.hpp"
#include "files/file_name.hpp"
#include "screen/form.hpp"
#include "screen/screen.hpp"

namespace rvx {
namespace {

constexpr std::string_view kPromptLabel = "Enter Filename:";
constexpr std::string_view kExtensionLabel = "(default extension:     )";

// The entry shows 15 columns of the whole path text: a window of its own over
// the prompt, with a content row as wide as the text (and one more cell for
// the cursor after a full text), scrolled by the cursor as it moves.
Window& openEntryView(Screen& screen, const Window& prompt) {
  WindowSpec spec;
  spec.name = "W_Files";
  spec.top = prompt.innerTop() + kFilePromptRow - prompt.firstRow();
  spec.bottom = spec.top;
  spec.left = prompt.innerLeft() + kFilePromptEntryCol - prompt.firstCol();
  spec.right = spec.left + kFilePromptEntryWidth - 1;
  spec.contentRows = 1;
  spec.contentCols = static_cast<int>(kPathCapacity) + 1;
  spec.colours = prompt.colours();
  Window* view = screen.open(spec);
  if (view == nullptr) FatalWindowError(spec.name);
  return *view;
}

}  // namespace

// One field: Enter ends the form as Ctrl-Enter does; the arrows and Tab have
// nowhere to go.
std::span<const FileNameKey> FileNameKeyTable() {
  static constexpr std::array kTable{
      FileNameKey{.key = kKeyEnter, .command = "Accept the name", .entry = FormCommand::Done},
      FileNameKey{.key = kKeyDone, .command = "Accept the name"},
      FileNameKey{.key = kKeyEsc, .command = "Cancel"},
      FileNameKey{.key = kKeyTab, .command = "Nothing", .entry = FormCommand::Ignore},
      FileNameKey{.key = kKeyUp, .command = "Nothing", .entry = FormCommand::Ignore},
      FileNameKey{.key = kKeyDown, .command = "Nothing", .entry = FormCommand::Ignore},
  };
  return kTable;
}

std::optional<std::string> ScreenFileDialogue::askFileName(std::string_view defaultExtension) {
  std::string& text = m_app.fileNameEntry;
  text.resize(kPathCapacity, ' ');

  Window& prompt = m_app.windows->open(WindowId::W_Files);
  prompt.write(kFilePromptRow, kFilePromptLabelCol, kPromptLabel);
  prompt.write(kFilePromptExtensionRow, kFilePromptLabelCol, kExtensionLabel);
  prompt.write(kFilePromptExtensionRow, kFilePromptExtensionCol, defaultExtension);
  Window& view = openEntryView(m_app.screen, prompt);

  Form form(m_app.screen);
  BindEntryKeys(form, FileNameKeyTable());
  FieldSpec spec;
  spec.window = &view;
  spec.text = &text;
  // A new name typed over the shown one replaces it; the editing keys keep it.
  spec.clearOnType = true;
  const std::string extension(defaultExtension);
  spec.check = [extension](EntryField& field, Key) {
    return BuildFileName(field.text(), extension).has_value();
  };
  form.add(std::move(spec)).draw();
  const Key end = form.run();

  m_app.screen.close(view);
  m_app.windows->close(WindowId::W_Files);
  if (end == kKeyAbort) return std::nullopt;
  return text;
}

bool ScreenFileDialogue::askYesNo(std::string_view label, std::string_view question) {
  return m_app.messages->askYesNo(label, question);
}

void ScreenFileDialogue::showStatusLabel(std::string_view label, std::string_view text) {
  m_app.messages->showStatusLabel(label, text);
  // "Saving..." and "Loading..." announce work still to come: shown now, not
  // at the next key wait, when the work is over.
  m_app.screen.show();
}

void ScreenFileDialogue::showStatusAndWait(std::string_view message) {
  m_app.messages->showStatusAndWait(message);
}

void ScreenFileDialogue::showFileName(std::string_view indicator) {
  m_app.windows->showFileNameIndicator(indicator);
}

}  // namespace rvx
