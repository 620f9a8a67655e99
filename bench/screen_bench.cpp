// Bytes the terminal backend writes: one full first frame, then a small
// change. Runs the backend on a pseudo-terminal of 80 x 25 and counts what
// arrives on the other side.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "screen/backend/headless.hpp"
#include "screen/backend/terminal.hpp"
#include "screen/screen.hpp"

namespace rvx {
namespace {

using namespace std::chrono_literals;

// The terminal side of a pseudo-terminal, counting every byte written to it.
class CountingPty {
 public:
  CountingPty() {
    winsize ws{};
    ws.ws_row = kScreenRows;
    ws.ws_col = kScreenCols;
    if (openpty(&m_master, &m_slave, nullptr, nullptr, &ws) != 0)
      throw std::runtime_error("openpty");
    m_out = fdopen(dup(m_slave), "w");
    m_in = fdopen(dup(m_slave), "r");
    m_reader = std::thread([this] {
      char buffer[8192];
      while (!m_stop) {
        pollfd p{m_master, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n > 0) m_bytes += static_cast<std::size_t>(n);
      }
    });
  }
  ~CountingPty() {
    m_stop = true;
    m_reader.join();
    std::fclose(m_out);
    std::fclose(m_in);
    close(m_slave);
    close(m_master);
  }
  // Waits until the writes have all arrived; returns the bytes since the last call.
  std::size_t settle() {
    std::size_t last = m_bytes;
    for (;;) {
      std::this_thread::sleep_for(30ms);
      if (m_bytes == last) break;
      last = m_bytes;
    }
    const std::size_t delta = last - m_counted;
    m_counted = last;
    return delta;
  }
  TerminalOptions options() const {
    TerminalOptions o;
    o.input = m_in;
    o.output = m_out;
    o.term = "xterm-256color";
    o.handleSignals = false;
    o.utf8 = true;
    return o;
  }

 private:
  int m_master = -1;
  int m_slave = -1;
  std::FILE* m_out = nullptr;
  std::FILE* m_in = nullptr;
  std::atomic<bool> m_stop{false};
  std::atomic<std::size_t> m_bytes{0};
  std::size_t m_counted = 0;
  std::thread m_reader;
};

// A screen like the program's at rest: framed windows in several colours,
// every inner cell holding text.
void drawTypicalScreen(Screen& screen) {
  struct Place {
    int top, left, bottom, right;
    std::uint8_t text;
  };
  const Place places[] = {{1, 0, 14, 15, 0x1F},   {1, 16, 14, 79, 0x1F},  {15, 0, 23, 15, 0x4F},
                          {15, 16, 23, 52, 0x1F}, {15, 53, 23, 79, 0x1F}, {24, 0, 24, 79, 0x4F},
                          {0, 0, 0, 79, 0x70}};
  for (const auto& p : places) {
    WindowSpec spec;
    spec.top = p.top;
    spec.left = p.left;
    spec.bottom = p.bottom;
    spec.right = p.right;
    spec.border = p.bottom - p.top >= 2 ? BorderStyle::Single : BorderStyle::None;
    spec.title = spec.border == BorderStyle::None ? "" : "[ Title ]";
    spec.colours = ColourSet{0x1B, 0x1B, p.text, p.text, 0x70, 0x1F};
    Window* w = screen.open(spec);
    for (int r = 0; r < w->innerHeight(); ++r) {
      std::string line;
      for (int c = 0; c < w->innerWidth(); ++c)
        line.push_back(static_cast<char>('A' + (r + c) % 26));
      w->write(r, 0, line, r % 3 == 0 ? 0x1E : p.text);
    }
  }
}

void BM_TerminalFirstFrameBytes(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountingPty pty;
    {
      Screen screen(std::make_unique<TerminalBackend>(pty.options()));
      pty.settle();  // the set-up sequences
      drawTypicalScreen(screen);
      screen.show();
      bytes = pty.settle();
    }
    pty.settle();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_cell"] = static_cast<double>(bytes) / (kScreenRows * kScreenCols);
}
BENCHMARK(BM_TerminalFirstFrameBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TerminalSmallChangeBytes(benchmark::State& state) {
  const int changed = static_cast<int>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountingPty pty;
    {
      Screen screen(std::make_unique<TerminalBackend>(pty.options()));
      drawTypicalScreen(screen);
      screen.show();
      pty.settle();
      // A row of `changed` cells takes the current-row colour, as when the
      // cursor moves onto a register row.
      WindowSpec spec;
      spec.top = 5;
      spec.left = 17;
      spec.bottom = 5;
      spec.right = 17 + changed - 1;
      spec.colours.fill = 0x70;
      std::string text;
      for (int c = 0; c < changed; ++c) text.push_back(static_cast<char>('a' + c % 26));
      screen.open(spec)->write(0, 0, text, 0x70);
      screen.show();
      bytes = pty.settle();
    }
    pty.settle();
  }
  state.counters["changed_cells"] = changed;
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_changed_cell"] = static_cast<double>(bytes) / changed;
}
BENCHMARK(BM_TerminalSmallChangeBytes)
    ->Arg(1)
    ->Arg(14)
    ->Arg(62)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Composing and showing the whole screen headless: the cost a redraw adds
// to a keystroke.
void BM_HeadlessComposeAndShow(benchmark::State& state) {
  HeadlessScreen screen;
  drawTypicalScreen(screen);
  Window* top = screen.topWindow();
  int i = 0;
  for (auto _ : state) {
    top->write(0, i++ % 70, "x");
    screen.show();
  }
}
BENCHMARK(BM_HeadlessComposeAndShow);

}  // namespace
}  // namespace rvx
