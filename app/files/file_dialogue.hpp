// The Files commands' dialogue on the screen: the file-name prompt in W_Files,
// the status-line questions and messages, and the file-name indicator.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/commands.hpp"
#include "screen/key_table.hpp"

namespace rvx {

struct App;

// The file-name prompt's keys (its form's bindings).
using FileNameKey = KeyCommand<App>;
std::span<const FileNameKey> FileNameKeyTable();

// Where the prompt's parts stand in W_Files (content coordinates).
inline constexpr int kFilePromptRow = 1;
inline constexpr int kFilePromptLabelCol = 4;
inline constexpr int kFilePromptEntryCol = 21;
inline constexpr int kFilePromptEntryWidth = 15;
inline constexpr int kFilePromptExtensionRow = 2;
inline constexpr int kFilePromptExtensionCol = 24;

class ScreenFileDialogue final : public FileDialogue {
 public:
  explicit ScreenFileDialogue(App& app) : m_app(app) {}

  // Opens W_Files with "Enter Filename:", the entry over the kept text
  // (app.fileNameEntry) and the default extension. Enter or Ctrl-Enter takes
  // the text, unless it does not make a usable path (nothing typed, no name,
  // a character outside printable ASCII, or longer than the path buffer
  // holds): then the prompt stays open. Esc
  // closes it and gives nothing; the text stays as edited either way.
  std::optional<std::string> askFileName(std::string_view defaultExtension) override;
  bool askYesNo(std::string_view label, std::string_view question) override;
  void showStatusLabel(std::string_view label, std::string_view text) override;
  void showStatusAndWait(std::string_view message) override;
  // Into W_FileName, cut to its 15 columns.
  void showFileName(std::string_view indicator) override;

 private:
  App& m_app;
};

}  // namespace rvx
