// The reference the terminal benchmarks compare with: ncursesw drawing the
// same frames. Reads pairs of frames (each cell a PC character and
// attribute) and prints the bytes ncurses writes to change the first frame
// of each pair into the second, summed over the pairs, as xterm-256color in
// UTF-8 with ncurses' line insertion and scrolling allowed (idlok).
//
//   rvx_ncurses_frames FILE
//
// FILE: "ROWS COLS PAIRS\n", then for each pair the two frames, row by row,
// two bytes per cell (character, attribute).
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "screen/cells.hpp"
#include "screen/charset.hpp"

namespace {

constexpr std::array<short, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// One colour pair per attribute without its blink bit, made when first used.
short pairOf(std::uint8_t attr, std::array<bool, 128>& made) {
  const int index = attr & 0x7F;
  const auto pair = static_cast<short>(index + 1);
  if (!made[static_cast<std::size_t>(index)]) {
    const int fg = rvx::foregroundOf(attr);
    init_pair(pair, static_cast<short>(kPcToAnsi[fg & 7] + (fg & rvx::kBright)),
              kPcToAnsi[static_cast<std::size_t>(rvx::backgroundOf(attr))]);
    made[static_cast<std::size_t>(index)] = true;
  }
  return pair;
}

void drawFrame(const std::vector<std::uint8_t>& cells, int rows, int cols,
               std::array<bool, 128>& made) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const std::size_t at = (static_cast<std::size_t>(r) * cols + c) * 2;
      const std::uint8_t attr = cells[at + 1];
      const wchar_t text[2] = {static_cast<wchar_t>(rvx::pcToUnicode(cells[at])), 0};
      cchar_t cell{};
      setcchar(&cell, text, rvx::blinks(attr) ? A_BLINK : A_NORMAL, pairOf(attr, made), nullptr);
      mvadd_wch(r, c, &cell);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rvx_ncurses_frames FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  int rows = 0;
  int cols = 0;
  int pairs = 0;
  if (!(in >> rows >> cols >> pairs) || in.get() != '\n') return 2;
  std::setlocale(LC_ALL, "C.UTF-8");
  setenv("LINES", std::to_string(rows).c_str(), 1);
  setenv("COLUMNS", std::to_string(cols).c_str(), 1);
  std::FILE* out = std::tmpfile();
  std::FILE* keys = std::fopen("/dev/null", "r");
  SCREEN* screen = newterm("xterm-256color", out, keys);
  if (screen == nullptr) return 2;
  start_color();
  idlok(stdscr, TRUE);
  curs_set(0);
  std::array<bool, 128> made{};
  const std::size_t frameBytes = static_cast<std::size_t>(rows) * cols * 2;
  std::vector<std::uint8_t> frame(frameBytes);
  long counted = 0;
  for (int p = 0; p < pairs; ++p) {
    for (int f = 0; f < 2; ++f) {
      if (!in.read(reinterpret_cast<char*>(frame.data()), static_cast<long>(frameBytes))) return 2;
      drawFrame(frame, rows, cols, made);
      std::fflush(out);
      const long before = std::ftell(out);
      refresh();
      std::fflush(out);
      if (f == 1) counted += std::ftell(out) - before;
    }
  }
  endwin();
  delscreen(screen);
  std::printf("%ld\n", counted);
  return 0;
}
