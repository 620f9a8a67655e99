// The Register editor's cost per keystroke: the Enter that picks a TxMode from
// its PickOne list, from the key to the redrawn screen (the change, the
// accessibility of every field, the rows that changed, the next pop-up and the
// composed screen handed to the display).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_terminal.hpp"
#include "app/editor/register_editor.hpp"
#include "screen/backend/terminal.hpp"
#include "screen/screen.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"

namespace rvx {
namespace {

using Clock = std::chrono::steady_clock;

// From TxMode's pop-up: HDLC (the sixth name), back up to TxMode, Asynchronous
// (the first name), back up again. Each Enter changes TxMode and is one
// benchmark iteration; the keys between them are not timed.
const std::vector<Key> kCycle = {kKeyEnd,   kKeyEnd, kKeyEnd,   kKeyEnd, kKeyEnd,
                                 kKeyEnter, kKeyUp,  kKeyEnter, kKeyUp};

// Feeds the cycle to the editor and times each Enter up to the next key read,
// by which time the screen has been composed and drawn. Draws go to `display`
// when one is given.
class CyclingBackend : public Backend {
 public:
  CyclingBackend(benchmark::State& state, Backend* display = nullptr,
                 std::FILE* displayOutput = nullptr)
      : m_state(state), m_display(display), m_output(displayOutput) {}

  TerminalSize size() const override { return {kScreenRows, kScreenCols}; }
  void draw(const CellGrid& cells, CursorState cursor) override {
    if (m_timing) {
      changedCells += bench::ChangedCells(m_last, cells);
      ++frames;
    }
    m_last = cells;
    if (m_display == nullptr) return;
    if (m_output != nullptr) std::fflush(m_output);
    const long before = m_output != nullptr ? std::ftell(m_output) : 0;
    m_display->draw(cells, cursor);
    if (m_output != nullptr && m_timing) {
      std::fflush(m_output);
      bytesWritten += std::ftell(m_output) - before;
    }
  }
  std::optional<Key> readKey(std::optional<std::chrono::milliseconds>) override {
    if (m_timing) {
      m_state.SetIterationTime(std::chrono::duration<double>(Clock::now() - m_start).count());
      m_timing = false;
    }
    if (m_done) return kKeyDone;
    const Key key = kCycle[m_position];
    m_position = (m_position + 1) % kCycle.size();
    if (key == kKeyEnter) {
      if (!m_state.KeepRunning()) {
        m_done = true;
        return kKeyDone;
      }
      ++changes;
      m_timing = true;
      m_start = Clock::now();
    }
    return key;
  }
  void beep() override {}

  long changes = 0;
  long frames = 0;        // frames drawn for the timed keys
  long changedCells = 0;  // cells that differ between consecutive frames of timed keys
  long bytesWritten = 0;  // what the display wrote for the timed keys

 private:
  benchmark::State& m_state;
  Backend* m_display;
  std::FILE* m_output;
  std::size_t m_position = 0;
  bool m_timing = false;
  bool m_done = false;
  Clock::time_point m_start;
  CellGrid m_last;
};

void runEditorOnTxMode(App& app) {
  StartUp(app);
  RunRegisterEditor(app, FindField("TxMode"));
}

void BM_PickTxModeHeadless(benchmark::State& state) {
  auto backend = std::make_unique<CyclingBackend>(state);
  CyclingBackend& cycling = *backend;
  Screen screen(std::move(backend));
  App app(screen);
  runEditorOnTxMode(app);
  state.counters["changed_cells"] = benchmark::Counter(static_cast<double>(cycling.changedCells),
                                                       benchmark::Counter::kAvgIterations);
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(cycling.frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PickTxModeHeadless)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same keystroke shown on a terminal: the bytes written per keystroke,
// against the cells that changed.
void BM_PickTxModeTerminalBytes(benchmark::State& state) {
  const bench::FileTerminal file;
  TerminalBackend terminal(file.options());
  auto backend = std::make_unique<CyclingBackend>(state, &terminal, file.output());
  CyclingBackend& cycling = *backend;
  Screen screen(std::move(backend));
  App app(screen);
  runEditorOnTxMode(app);
  const double keystrokes = static_cast<double>(cycling.changes);
  if (keystrokes > 0) {
    state.counters["bytes_per_key"] = static_cast<double>(cycling.bytesWritten) / keystrokes;
    state.counters["changed_cells_per_key"] =
        static_cast<double>(cycling.changedCells) / keystrokes;
    state.counters["bytes_per_changed_cell"] =
        static_cast<double>(cycling.bytesWritten) /
        static_cast<double>(std::max(cycling.changedCells, 1L));
  }
}
BENCHMARK(BM_PickTxModeTerminalBytes)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rvx
