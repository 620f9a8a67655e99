// Start-up to the first complete frame on the headless display: colour sets,
// editing records, code sequence, every permanent window, the editors' rows,
// the menus, and one composed frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench_terminal.hpp"
#include "screen/backend/headless.hpp"
#include "screen/backend/terminal.hpp"
#include "screen/screen.hpp"
#include "app/shell/app.hpp"
#include "app/shell/startup.hpp"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    rvx::HeadlessScreen screen;
    rvx::App app(screen);
    rvx::StartUp(app);
    benchmark::DoNotOptimize(screen.shown().cells());
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMicrosecond);

// Shows frames on a terminal writing into a file, counting them and their
// bytes.
class CountingTerminal : public rvx::Backend {
 public:
  CountingTerminal() : m_terminal(m_file.options()) {}
  rvx::TerminalSize size() const override { return m_terminal.size(); }
  void draw(const rvx::CellGrid& cells, rvx::CursorState cursor) override {
    std::fflush(m_file.output());
    const long before = std::ftell(m_file.output());
    m_terminal.draw(cells, cursor);
    std::fflush(m_file.output());
    bytes += std::ftell(m_file.output()) - before;
    ++frames;
    last = cells;
  }
  std::optional<rvx::Key> readKey(std::optional<std::chrono::milliseconds>) override {
    return rvx::kKeyEsc;
  }
  void beep() override {}

  long bytes = 0;
  int frames = 0;
  rvx::CellGrid last;

 private:
  rvx::bench::FileTerminal m_file;
  rvx::TerminalBackend m_terminal;
};

// The frames start-up writes on xterm-256color up to the first key wait,
// against ncurses drawing the same screen on a cleared one.
void BM_StartUpFrameBytes(benchmark::State& state) {
  long bytes = 0;
  int frames = 0;
  long ncurses = 0;
  for (auto _ : state) {
    auto owner = std::make_unique<CountingTerminal>();
    CountingTerminal& terminal = *owner;
    rvx::Screen screen(std::move(owner));
    rvx::App app(screen);
    rvx::StartUp(app);
    screen.show();  // as the first key wait does
    bytes = terminal.bytes;
    frames = terminal.frames;
    ncurses = rvx::bench::NcursesBytes(
        {{rvx::CellGrid(rvx::kScreenRows, rvx::kScreenCols), terminal.last}});
  }
  state.counters["frames"] = frames;
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["ncurses_bytes"] = static_cast<double>(ncurses);
}
BENCHMARK(BM_StartUpFrameBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
