#include "files/commands.hpp"

#include <vector>

#include "files/atomic_write.hpp"
#include "files/read_file.hpp"
#include "files/sequence_file.hpp"

namespace rvx {
namespace {

bool Write(FileDialogue& dialogue, const std::vector<OutputFile>& files) {
  const WriteResult result = WriteFilesAtomically(files);
  if (result.ok()) return true;
  dialogue.showStatusAndWait(result.status == WriteStatus::OpenFailed ? kUnableToOpen
                                                                      : kUnableToWrite);
  return false;
}

// A command that writes one file: the name with the overwrite question,
// "Saving...", and the text `generate` makes for the chosen file.
template <typename Generate>
std::optional<ChosenFile> SaveOne(FileCommandContext& context, std::string_view defaultExtension,
                                  Generate generate) {
  auto file = AskFileForWriting(context.dialogue, defaultExtension);
  if (!file) return std::nullopt;
  context.dialogue.showStatusLabel("Saving...", "");
  if (!Write(context.dialogue, {OutputFile{file->path, generate(*file)}})) return std::nullopt;
  return file;
}

}  // namespace

std::optional<ChosenFile> AskFileName(FileDialogue& dialogue, std::string_view defaultExtension) {
  for (;;) {
    const std::optional<std::string> typed = dialogue.askFileName(defaultExtension);
    if (!typed) return std::nullopt;
    if (auto chosen = BuildFileName(*typed, defaultExtension)) return chosen;
  }
}

std::optional<ChosenFile> AskFileForWriting(FileDialogue& dialogue,
                                            std::string_view defaultExtension) {
  for (;;) {
    std::optional<ChosenFile> chosen = AskFileName(dialogue, defaultExtension);
    if (!chosen) return std::nullopt;
    if (!FileExists(chosen->path) ||
        dialogue.askYesNo("File already exists", " - Overwrite ? (Y/N) "))
      return chosen;
  }
}

bool SaveCodeSequence(FileCommandContext& context) {
  const auto file = SaveOne(context, ".RVX", [&](const ChosenFile& chosen) {
    return WriteSequenceFile(context.sequence, context.levels, chosen.path);
  });
  // The indicator names the file the sequence went to: not one that could
  // not be written.
  if (file) context.dialogue.showFileName(FileNameIndicator(*file));
  return file.has_value();
}

bool LoadCodeSequence(FileCommandContext& context) {
  if (!context.dialogue.askYesNo("Current values will be lost", " - Load ? (Y/N) ")) return false;
  const auto file = AskFileName(context.dialogue, ".RVX");
  if (!file) return false;
  const ReadResult read = ReadWholeFile(file->path);
  if (!read.text) {
    context.dialogue.showStatusAndWait(kUnableToOpen);
    return false;
  }
  const auto parsed = ParseSequenceFile(*read.text);
  if (std::holds_alternative<SequenceFileError>(parsed)) {
    context.dialogue.showStatusAndWait(kInvalidSequenceFile);
    return false;
  }
  context.dialogue.showFileName(FileNameIndicator(*file));
  context.dialogue.showStatusLabel("Loading...", "");
  RebuildSequence(context.sequence, context.levels,
                  std::get<std::vector<SequenceFileLine>>(parsed));
  return true;
}

bool SaveCSequence(FileCommandContext& context, CStyle style) {
  const auto cFile = AskFileForWriting(context.dialogue, ".C");
  if (!cFile) return false;
  const bool withInclude = context.dialogue.askYesNo(
      "???", " Save corresponding \"Include\" file with symbol definitions ? (Y/N) ");
  std::optional<ChosenFile> hFile;
  if (withInclude) {
    hFile = AskFileForWriting(context.dialogue, ".H");
    if (!hFile) return false;  // nothing written: the C file stays as it was
  }
  context.dialogue.showStatusLabel("Saving...", "");
  std::optional<IncludeFile> include;
  if (hFile) include = IncludeFile{hFile->path, context.clock()};
  const CFiles files = GenerateCSequence(context.sequence, context.levels, style, cFile->path,
                                         context.clock(), include);
  std::vector<OutputFile> outputs{{cFile->path, files.c}};
  if (hFile) outputs.push_back({hFile->path, files.include});
  return Write(context.dialogue, outputs);
}

bool SaveAsm(FileCommandContext& context) {
  return SaveOne(context, ".ASM",
                 [&](const ChosenFile& file) {
                   return GenerateAsmTable(context.sequence, context.levels, file.path,
                                           context.clock());
                 })
      .has_value();
}

bool SaveCReset(FileCommandContext& context) {
  return SaveOne(context, ".C",
                 [&](const ChosenFile& file) {
                   return GenerateCReset(context.levels, file.path, context.clock());
                 })
      .has_value();
}

bool SaveCInclude(FileCommandContext& context) {
  return SaveOne(
             context, ".H",
             [&](const ChosenFile& file) { return GenerateCInclude(file.path, context.clock()); })
      .has_value();
}

}  // namespace rvx
