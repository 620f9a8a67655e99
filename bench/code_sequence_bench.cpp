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

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/sequence/code_sequence_window.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"
#include "bench_terminal.hpp"
#include "screen/backend/headless.hpp"
#include "screen/backend/terminal.hpp"
#include "screen/screen.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/listing.hpp"

namespace rvx {
namespace {

constexpr std::size_t kSets = 100'000;

void FillSets(CodeSequence& sequence, std::size_t sets = kSets) {
  const Field* fields[] = {FindField("TxMode"), FindField("RxMode"), FindField("TimeConst0"),
                           FindField("RxCommand")};
  std::uint16_t value = 0;
  for (std::size_t set = 0; set < sets; ++set) {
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

// The row of an entry of a 1,000,000-set listing, as the window asks it for
// the current entry and for each marker PgUp and PgDn reach: entries spread
// over the whole sequence, none the listing found last.
void BM_ListingRowOfAnEntry(benchmark::State& state) {
  CodeSequence sequence;
  FillSets(sequence, 1'000'000);
  LevelSelections levels;
  const SequenceListing listing(sequence, levels);
  std::vector<const SequenceEntry*> entries;
  std::size_t index = 0;
  for (const SequenceEntry& entry : sequence) {
    if (index++ % 4099 == 0) entries.push_back(&entry);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(listing.rowOf(*entries[next]));
    next = (next + 613) % entries.size();
  }
  state.counters["entries"] = static_cast<double>(sequence.CountEntries());
}
BENCHMARK(BM_ListingRowOfAnEntry)->Unit(benchmark::kNanosecond);

// Plays a script of keys to the program and shows its frames on a terminal
// writing into a file. From the first frame in which rows moved on, it keeps
// for every frame the bytes written and the frames before and after.
class ScrollingTerminal : public Backend {
 public:
  explicit ScrollingTerminal(std::vector<Key> keys)
      : m_terminal(m_file.options()), m_keys(std::move(keys)) {}

  TerminalSize size() const override { return m_terminal.size(); }
  void rowsMoved(const RowMove& move) override {
    m_counting = true;
    m_terminal.rowsMoved(move);
  }
  void draw(const CellGrid& cells, CursorState cursor) override {
    std::fflush(m_file.output());
    const long before = std::ftell(m_file.output());
    m_terminal.draw(cells, cursor);
    std::fflush(m_file.output());
    if (m_counting) {
      bytes += std::ftell(m_file.output()) - before;
      pairs.push_back({m_last, cells});
    }
    m_last = cells;
  }
  std::optional<Key> readKey(std::optional<std::chrono::milliseconds>) override {
    if (m_next == m_keys.size()) return kKeyEsc;
    return m_keys[m_next++];
  }
  void beep() override {}

  long bytes = 0;
  std::vector<std::pair<CellGrid, CellGrid>> pairs;

 private:
  bench::FileTerminal m_file;
  TerminalBackend m_terminal;
  std::vector<Key> m_keys;
  std::size_t m_next = 0;
  bool m_counting = false;
  CellGrid m_last;
};

// Down, PgDn and Up in the Code Sequence window once they scroll the listing
// (from the first key that does: the keys before only move the highlight),
// on xterm-256color: the bytes per key against ncurses' for the same frames.
// Fails when more than ncurses'.
void BM_CodeSequenceScrollBytes(benchmark::State& state) {
  const Key key = static_cast<Key>(state.range(0));
  const bool fromEnd = key == kKeyUp;
  constexpr int kKeys = 60;
  long bytes = 0;
  long ncurses = 0;
  std::size_t keys = 0;
  for (auto _ : state) {
    auto owner = std::make_unique<ScrollingTerminal>(std::vector<Key>(kKeys, key));
    ScrollingTerminal& terminal = *owner;
    Screen screen(std::move(owner));
    App app(screen);
    StartUp(app);
    for (int set = 0; set < 40; ++set) {
      app.sequence->AppendCommand(*FindField("TxMode"), static_cast<std::uint16_t>(set & 7));
      app.sequence->AppendCommand(*FindField("TimeConst0"), static_cast<std::uint16_t>(set));
      app.sequence->AppendApply();
    }
    app.sequence->setCurrent(fromEnd ? app.sequence->tail() : app.sequence->head());
    RunCodeSequenceWindow(app, true);
    bytes = terminal.bytes;
    keys = terminal.pairs.size();
    ncurses = bench::NcursesBytes(terminal.pairs);
  }
  if (keys == 0 || ncurses <= 0) {
    state.SkipWithError("no key scrolled, or the ncurses reference did not run");
    return;
  }
  state.counters["scrolling_keys"] = static_cast<double>(keys);
  state.counters["bytes_per_key"] = static_cast<double>(bytes) / static_cast<double>(keys);
  state.counters["ncurses_bytes_per_key"] =
      static_cast<double>(ncurses) / static_cast<double>(keys);
  if (bytes > ncurses) state.SkipWithError("more bytes per key than ncurses writes");
}
BENCHMARK(BM_CodeSequenceScrollBytes)
    ->ArgName("key")
    ->Arg(kKeyDown)
    ->Arg(kKeyPgDn)
    ->Arg(kKeyUp)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rvx
