// The screen kit's costs: bytes the terminal backend writes (one full first
// frame, then a small change, on a pseudo-terminal of 80 x 25 counting what
// arrives on the other side; a keystroke's frame written to a file, with its
// write calls), composing headless, and a list view over a long list.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "bench_terminal.hpp"
#include "screen/backend/headless.hpp"
#include "screen/backend/terminal.hpp"
#include "screen/list_view.hpp"
#include "screen/menu.hpp"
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
  TerminalOptions options() const { return bench::MeasuringTerminalOptions(m_in, m_out); }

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

// The write calls this thread has made so far.
long writeCalls() {
  std::ifstream io("/proc/thread-self/io");
  std::string name;
  long value = 0;
  while (io >> name >> value) {
    if (name == "syscw:") return value;
  }
  return -1;
}

// Shows frames on a terminal backend writing to a file, and counts per frame
// the cells that differ from the frame before, the bytes written and the
// write calls made.
class MeasuringBackend : public Backend {
 public:
  MeasuringBackend(TerminalOptions options, std::FILE* output)
      : m_terminal(options), m_output(output) {}
  TerminalSize size() const override { return m_terminal.size(); }
  void draw(const CellGrid& cells, CursorState cursor) override {
    changedCells += bench::ChangedCells(m_last, cells);
    m_last = cells;
    std::fflush(m_output);
    const long before = std::ftell(m_output);
    const long calls = writeCalls();
    m_terminal.draw(cells, cursor);
    writes += writeCalls() - calls;
    std::fflush(m_output);
    bytes += std::ftell(m_output) - before;
  }
  std::optional<Key> readKey(std::optional<std::chrono::milliseconds>) override { return kKeyNone; }
  void beep() override {}
  void reset() { changedCells = bytes = writes = 0; }

  long changedCells = 0;
  long bytes = 0;
  long writes = 0;

 private:
  TerminalBackend m_terminal;
  std::FILE* m_output;
  CellGrid m_last;
};

// One keystroke's frame on the terminal: Down in a pull-down menu over the
// screen at rest, which moves the highlight between two item rows.
void BM_TerminalKeystrokeBytes(benchmark::State& state) {
  const bench::FileTerminal file;
  auto owner = std::make_unique<MeasuringBackend>(file.options(), file.output());
  MeasuringBackend& measuring = *owner;
  Screen screen(std::move(owner));
  drawTypicalScreen(screen);
  Menu pullDown(Menu::Kind::PullDown, 1, 9, MenuStyle{});
  for (const char* text : {"Registers <F5>", "Commands", "Functions"}) {
    MenuItem item;
    item.text = text;
    pullDown.add(std::move(item));
  }
  pullDown.show(screen);
  screen.show();
  measuring.reset();
  long keys = 0;
  for (auto _ : state) {
    pullDown.moveHighlight(1);
    screen.show();
    ++keys;
  }
  state.counters["changed_cells_per_key"] = static_cast<double>(measuring.changedCells) / keys;
  state.counters["bytes_per_key"] = static_cast<double>(measuring.bytes) / keys;
  state.counters["bytes_per_changed_cell"] =
      static_cast<double>(measuring.bytes) / static_cast<double>(measuring.changedCells);
  state.counters["writes_per_key"] = static_cast<double>(measuring.writes) / keys;
}
BENCHMARK(BM_TerminalKeystrokeBytes)->Unit(benchmark::kMicrosecond);

// Rows "Row 0" ... of a long list, formatted only when asked.
class LongList final : public ListSource {
 public:
  explicit LongList(std::size_t rows) : m_rows(rows) {}
  std::size_t rowCount() const override { return m_rows; }
  void drawRow(std::size_t index, ListRow& row) const override {
    row.write(0, "Row " + std::to_string(index));
  }

 private:
  std::size_t m_rows;
};

// End then Home in a list view of 100,000 rows in a 22-row window, each
// followed by the frame it shows: the cost is the rows in view.
void BM_ListViewEndHome(benchmark::State& state) {
  HeadlessScreen screen;
  WindowSpec spec;
  spec.top = 1;
  spec.bottom = 24;
  spec.right = 79;
  spec.border = BorderStyle::Single;
  spec.scrollMarker = true;
  Window* window = screen.open(spec);
  const LongList rows(static_cast<std::size_t>(state.range(0)));
  ListView view(rows);
  view.attach(*window);
  screen.show();
  const std::size_t drawnBefore = view.rowsDrawn();
  for (auto _ : state) {
    view.last();
    screen.show();
    view.first();
    screen.show();
  }
  state.counters["rows_drawn_per_key"] = benchmark::Counter(
      static_cast<double>(view.rowsDrawn() - drawnBefore) / 2, benchmark::Counter::kAvgIterations);
  view.detach();
}
BENCHMARK(BM_ListViewEndHome)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rvx
