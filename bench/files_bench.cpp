// Code sequence file and generator speed on a sequence of 100,000 command
// sets, next to writing the same number of bytes with one buffered write.
// The whole-process figures (each batch command against `cp` of its own
// output, and its peak memory) are taken by tools/generate_bench.sh.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "device/model.hpp"
#include "files/atomic_write.hpp"
#include "files/generators.hpp"
#include "files/sequence_file.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/recording.hpp"

namespace rvx {
namespace {

constexpr int kSets = 100'000;
const Stamp kStamp{"01/01/70", "00:00:00.00"};

// Sets as the editors record them: a few fields of several registers each.
// Each size is built once.
const CodeSequence& LargeSequence(int sets = kSets) {
  static std::map<int, CodeSequence> sequences;
  CodeSequence& sequence = sequences[sets];
  if (sequence.CountEntries() > 1) return sequence;
  const Field* fields[] = {FindField("TxMode"), FindField("RxMode"), FindField("TxC_PinControl"),
                           FindField("TimeConst0"), FindField("RxCommand")};
  std::uint16_t value = 1;
  for (int set = 0; set < sets; ++set) {
    for (const Field* field : fields)
      sequence.AppendCommand(*field,
                             static_cast<std::uint16_t>(value++ & ((1u << field->width) - 1)));
    sequence.AppendApply();
  }
  return sequence;
}

// Run at a tenth of the sets and at all of them, so that the time's growth
// with the size shows (linear: the Big-O line reads N).
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(kSets / 10)->Arg(kSets)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void BM_BufferedWriteOfTheSameSize(benchmark::State& state) {
  LevelSelections levels;
  const std::string text =
      GenerateCSequence(LargeSequence(), levels, CStyle::Out, "B.C", kStamp, std::nullopt).c;
  const std::string path = (std::filesystem::temp_directory_path() / "rvx-bench-write").string();
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  std::filesystem::remove(path);
  SetBytes(state, text.size());
}
BENCHMARK(BM_BufferedWriteOfTheSameSize)->Unit(benchmark::kMillisecond);

void BM_SaveSequenceFile(benchmark::State& state) {
  const CodeSequence& sequence = LargeSequence(static_cast<int>(state.range(0)));
  LevelSelections levels;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = WriteSequenceFile(sequence, levels, "B.RVX");
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  SetBytes(state, bytes);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveSequenceFile)->Apply(Sizes);

void BM_LoadSequenceFile(benchmark::State& state) {
  LevelSelections levels;
  const std::string text =
      WriteSequenceFile(LargeSequence(static_cast<int>(state.range(0))), levels, "B.RVX");
  for (auto _ : state) {
    CodeSequence loaded;
    benchmark::DoNotOptimize(LoadSequenceText(text, loaded, levels));
  }
  SetBytes(state, text.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadSequenceFile)->Apply(Sizes);

template <CStyle style>
void BM_GenerateC(benchmark::State& state) {
  const CodeSequence& sequence = LargeSequence(static_cast<int>(state.range(0)));
  LevelSelections levels;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const CFiles files =
        GenerateCSequence(sequence, levels, style, "B.C", kStamp, IncludeFile{"B.H", kStamp});
    bytes = files.c.size() + files.include.size();
    benchmark::DoNotOptimize(files.c.data());
  }
  SetBytes(state, bytes);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GenerateC<CStyle::Out>)->Apply(Sizes);
BENCHMARK(BM_GenerateC<CStyle::Modify>)->Apply(Sizes);

void BM_GenerateAsm(benchmark::State& state) {
  const CodeSequence& sequence = LargeSequence(static_cast<int>(state.range(0)));
  LevelSelections levels;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = GenerateAsmTable(sequence, levels, "B.ASM", kStamp);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  SetBytes(state, bytes);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GenerateAsm)->Apply(Sizes);

void BM_GenerateResetAndInclude(benchmark::State& state) {
  LevelSelections levels;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GenerateCReset(levels, "R.C", kStamp).size());
    benchmark::DoNotOptimize(GenerateCInclude("I.H", kStamp).size());
  }
}
BENCHMARK(BM_GenerateResetAndInclude)->Unit(benchmark::kMicrosecond);

// "Open" and the batch loader as they run: the file read line by line from
// the disk, checked, and the sets rebuilt by difference recording.
void BM_ReadAndRebuildSequenceFile(benchmark::State& state) {
  LevelSelections levels;
  const std::string path = (std::filesystem::temp_directory_path() / "rvx-bench-read.RVX").string();
  const std::string text = WriteSequenceFile(LargeSequence(), levels, path);
  WriteFileAtomically(path, text);
  for (auto _ : state) {
    const SequenceFileRead read = ReadSequenceFile(path);
    CodeSequence loaded;
    RebuildSequence(loaded, levels, std::get<std::vector<SequenceFileLine>>(read.parsed));
    benchmark::DoNotOptimize(loaded.CountEntries());
  }
  std::filesystem::remove(path);
  SetBytes(state, text.size());
}
BENCHMARK(BM_ReadAndRebuildSequenceFile)->Unit(benchmark::kMillisecond);

// Recording one set from two states, as loading does for every set end:
// four registers changed, a few fields each.
void BM_RecordDifferencesOfOneSet(benchmark::State& state) {
  const RegisterValues before = ResetValues();
  RegisterValues after = before;
  after[1] = 0x0606;   // CMR: TxMode, RxMode
  after[9] = 0x0024;   // IOCR: the clock pins
  after[16] = 0x0100;  // RCSR: a receiver command
  after[21] = 0x1234;  // TC0R
  const LevelSelections levels;
  CodeSequence sequence;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RecordDifferences(sequence, before, after, levels));
    sequence.ClearCodeSequence();
  }
}
BENCHMARK(BM_RecordDifferencesOfOneSet);

// "Save C / OUT" with its include file streamed into the two files, as the
// Files menu and the batch write them: memory does not grow with the output.
void BM_SaveCOutWithIncludeStreamed(benchmark::State& state) {
  LevelSelections levels;
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string paths[] = {(dir / "rvx-bench.C").string(), (dir / "rvx-bench.H").string()};
  for (auto _ : state) {
    const WriteResult result = WriteFilesAtomically(paths, [&](std::span<TextSink* const> sinks) {
      GenerateCSequence(LargeSequence(), levels, CStyle::Out, paths[0], kStamp,
                        IncludeFile{paths[1], kStamp}, *sinks[0], sinks[1]);
    });
    benchmark::DoNotOptimize(result.ok());
  }
  SetBytes(state, std::filesystem::file_size(paths[0]) + std::filesystem::file_size(paths[1]));
  for (const std::string& path : paths) std::filesystem::remove(path);
}
BENCHMARK(BM_SaveCOutWithIncludeStreamed)->Unit(benchmark::kMillisecond);

// A file of kSets sets as the batch generate reads them: shaped as the
// editors record them (a mode word each time, some pin and level words, a
// time constant), or of one to four registers with random words.
enum class FileShape { Regular, Random };
const std::string& SequenceFileOfShape(FileShape shape) {
  static std::map<FileShape, std::string> paths;
  std::string& path = paths[shape];
  if (!path.empty()) return path;
  path = (std::filesystem::temp_directory_path() /
          (shape == FileShape::Regular ? "rvx-bench-regular.RVX" : "rvx-bench-random.RVX"))
             .string();
  std::string text = "------ RVX file: B.RVX ------\r\n";
  char line[16];
  const auto put = [&](int r, unsigned word) {
    std::snprintf(line, sizeof line, "%03d,%04x\r\n", r, word & 0xFFFF);
    text += line;
  };
  std::mt19937 random(20);
  for (int i = 1; i <= kSets; ++i) {
    if (shape == FileShape::Regular) {
      put(1, (i % 7) * 256 + i % 5);
      if (i % 2) put(9, (i % 8) * 4);
      if (i % 3) put(16, (i % 4) * 256);
      put(21, i);
    } else {
      std::uint32_t registers = 0;
      for (int n = 1 + static_cast<int>(random() % 4); std::popcount(registers) < n;)
        registers |= std::uint32_t{1} << random() % kRegisterCount;
      for (; registers != 0; registers &= registers - 1)
        put(std::countr_zero(registers), static_cast<unsigned>(random()));
    }
    text += "998,ffff\r\n";
  }
  text += "999,ffff\r\n" + std::string(70, '-') + "\r\n";
  WriteFileAtomically(path, text);
  return path;
}

class CountingSink final : public TextSink {
 public:
  void write(std::string_view bytes) override { size += bytes.size(); }
  std::size_t size = 0;
};

// The batch generate of a file without a sequence in memory: each set
// written as soon as it is read and rebuilt, here into a sink that only
// counts the bytes. Argument 0: the regular file; 1: the random one.
template <bool kTable>
void BM_GenerateWhileReading(benchmark::State& state) {
  const std::string& path = SequenceFileOfShape(static_cast<FileShape>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountingSink sink;
    LevelSelections levels;
    const std::unique_ptr<SetWriter> writer = kTable
                                                  ? AsmTableSetWriter(levels, "B.ASM", kStamp, sink)
                                                  : SequenceFileSetWriter(levels, "B.RVX", sink);
    CodeSequence sequence;
    LevelSelections readLevels;
    benchmark::DoNotOptimize(ReadSequenceFileInto(path, sequence, readLevels, writer.get()));
    bytes = sink.size;
  }
  SetBytes(state, bytes);
  state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_GenerateWhileReading<false>)
    ->Name("BM_GenerateWhileReading/rvx/regular")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateWhileReading<false>)
    ->Name("BM_GenerateWhileReading/rvx/random")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateWhileReading<true>)
    ->Name("BM_GenerateWhileReading/asm/regular")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateWhileReading<true>)
    ->Name("BM_GenerateWhileReading/asm/random")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_SaveSequenceFileAtomically(benchmark::State& state) {
  LevelSelections levels;
  const std::string path = (std::filesystem::temp_directory_path() / "rvx-bench.RVX").string();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = WriteSequenceFile(LargeSequence(), levels, path);
    bytes = text.size();
    benchmark::DoNotOptimize(WriteFileAtomically(path, text).ok());
  }
  std::filesystem::remove(path);
  SetBytes(state, bytes);
}
BENCHMARK(BM_SaveSequenceFileAtomically)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rvx
