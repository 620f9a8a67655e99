#include "files/commands.hpp"

#include <fstream>
#include <sstream>
#include <vector>

#include "files/atomic_write.hpp"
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

bool WriteOne(FileDialogue& dialogue, const std::string& path, const std::string& text) {
  return Write(dialogue, {OutputFile{path, text}});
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
  const auto file = AskFileForWriting(context.dialogue, ".RVX");
  if (!file) return false;
  context.dialogue.showFileName(FileNameIndicator(*file));
  context.dialogue.showStatusLabel("Saving...", "");
  return WriteOne(context.dialogue, file->path,
                  WriteSequenceFile(context.sequence, context.levels, file->path));
}

bool LoadCodeSequence(FileCommandContext& context) {
  if (!context.dialogue.askYesNo("Current values will be lost", " - Load ? (Y/N) ")) return false;
  const auto file = AskFileName(context.dialogue, ".RVX");
  if (!file) return false;
  std::ifstream in(file->path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    context.dialogue.showStatusAndWait(kUnableToOpen);
    return false;
  }
  const auto parsed = ParseSequenceFile(text.str());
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
  const auto file = AskFileForWriting(context.dialogue, ".ASM");
  if (!file) return false;
  context.dialogue.showStatusLabel("Saving...", "");
  return WriteOne(context.dialogue, file->path,
                  GenerateAsmTable(context.sequence, context.levels, file->path, context.clock()));
}

bool SaveCReset(FileCommandContext& context) {
  const auto file = AskFileForWriting(context.dialogue, ".C");
  if (!file) return false;
  context.dialogue.showStatusLabel("Saving...", "");
  return WriteOne(context.dialogue, file->path,
                  GenerateCReset(context.levels, file->path, context.clock()));
}

bool SaveCInclude(FileCommandContext& context) {
  const auto file = AskFileForWriting(context.dialogue, ".H");
  if (!file) return false;
  context.dialogue.showStatusLabel("Saving...", "");
  return WriteOne(context.dialogue, file->path, GenerateCInclude(file->path, context.clock()));
}

}  // namespace rvx
