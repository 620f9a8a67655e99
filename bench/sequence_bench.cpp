// Replay and difference recording speed of the code sequence.
#include <benchmark/benchmark.h>

#include <string>

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/listing.hpp"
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

// Inserting and deleting at an entry in the middle of a million entries
// costs the same as at the end of a short sequence.
void BM_InsertAndDeleteInTheMiddle(benchmark::State& state) {
  CodeSequence sequence;
  FillSequence(sequence, static_cast<std::size_t>(state.range(0)));
  const SequenceEntry* middle = &sequence.head();
  for (std::size_t i = 0; i < sequence.CountEntries() / 2; ++i) middle = middle->next();
  sequence.setCurrent(*middle);
  const Field& txMode = *FindField("TxMode");
  for (auto _ : state) {
    sequence.AppendCommand(txMode, 1);
    benchmark::DoNotOptimize(sequence.DeleteCurrentEntry());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertAndDeleteInTheMiddle)->Arg(100)->Arg(1'000'000);

// Every row of the listing formatted along one replay, as `rvx show` does.
void BM_ListingAlongOneReplay(benchmark::State& state) {
  CodeSequence sequence;
  FillSequence(sequence, 1'000'000);
  std::string text;
  text.reserve(std::size_t{1} << 21);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    LevelSelections levels;
    RegisterValues values{};
    Replay replay(sequence, levels);
    while (const SequenceEntry* entry = replay.ReplayEntry(values)) {
      AppendListingLine(text, *entry, entry->isCommand() ? values[entry->field->registerIndex] : 0);
      if (text.size() >= std::size_t{1} << 20) {
        bytes += static_cast<std::int64_t>(text.size());
        text.clear();
      }
    }
    bytes += static_cast<std::int64_t>(text.size());
    text.clear();
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sequence.CountEntries()));
}
BENCHMARK(BM_ListingAlongOneReplay)->Unit(benchmark::kMillisecond);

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
