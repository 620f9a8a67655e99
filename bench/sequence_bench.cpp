// Replay and difference recording speed of the code sequence.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <vector>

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

// The sets of a file as loading meets them: each measured from the state the
// last one produced, its command fields reset. Regular sets change the modes,
// a clock pin, a receiver command and a time constant as the editors record
// them; random sets give one to four registers random words.
struct SetPair {
  RegisterValues before;
  RegisterValues after;
};
std::vector<SetPair> FileSets(bool randomWords) {
  std::mt19937 random(20);
  std::vector<SetPair> pairs;
  RegisterValues state = ResetValues();
  LevelSelections levels;
  std::array<SetCommand, kFieldCount> commands;
  for (unsigned i = 1; pairs.size() < 4096; ++i) {
    RegisterValues after = state;
    if (randomWords) {
      for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
        after[random() % kRegisterCount] = static_cast<std::uint16_t>(random());
    } else {
      after[1] = static_cast<std::uint16_t>((i % 7) * 256 + i % 5);
      if (i % 2 != 0) after[9] = static_cast<std::uint16_t>((i % 8) * 4);
      if (i % 3 != 0) after[16] = static_cast<std::uint16_t>((i % 4) * 256);
      after[21] = static_cast<std::uint16_t>(i);
    }
    RegisterValues produced;
    PendingLevels actions;
    if (DifferenceCommands(state, after, levels, commands.data(), &produced, &actions) == 0)
      continue;
    pairs.push_back({state, after});
    actions.applyTo(levels);
    ResetCommandFields(produced);
    state = produced;
  }
  return pairs;
}

void BM_DifferenceCommandsOfFileSets(benchmark::State& state) {
  const std::vector<SetPair> pairs = FileSets(state.range(0) != 0);
  const LevelSelections levels;
  std::array<SetCommand, kFieldCount> commands;
  std::size_t next = 0;
  std::int64_t recorded = 0;
  for (auto _ : state) {
    const SetPair& pair = pairs[next];
    next = (next + 1) % pairs.size();
    RegisterValues produced;
    PendingLevels actions;
    recorded += static_cast<std::int64_t>(
        DifferenceCommands(pair.before, pair.after, levels, commands.data(), &produced, &actions));
    benchmark::DoNotOptimize(produced);
    benchmark::DoNotOptimize(actions);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["commands"] =
      benchmark::Counter(static_cast<double>(recorded), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DifferenceCommandsOfFileSets)->ArgName("random")->Arg(0)->Arg(1);

}  // namespace
}  // namespace rvx
