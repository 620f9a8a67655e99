#include <benchmark/benchmark.h>

#include "device/model.hpp"

namespace {

// Evaluates the relevance of every field once, as a full re-evaluation does.
void BM_AccessibilityOfAllFields(benchmark::State& state) {
  rvx::RegisterValues words = rvx::ResetValues();
  words[1] = 0x2606;  // CMR: HDLC both ways, preamble enabled
  const rvx::LevelSelections levels{2, 1};
  for (auto _ : state) {
    int count = 0;
    for (const rvx::Field& f : rvx::AllFields()) count += rvx::IsAccessible(f, words, levels);
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * rvx::kFieldCount);
}
BENCHMARK(BM_AccessibilityOfAllFields);

void BM_ComputeResetValues(benchmark::State& state) {
  for (auto _ : state) {
    rvx::RegisterValues values = rvx::ComputeResetValues();
    benchmark::DoNotOptimize(values);
  }
  state.SetItemsProcessed(state.iterations() * rvx::kFieldCount);
}
BENCHMARK(BM_ComputeResetValues);

}  // namespace
