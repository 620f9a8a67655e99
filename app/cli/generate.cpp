/*
 * Writes a code sequence or the register tables in one of several output formats, to files or to
 * standard output. RunGenerate first rejects usage errors, then targets that are no files and a
 * bad SOURCE_DATE_EPOCH, all before any output is opened. Generate then runs one `produce`
 * callback that picks a writer for the format and feeds it, either from a sequence already in
 * memory or set by set while the file is being read. File targets go through the atomic writer,
 * with signal handlers in place to remove temporary files.
 */
#include "app/cli/generate.hpp"

#include <getopt.h>
#include <signal.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command_line.hpp"
#include "app/cli/sequence_input.hpp"
#include "app/cli/standard_streams.hpp"
#include "device/model.hpp"
#include "files/atomic_write.hpp"
#include "files/generators.hpp"
#include "files/sequence_file.hpp"
#include "files/stamp.hpp"
#include "sequence/code_sequence.hpp"

namespace rvx {
namespace {

// Each value needs an entry in kFormats to be reachable from the command line and a case in
// Generate's switch to produce anything.
enum class Format { COut, CMod, Asm, CReset, CInclude, Rvx };

struct FormatName {
  std::string_view name;
  Format format;
  // Decides whether a SEQUENCE operand is demanded and loaded; without it the format name is the
  // sole operand.
  bool needsSequence;
  // Whether --include is accepted, which adds HEADER as a second output.
  bool takesInclude;
};

// The names are what the user types as FORMAT. UsageText lists them separately, so a change here
// has to be made there as well.
constexpr FormatName kFormats[] = {
    {"c-out", Format::COut, true, true},
    {"c-mod", Format::CMod, true, true},
    {"asm", Format::Asm, true, false},
    {"c-reset", Format::CReset, false, false},
    {"c-include", Format::CInclude, false, false},
    {"rvx", Format::Rvx, true, false},
};

// Whether a name holds a control character (a newline, say), which would
// break the header line the name is written into.
bool HasControlCharacter(std::string_view name) {
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61, below 0x20, and
  // an accented name would be refused.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// A signal handler gets no context but the signal's number, so the files to remove have to be
// known to RemoveTemporaryFiles itself and not to Generate's locals.
extern "C" void OnTerminationSignal(int signalNumber) {
  RemoveTemporaryFiles();
  // The handler was reset on entry: the signal, delivered again as the
  // handler returns, ends the program as it would have without it.
  ::raise(signalNumber);
}

// While the files are written, SIGINT, SIGTERM and SIGHUP remove the
// temporary files before they end the program. A signal ignored when the
// command started (nohup) stays ignored; the earlier actions come back
// afterwards.
class TerminationCleanUp {
 public:
  TerminationCleanUp() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      struct sigaction action {};
      action.sa_handler = OnTerminationSignal;
      sigemptyset(&action.sa_mask);
      // All three signals are blocked while the handler runs, so a second one cannot interrupt the
      // removal. It also holds back the raised signal until the handler returns.
      for (const int other : kSignals) sigaddset(&action.sa_mask, other);
      // The default action is restored on entry to the handler. Without this, the signal raised
      // there would call the handler again instead of ending the program.
      action.sa_flags = SA_RESETHAND;
      // The first call only reads the current action, so an ignored signal is recognised before
      // anything is changed. The && chain then installs the handler only if the query succeeded
      // and the signal was not ignored, and m_installed records whether all of that worked.
      m_installed[i] = ::sigaction(kSignals[i], nullptr, &m_previous[i]) == 0 &&
                       m_previous[i].sa_handler != SIG_IGN &&
                       ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
  }
  // A copy would put the earlier actions back a second time, possibly while the files are still
  // being written.
  TerminationCleanUp(const TerminationCleanUp&) = delete;
  TerminationCleanUp& operator=(const TerminationCleanUp&) = delete;
  // Signals whose handler was not installed are left alone, which keeps an ignored one ignored.
  ~TerminationCleanUp() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
      if (m_installed[i]) ::sigaction(kSignals[i], &m_previous[i], nullptr);
  }

 private:
  static constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};
  // The action to put back for each signal, at the same index as in kSignals. It is used only
  // where m_installed is true.
  std::array<struct sigaction, kSignals.size()> m_previous{};
  std::array<bool, kSignals.size()> m_installed{};
};

// Reports a fault with a file and returns 1, as opposed to the 2 that UsageError returns for a
// faulty command line.
int FileError(std::ostream& err, const std::string& message) {
  PutMessage(err, message);
  return 1;
}

// Standard output as the sink of `-o -`.
class StreamSink final : public TextSink {
 public:
  explicit StreamSink(std::ostream& out) : m_out(out) {}
  void write(std::string_view bytes) override { WriteBlock(m_out, bytes); }

 private:
  std::ostream& m_out;
};

// Why OUTPUT (or HEADER) cannot be written, when it is no file: a pipe or a
// device (/dev/stdout among them) cannot be replaced by a finished file as a
// file is; "-o -" is the way to standard output.
std::optional<std::string> NotAFile(const std::string& path) {
  // The overload with an error code does not throw. It follows symbolic links, so a link to a
  // device is judged as the device.
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // A name that does not exist yet is a valid target, and one that cannot be examined is left for
  // the later opening to report.
  if (error || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status))
    return std::nullopt;
  if (std::filesystem::is_directory(status)) return std::nullopt;  // "cannot open" says it
  return ExcerptPath(path) + ": cannot open: not a regular file";
}

// Expects arguments that RunGenerate has checked: OUTPUT is not empty, HEADER is a file other than
// OUTPUT, and `include` is set only for the C sequence formats. Returns 0 or the status of the
// error it has reported.
int Generate(const FormatName& format, const std::string& sequencePath, const std::string& output,
             const std::optional<std::string>& include, std::ostream& out, std::ostream& err) {
  const bool toStandardOutput = IsStandardStream(output);
  // A sequence file is written out set by set as it is read, each set given
  // back once written, so that a sequence of any length takes the memory of
  // one set. Standard output cannot take back what it was given should the
  // file turn out faulty half way, so the sequence is loaded first for it
  // (and when it comes from standard input).
  const bool streamed =
      format.needsSequence && !toStandardOutput && !IsStandardStream(sequencePath);
  CodeSequence sequence;
  LevelSelections levels;
  if (format.needsSequence && !streamed) {
    if (auto error = LoadSequenceFile(sequencePath, sequence, levels))
      return FileError(err, *error);
  }

  // The files are written atomically; standard output takes the text as it comes.
  StreamSink standardOutput(out);
  // Only real files are listed, OUTPUT before HEADER. The sinks handed to `produce` are used in
  // this same order.
  std::vector<std::string> paths;
  if (!toStandardOutput) paths.push_back(output);
  if (include) paths.push_back(*include);
  std::optional<std::string> loadError;
  // Puts standard output in front of the file sinks when it is the target, so sinks[0] is OUTPUT
  // and sinks[1] is HEADER in every combination. With `-o - --include x.h`, `files` holds just the
  // sink for x.h, and the list becomes standard output, x.h. The return value says whether the
  // text is complete.
  const auto produce = [&](std::span<TextSink* const> files) {
    std::vector<TextSink*> sinks;
    if (toStandardOutput) sinks.push_back(&standardOutput);
    sinks.insert(sinks.end(), files.begin(), files.end());
    // Inside this callback `out` is the sink for OUTPUT and hides the stream parameter of the same
    // name.
    TextSink& out = *sinks[0];
    // Declared before the writer made from it, so it is destroyed after that writer.
    LevelSelections writerLevels;
    std::unique_ptr<SetWriter> writer;
    switch (format.format) {
      case Format::COut:
      case Format::CMod: {
        std::optional<IncludeFile> header;
        // The header's name is needed in the C text as well as its content in sinks[1], so both
        // are passed on together.
        if (include) header = IncludeFile{*include, CurrentStamp()};
        writer = CSequenceSetWriter(
            writerLevels, format.format == Format::COut ? CStyle::Out : CStyle::Modify, output,
            CurrentStamp(), header, out, include ? sinks[1] : nullptr);
        break;
      }
      case Format::Asm:
        writer = AsmTableSetWriter(writerLevels, output, CurrentStamp(), out);
        break;
      case Format::Rvx:
        writer = SequenceFileSetWriter(writerLevels, output, out);
        break;
      // The two table formats have no sets to go through. They write their text in one piece and
      // return inside the switch, leaving `writer` null.
      case Format::CReset:
        out.write(GenerateCReset(levels, output, CurrentStamp()));
        return true;
      case Format::CInclude:
        out.write(GenerateCInclude(output, CurrentStamp()));
        return true;
    }
    // The sequence was loaded in full beforehand, so nothing can be wrong with it by now.
    if (!streamed) {
      WriteSets(sequence, *writer);
      return true;
    }
    // Reading and writing happen together here: the loader passes the sets to the writer. A fault
    // found half way is kept in loadError, and false tells the atomic writer to give the files up,
    // so a faulty sequence does not replace an existing output.
    loadError = LoadSequenceFile(sequencePath, sequence, levels, writer.get());
    return !loadError.has_value();
  };
  // This is the case of `-o -` without --include. No temporary files arise, so no signal handlers
  // are needed, and the result can be ignored because `produce` fails only when streaming to a
  // file.
  if (paths.empty()) {
    produce({});
  } else {
    // Has to exist before the first temporary file does, and stays until the writing is over.
    const TerminationCleanUp cleanUp;
    const WriteResult result = WriteFilesAtomicallyUnlessAbandoned(paths, produce);
    // Looked at before `result`, so the user is told what is wrong with the sequence and not
    // merely that the files were not written.
    if (loadError) return FileError(err, *loadError);
    // A faulty sequence file is reported before an output that cannot be
    // opened, as when it is read first.
    if (streamed && result.status == WriteStatus::OpenFailed) {
      // This load has no writer and serves only to find an error in the sequence.
      if (auto error = LoadSequenceFile(sequencePath, sequence, levels))
        return FileError(err, *error);
    }
    // failedPath tells which of OUTPUT and HEADER the reason applies to.
    if (!result.ok())
      return FileError(err, ExcerptPath(result.failedPath) +
                                (result.status == WriteStatus::OpenFailed ? ": cannot open: "
                                                                          : ": cannot write: ") +
                                result.reason);
  }
  // Files have been accounted for by `result`; only text sent to standard output still needs its
  // status checked.
  return toStandardOutput ? OutputStatus(out, err, "generate") : 0;
}

}  // namespace

// Shared by the help options and by usage errors. The latter print only the part up to and
// including "rvx --help | --version", which Synopsis looks for literally; if that line is
// reworded, every usage error prints the whole text.
const char* UsageText() {
  return "Usage: rvx [SEQUENCE]      start the interactive program, with SEQUENCE loaded\n"
         "       rvx generate FORMAT [SEQUENCE] -o OUTPUT [--include HEADER]\n"
         "       rvx show SEQUENCE [--values] [--json]\n"
         "       rvx decode [--rx-level N] [--tx-level N] [--json] [REG=VALUE ...]\n"
         "       rvx baud RATE CLOCK [--protocol async|hdlc] [--dpll no|auto|8|16|32]\n"
         "                [--async-factor auto|16|32|64] [--no-ctr] [--json]\n"
         "       rvx check [--rx-level N] [--tx-level N] [--json] SEQUENCE [DUMP]\n"
         "       rvx diff [--rx-level N] [--tx-level N] [--json] A B\n"
         "       rvx --help | --version\n"
         "\n"
         "generate writes OUTPUT as the Files menu would, from the code sequence file\n"
         "SEQUENCE (.RVX). FORMAT is one of:\n"
         "  c-out      the sequence as C calls OUT (Reg. Offset, Value)\n"
         "  c-mod      the sequence as C calls MODIFY (Reg. Offset, Value, Mask)\n"
         "  asm        the sequence as an assembler table: Reg. Name, Value\n"
         "  c-reset    reset values of all registers in C (takes no SEQUENCE)\n"
         "  c-include  C include file with the symbols of all registers (takes no SEQUENCE)\n"
         "  rvx        the sequence loaded and saved again as a code sequence file\n"
         "\n"
         "Options:\n"
         "  -o, --output OUTPUT     the file to write; the name is used as given\n"
         "  -i, --include HEADER    c-out and c-mod: also write the include file HEADER\n"
         "                          and name it in the C file's #include line\n"
         "  -h, --help              show this text\n"
         "\n"
         "Files are written with DOS line ends and replaced only once complete. The\n"
         "date and time in headers come from SOURCE_DATE_EPOCH (UTC) when it is set.\n"
         "A SEQUENCE of - is read from standard input, an OUTPUT of - is standard output.\n"
         "\n"
         "show prints the code sequence file SEQUENCE as the Code Sequence window lists\n"
         "it; --values then adds the register values at its end as the summary shows them.\n"
         "\n"
         "decode prints each register named as the Register Detail window shows it, with\n"
         "the field rules applied to the words given (the others at their reset values).\n"
         "REG is a register name, VALUE 1 to 4 hex digits; without them (or with -),\n"
         "REG=VALUE or REG VALUE lines are read from standard input (# starts a\n"
         "comment). The last value given for a register wins.\n"
         "  --rx-level N, --tx-level N   FIFO level shown in RICR / TICR: 1 fill (reset),\n"
         "                               2 interrupt, 3 request\n"
         "\n"
         "baud plans the clock dividers for the bit rate RATE from the external clock\n"
         "CLOCK (both as 9600, 64K, 1M or 0x...), as the BaudRate variable does, and\n"
         "prints the plan, the rate achieved and its error. --no-ctr keeps the counter\n"
         "CTR0 out of the chain. Exit status: 1 when no divider is slow enough.\n"
         "\n"
         "check compares a dump of a board's registers (DUMP, read as decode reads\n"
         "standard input; - or none is standard input) with the registers at the end\n"
         "of SEQUENCE, over the RW fields that apply in the sequence's modes, and names\n"
         "each field that differs. The FIFO levels the dump shows are the sequence's\n"
         "last ones unless --rx-level or --tx-level says otherwise. Exit status: 0\n"
         "every field matches, 1 a field differs, 2 usage error or unreadable input.\n"
         "\n"
         "diff compares A and B, each a code sequence file (its state at the end) or a\n"
         "dump, over every field, and names each field whose value or accessibility\n"
         "differs; --rx-level and --tx-level are for the dumps. One of A and B may be\n"
         "-. Exit status as check: 0 the same, 1 different, 2 trouble.\n"
         "\n"
         "  --json   show, decode, baud, check and diff: print one JSON document instead\n"
         "           of the text (its shape is in rvx(1))\n"
         "\n"
         "Exit status: 0 done, 1 a file could not be read or written or memory ran\n"
         "out (baud: no plan possible), 2 usage error or a bad REG=VALUE. See rvx(1).\n";
}

// Returns 2 for whatever is wrong with the command line itself and 1 for trouble with files or the
// environment. The usage checks come first, so a mistyped command is reported without any target
// being examined.
int RunGenerate(int argc, char** argv, std::ostream& out, std::ostream& err) {
  static const option kOptions[] = {{"output", required_argument, nullptr, 'o'},
                                    {"include", required_argument, nullptr, 'i'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  std::optional<std::string> output;
  // Being optional keeps an absent --include, which is fine, apart from an empty one, which is
  // refused below.
  std::optional<std::string> include;
  // Only -o and -i get here, both with a value. When one is repeated, the last value counts.
  const auto take = [&](int option, const char* value) -> std::optional<std::string> {
    (option == 'o' ? output : include) = value;
    return std::nullopt;
  };
  if (auto status = ReadOptions(argc, argv, "generate", ":o:i:h", kOptions, take, out, err))
    return *status;
  const std::vector<std::string> operands(argv + optind, argv + argc);
  if (operands.empty()) return UsageError(err, "generate", "FORMAT missing");
  const FormatName* format = nullptr;
  for (const FormatName& f : kFormats)
    if (f.name == operands[0]) format = &f;
  if (format == nullptr)
    return UsageError(err, "generate", "unknown FORMAT: " + Excerpt(operands[0]));
  // Serves as the prefix of the messages from here on, so they name the format too, as in
  // "generate asm: SEQUENCE missing".
  const std::string command = "generate " + operands[0];
  if (format->needsSequence && operands.size() < 2)
    return UsageError(err, command.c_str(), "SEQUENCE missing");
  // `generate c-reset a.rvx` has two operands where one is allowed, and is refused rather than
  // having a.rvx ignored.
  if (operands.size() > (format->needsSequence ? 2u : 1u))
    return UsageError(err, command.c_str(), "unexpected argument: " + Excerpt(operands.back()));
  if (!output || output->empty()) return UsageError(err, command.c_str(), "-o OUTPUT missing");
  if (include && !format->takesInclude)
    return UsageError(err, command.c_str(), "--include is for c-out and c-mod");
  if (include && include->empty())
    return UsageError(err, command.c_str(), "--include HEADER missing");
  // The output's name is passed to the generators for the text they write, so it is checked even
  // though a file system might accept it.
  if (HasControlCharacter(*output))
    return UsageError(err, command.c_str(), "OUTPUT holds a control character");
  if (include && HasControlCharacter(*include))
    return UsageError(err, command.c_str(), "HEADER holds a control character");
  // Standard output can carry only one text, and OUTPUT is the one that may go there.
  if (include && IsStandardStream(*include))
    return UsageError(err, command.c_str(), "HEADER cannot be standard output");
  // Both are written in one operation, so under a single name one text would replace the other.
  if (include && !IsStandardStream(*output) && SameFile(*include, *output))
    return UsageError(err, command.c_str(), "HEADER and OUTPUT are the same file");
  // The sequence must not be overwritten by what is made from it (one that is
  // not there is reported when it cannot be read).
  if (format->needsSequence && FileExists(operands[1])) {
    if (!IsStandardStream(*output) && SameFile(*output, operands[1]))
      return UsageError(err, command.c_str(), "OUTPUT is the SEQUENCE file");
    if (include && SameFile(*include, operands[1]))
      return UsageError(err, command.c_str(), "HEADER is the SEQUENCE file");
  }

  // Both targets are examined before either is written, so a HEADER that is a device does not
  // leave a new OUTPUT behind.
  for (const std::optional<std::string>& target : {output, include}) {
    if (!target || IsStandardStream(*target)) continue;
    if (auto refusal = NotAFile(*target)) return FileError(err, *refusal);
  }
  // A reproducible build that asks for a date it cannot have must not get today's.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
      epoch != nullptr && !StampFromEpochText(epoch))
    return FileError(err, command + ": SOURCE_DATE_EPOCH is not a number of seconds since 1970: " +
                              Excerpt(epoch));

  // A format without SEQUENCE gets an empty path, which Generate does not look at because
  // needsSequence is false.
  return Generate(*format, format->needsSequence ? operands[1] : std::string(), *output, include,
                  out, err);
}

}  // namespace rvx
