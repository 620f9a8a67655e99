#include "files/commands.hpp"

#include <span>
#include <vector>

#include "files/atomic_write.hpp"
#include "files/sequence_file.hpp"

namespace rvx {
namespace {

bool Report(FileDialogue& dialogue, const WriteResult& result) {
  if (result.ok()) return true;
  dialogue.showStatusAndWait(result.status == WriteStatus::OpenFailed ? kUnableToOpen
                                                                      : kUnableToWrite);
  return false;
}

// A command that writes one file: the name with the overwrite question,
// "Saving...", and the text `generate` writes into the chosen file's sink.
template <typename Generate>
std::optional<ChosenFile> SaveOne(FileCommandContext& context, std::string_view defaultExtension,
                                  Generate generate) {
  auto file = AskFileForWriting(context.dialogue, defaultExtension);
  if (!file) return std::nullopt;
  context.dialogue.showStatusLabel("Saving...", "");
  const std::string paths[] = {file->path};
  const WriteResult result = WriteFilesAtomically(
      paths, [&](std::span<TextSink* const> sinks) { generate(*file, *sinks[0]); });
  if (!Report(context.dialogue, result)) return std::nullopt;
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
    if (FileExists(chosen->path) &&
        !dialogue.askYesNo("File already exists", " - Overwrite ? (Y/N) "))
      continue;
    // What could not be opened for writing ends the command here, before
    // any further question.
    if (TargetRefusal(chosen->path)) {
      dialogue.showStatusAndWait(kUnableToOpen);
      return std::nullopt;
    }
    return chosen;
  }
}

bool SaveCodeSequence(FileCommandContext& context) {
  const auto file = SaveOne(context, ".RVX", [&](const ChosenFile& chosen, TextSink& sink) {
    WriteSequenceFile(context.sequence, context.levels, chosen.path, sink);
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
  const SequenceFileRead read = ReadSequenceFile(file->path);
  if (read.failure) {
    context.dialogue.showStatusAndWait(kUnableToOpen);
    return false;
  }
  if (const auto* error = std::get_if<SequenceFileError>(&read.parsed)) {
    // What is wrong and where, as the batch commands say it: "Invalid code
    // sequence file: line 2: register index 045 is not 0 to 30, 998 or 999".
    context.dialogue.showStatusAndWait(DescribeError(kInvalidSequenceFile, *error));
    return false;
  }
  context.dialogue.showStatusLabel("Loading...", "");
  RebuildSequence(context.sequence, context.levels,
                  std::get<std::vector<SequenceFileLine>>(read.parsed));
  // Named only once loaded: a load that ran out of memory changed nothing.
  context.dialogue.showFileName(FileNameIndicator(*file));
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
    // The include file would take the C file's place and its body be lost.
    if (SameFile(hFile->path, cFile->path)) {
      context.dialogue.showStatusAndWait(kIncludeIsCFile);
      return false;
    }
  }
  context.dialogue.showStatusLabel("Saving...", "");
  std::optional<IncludeFile> include;
  if (hFile) include = IncludeFile{hFile->path, context.clock()};
  const Stamp cStamp = context.clock();
  std::vector<std::string> paths{cFile->path};
  if (hFile) paths.push_back(hFile->path);
  const WriteResult result = WriteFilesAtomically(paths, [&](std::span<TextSink* const> sinks) {
    GenerateCSequence(context.sequence, context.levels, style, cFile->path, cStamp, include,
                      *sinks[0], hFile ? sinks[1] : nullptr);
  });
  return Report(context.dialogue, result);
}

bool SaveAsm(FileCommandContext& context) {
  return SaveOne(context, ".ASM",
                 [&](const ChosenFile& file, TextSink& sink) {
                   GenerateAsmTable(context.sequence, context.levels, file.path, context.clock(),
                                    sink);
                 })
      .has_value();
}

bool SaveCReset(FileCommandContext& context) {
  return SaveOne(context, ".C",
                 [&](const ChosenFile& file, TextSink& sink) {
                   sink.write(GenerateCReset(context.levels, file.path, context.clock()));
                 })
      .has_value();
}

bool SaveCInclude(FileCommandContext& context) {
  return SaveOne(context, ".H",
                 [&](const ChosenFile& file, TextSink& sink) {
                   sink.write(GenerateCInclude(file.path, context.clock()));
                 })
      .has_value();
}

}  // namespace rvx
