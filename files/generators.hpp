// The C and assembler generators. Each writes its text from the code sequence
// (or from the device description alone) with DOS line ends, into memory or,
// for the ones whose text grows with the sequence, into a sink as it goes.
// Paths and date/time stamps are inputs, as the file-name prompt built them
// and as the clock gave them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "device/model.hpp"
#include "files/dos_text.hpp"
#include "files/set_writer.hpp"
#include "files/stamp.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {

enum class CStyle { Out, Modify };  // "Save C / OUT", "Save C / MOD"

struct IncludeFile {
  std::string_view path;  // as named by the C file's #include line
  Stamp stamp;
};

struct CFiles {
  std::string c;
  std::string include;  // empty unless an include file was asked for
};

// "Save C / OUT" and "Save C / MOD": one statement per register group, and the
// include file with the symbols the statements use when `include` is given.
// Replays the sequence (the level selections end at the end of the sequence).
CFiles GenerateCSequence(const CodeSequence& sequence, LevelSelections& levels, CStyle style,
                         std::string_view cPath, const Stamp& cStamp,
                         const std::optional<IncludeFile>& include);
// The same into sinks; `includeSink` is used when `include` is given.
void GenerateCSequence(const CodeSequence& sequence, LevelSelections& levels, CStyle style,
                       std::string_view cPath, const Stamp& cStamp,
                       const std::optional<IncludeFile>& include, TextSink& c,
                       TextSink* includeSink);
// The writer of both, into sinks, for sets handed over one at a time.
std::unique_ptr<SetWriter> CSequenceSetWriter(LevelSelections& levels, CStyle style,
                                              std::string_view cPath, const Stamp& cStamp,
                                              const std::optional<IncludeFile>& include,
                                              TextSink& c, TextSink* includeSink);

// "Save ASM": one line per register group with the register's value after
// the group.
std::string GenerateAsmTable(const CodeSequence& sequence, LevelSelections& levels,
                             std::string_view path, const Stamp& stamp);
void GenerateAsmTable(const CodeSequence& sequence, LevelSelections& levels, std::string_view path,
                      const Stamp& stamp, TextSink& sink);
std::unique_ptr<SetWriter> AsmTableSetWriter(LevelSelections& levels, std::string_view path,
                                             const Stamp& stamp, TextSink& sink);

// "Save C (Reset)": one OUT statement per register with its reset value; the
// fields named are those accessible in the reset values with `levels`.
std::string GenerateCReset(const LevelSelections& levels, std::string_view path,
                           const Stamp& stamp);

// "Save C (Include)": #defines for every register offset and named value.
std::string GenerateCInclude(std::string_view path, const Stamp& stamp);

// The name of the field's named value whose code is `value` (right-aligned);
// never for a numeric field or a placeholder.
std::optional<std::string_view> NamedValueOf(const Field& field, std::uint16_t value);

}  // namespace rvx
