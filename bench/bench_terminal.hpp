// What the benchmarks that measure a terminal backend's output share: its
// options, a terminal that writes into a file, the cells a frame changed, and
// what ncurses writes for the same frames.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "screen/backend/terminal.hpp"
#include "screen/cells.hpp"

namespace rvx::bench {

// An xterm with colours and UTF-8 on the given streams, signals left alone,
// so that the figures do not depend on the environment the benchmark runs in.
inline TerminalOptions MeasuringTerminalOptions(std::FILE* input, std::FILE* output) {
  TerminalOptions options;
  options.input = input;
  options.output = output;
  options.term = "xterm-256color";
  options.handleSignals = false;
  options.colours = true;
  options.utf8 = true;
  return options;
}

// A terminal of 80 x 25 that writes into a temporary file and reads nothing.
// Declare it before the backend that uses it: the streams must outlive it.
class FileTerminal {
 public:
  FileTerminal() {
    // A file has no size of its own: the backend takes it from these.
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    m_output = std::tmpfile();
    m_input = std::fopen("/dev/null", "r");
  }
  ~FileTerminal() {
    std::fclose(m_output);
    std::fclose(m_input);
  }
  FileTerminal(const FileTerminal&) = delete;
  FileTerminal& operator=(const FileTerminal&) = delete;

  std::FILE* output() const { return m_output; }
  TerminalOptions options() const { return MeasuringTerminalOptions(m_input, m_output); }

 private:
  std::FILE* m_output = nullptr;
  std::FILE* m_input = nullptr;
};

// The cells that differ between two frames; every cell of `after` when the
// sizes differ.
inline long ChangedCells(const CellGrid& before, const CellGrid& after) {
  if (before.rows() != after.rows() || before.cols() != after.cols())
    return static_cast<long>(after.rows()) * after.cols();
  long changed = 0;
  for (int r = 0; r < after.rows(); ++r) {
    for (int c = 0; c < after.cols(); ++c) changed += !(before.at(r, c) == after.at(r, c));
  }
  return changed;
}

// The bytes ncurses writes to change the first frame of each pair into the
// second, summed (bench/ncurses_frames.cpp); -1 when it could not run.
inline long NcursesBytes(const std::vector<std::pair<CellGrid, CellGrid>>& pairs) {
  char name[] = "/tmp/rvx-frames-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return -1;
  close(fd);
  {
    std::ofstream out(name, std::ios::binary);
    out << kScreenRows << ' ' << kScreenCols << ' ' << pairs.size() << '\n';
    for (const auto& [before, after] : pairs) {
      for (const CellGrid* frame : {&before, &after}) {
        for (int r = 0; r < kScreenRows; ++r) {
          for (int c = 0; c < kScreenCols; ++c) {
            out.put(static_cast<char>(frame->at(r, c).ch));
            out.put(static_cast<char>(frame->at(r, c).attr));
          }
        }
      }
    }
  }
  const std::string command = std::string("'") + RVX_NCURSES_FRAMES + "' " + name;
  std::FILE* result = popen(command.c_str(), "r");
  long bytes = -1;
  if (result != nullptr) {
    if (std::fscanf(result, "%ld", &bytes) != 1) bytes = -1;
    pclose(result);
  }
  std::remove(name);
  return bytes;
}

}  // namespace rvx::bench
