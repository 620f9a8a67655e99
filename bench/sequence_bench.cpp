// Replay and difference recording speed of the code sequence.
#include <benchmark/benchmark.h>

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/recording.hpp"
#include "sequence/replay.hpp"

namespace rvx {
namespace {

// Sets of nine commands over several registers, each closed by an apply
// entry, including receiver and transmitter commands with apply actions.
void FillSequence(CodeSequence& sequence, std::size_t entries) {
  const Field* fields[] = {
      FindField("TxMode"),         FindField("RxMode"),    FindField("TxC_PinControl"),
      FindField("TimeConst0"),     FindField("RxCommand"), FindField("TxCommand"),
      FindField("RxC_PinControl"), FindField("TxMode"),    FindField("RxMode")};
  std::uint16_t value = 0;
  while (sequence.CountEntries() < entries) {
    for (const Field* field : fields) {
      sequence.AppendCommand(*field,
                             static_cast<std::uint16_t>(value++ & ((1u << field->width) - 1)));
    }
    sequence.AppendApply();
  }
}

void BM_ReplayMillionEntries(benchmark::State& state) {
  CodeSequence sequence;
  FillSequence(sequence, 1'000'000);
  LevelSelections levels;
  for (auto _ : state) {
    RegisterValues values{};
    Replay replay(sequence, levels);
    while (replay.ReplayEntry(values)) {
    }
    benchmark::DoNotOptimize(values);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sequence.CountEntries()));
}
BENCHMARK(BM_ReplayMillionEntries)->Unit(benchmark::kMillisecond);

void BM_RecordDifferencesEveryRegister(benchmark::State& state) {
  const RegisterValues before = ResetValues();
  RegisterValues after;
  for (int r = 0; r < kRegisterCount; ++r) after[r] = static_cast<std::uint16_t>(~before[r]);
  const LevelSelections levels;
  for (auto _ : state) {
    CodeSequence sequence;
    benchmark::DoNotOptimize(RecordDifferences(sequence, before, after, levels));
  }
}
BENCHMARK(BM_RecordDifferencesEveryRegister)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rvx
