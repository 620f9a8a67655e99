// Reading register dumps: 100,000 "NAME=hhhh" lines over eight registers
// with a comment every tenth line, in 64 KiB blocks as `decode`, `check` and
// `diff` read a dump, and line by line. The whole-process figure (decode against `cat` of the same
// lines) is taken by tools/bench_whole.sh.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "files/register_dump.hpp"

namespace rvx {
namespace {

constexpr int kLines = 100'000;

const std::string& DumpText() {
  static const std::string text = [] {
    const char* const names[] = {"CCAR", "CMR", "IOCR", "ICR", "TC0R", "TC1R", "RICR", "TICR"};
    std::string lines;
    std::uint32_t random = 21;
    for (int i = 1; i <= kLines; ++i) {
      if (i % 10 == 0) {
        lines += "# a comment\n";
        continue;
      }
      random = random * 1664525u + 1013904223u;
      char line[16];
      std::snprintf(line, sizeof line, "%s=%04x\n", names[random >> 29], (random >> 8) & 0xffffu);
      lines += line;
    }
    return lines;
  }();
  return text;
}

void SetLines(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(DumpText().size()));
}

void BM_TakeDumpInBlocks(benchmark::State& state) {
  const std::string_view text = DumpText();
  for (auto _ : state) {
    RegisterDumpReader reader;
    for (std::size_t at = 0; at < text.size(); at += 64 * 1024)
      reader.takeBlock(text.substr(at, 64 * 1024));
    reader.endBlocks();
    benchmark::DoNotOptimize(reader.dump());
  }
  SetLines(state);
}
BENCHMARK(BM_TakeDumpInBlocks)->Unit(benchmark::kMicrosecond);

void BM_TakeDumpLineByLine(benchmark::State& state) {
  const std::string_view text = DumpText();
  for (auto _ : state) {
    RegisterDumpReader reader;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t newline = text.find('\n', start);
      reader.takeLine(text.substr(start, newline - start));
      start = newline + 1;
    }
    benchmark::DoNotOptimize(reader.dump());
  }
  SetLines(state);
}
BENCHMARK(BM_TakeDumpLineByLine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rvx
