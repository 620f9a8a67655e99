#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

// The value name of each code of the fields with named values, as the
// listing asks for it: the codes their lists name (range(0) = 1) or those
// they leave without a name (0).
void BM_ValueNameOfEachCode(benchmark::State& state) {
  const bool named = state.range(0) == 1;
  std::vector<std::pair<const rvx::Field*, std::string>> codes;
  for (const rvx::Field& f : rvx::AllFields()) {
    if (f.numeric) continue;
    for (unsigned v = 0; v < (1u << f.width); ++v) {
      std::string code = rvx::ToBinaryText(static_cast<std::uint16_t>(v), f.width);
      if (rvx::ValueName(f, code).has_value() == named) codes.emplace_back(&f, std::move(code));
    }
  }
  for (auto _ : state) {
    for (const auto& [field, code] : codes) benchmark::DoNotOptimize(rvx::ValueName(*field, code));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(codes.size()));
}
BENCHMARK(BM_ValueNameOfEachCode)->Arg(1)->Arg(0);

}  // namespace
