// Start-up to the first complete frame on the headless display: colour sets,
// editing records, code sequence, every permanent window, the editors' rows,
// the menus, and one composed frame.
#include <benchmark/benchmark.h>

#include "screen/backend/headless.hpp"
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

}  // namespace
