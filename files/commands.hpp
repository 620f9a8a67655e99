// The Files menu commands as flows over a small dialogue interface: the
// questions, messages and file handling of "Open", "Save" and the five
// generators, without the screen. The interactive program implements
// FileDialogue with its file-name window and status line; tests script it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "device/model.hpp"
#include "files/file_name.hpp"
#include "files/generators.hpp"
#include "files/stamp.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

class FileDialogue {
 public:
  virtual ~FileDialogue() = default;
  // The file-name window with "Enter Filename:" and the default extension:
  // the text typed (the entry keeps it for the next prompt), or nullopt on Esc.
  virtual std::optional<std::string> askFileName(std::string_view defaultExtension) = 0;
  // A Y/N question on the status line; only Y or y is yes.
  virtual bool askYesNo(std::string_view label, std::string_view question) = 0;
  virtual void showStatusLabel(std::string_view label, std::string_view text) = 0;
  // A message that waits for a key.
  virtual void showStatusAndWait(std::string_view message) = 0;
  // The file-name indicator's new text.
  virtual void showFileName(std::string_view indicator) = 0;
};

inline constexpr std::string_view kUnableToOpen = "Unable to open file";
inline constexpr std::string_view kUnableToWrite = "Unable to write file";
inline constexpr std::string_view kInvalidSequenceFile = "Invalid code sequence file";
inline constexpr std::string_view kIncludeIsCFile = "The include file cannot be the C file";

struct FileCommandContext {
  CodeSequence& sequence;
  LevelSelections& levels;  // the device state replays drive
  FileDialogue& dialogue;
  std::function<Stamp()> clock = CurrentStamp;
};

// AskFileName: asks until the typed name is usable (a refused name asks
// again with the same text), nullopt on Esc.
std::optional<ChosenFile> AskFileName(FileDialogue& dialogue, std::string_view defaultExtension);
// OpenForWriting with the overwrite question: No asks for the name again. A
// name that cannot be opened for writing (a directory, a FIFO or device, a
// write-protected file, a missing directory) shows "Unable to open file" and
// gives nullopt, as Esc does.
std::optional<ChosenFile> AskFileForWriting(FileDialogue& dialogue,
                                            std::string_view defaultExtension);

// "Save". Returns whether the file was written.
bool SaveCodeSequence(FileCommandContext& context);
// "Open". Returns whether a sequence was loaded; the caller then sets every
// initialization variable back to Undefined. An unreadable or invalid file
// changes nothing (sequence, levels and indicator stay as they were), nor
// does running out of memory while loading (std::bad_alloc is thrown).
bool LoadCodeSequence(FileCommandContext& context);
// "Save C / OUT" and "Save C / MOD" with the include question.
bool SaveCSequence(FileCommandContext& context, CStyle style);
bool SaveAsm(FileCommandContext& context);
// "Save C (Reset)". The caller loads the reset values into the register
// windows first; accessibility is evaluated on the reset values.
bool SaveCReset(FileCommandContext& context);
bool SaveCInclude(FileCommandContext& context);

}  // namespace rvx
