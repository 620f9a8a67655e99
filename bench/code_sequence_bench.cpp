// The Code Sequence window on a long sequence: 100,000 sets of four commands
// and an apply entry (500,001 entries with the head). One iteration opens the
// window on the last entry, presses End, then Home, and leaves it with Enter:
// the listing's replay, the rows drawn and the screens composed for each key.
//
// peak_rss_MB is the process's peak resident size (getrusage) after the run;
// it speaks for this benchmark only when it runs alone
// (--benchmark_filter=BM_CodeSequenceWindow).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <vector>

#include "screen/backend/headless.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/listing.hpp"
#include "app/sequence/code_sequence_window.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"

namespace rvx {
namespace {

constexpr std::size_t kSets = 100'000;

void FillSets(CodeSequence& sequence) {
  const Field* fields[] = {FindField("TxMode"), FindField("RxMode"), FindField("TimeConst0"),
                           FindField("RxCommand")};
  std::uint16_t value = 0;
  for (std::size_t set = 0; set < kSets; ++set) {
    for (const Field* field : fields) {
      sequence.AppendCommand(*field,
                             static_cast<std::uint16_t>(value++ & ((1u << field->width) - 1)));
    }
    sequence.AppendApply();
  }
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_CodeSequenceWindowOpenEndHomeClose(benchmark::State& state) {
  HeadlessScreen screen;
  App app(screen);
  StartUp(app);
  FillSets(*app.sequence);
  const std::vector<Key> keys = {kKeyEnd, kKeyHome, kKeyEnter};
  for (auto _ : state) {
    state.PauseTiming();
    app.sequence->setCurrent(app.sequence->tail());
    screen.headless().addKeys(keys);
    state.ResumeTiming();
    RunCodeSequenceWindow(app, true);
  }
  if (&app.sequence->current() != &app.sequence->head()) state.SkipWithError("Home was not kept");
  state.counters["entries"] = static_cast<double>(app.sequence->CountEntries());
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_CodeSequenceWindowOpenEndHomeClose)->Unit(benchmark::kMillisecond);

// The listing alone: the one replay and the index it keeps.
void BM_SequenceListingBuild(benchmark::State& state) {
  CodeSequence sequence;
  FillSets(sequence);
  LevelSelections levels;
  for (auto _ : state) {
    SequenceListing listing(sequence, levels);
    benchmark::DoNotOptimize(listing.rowCount());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sequence.CountEntries()));
}
BENCHMARK(BM_SequenceListingBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rvx
