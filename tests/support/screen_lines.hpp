// Lines of text as a window shows them, for comparing with what was drawn or
// printed.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rvx::testing {

// A line built from texts at their columns, blanks between them.
inline std::string At(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string line;
  for (const auto& [column, text] : texts) {
    line.resize(static_cast<std::size_t>(column), ' ');
    line += text;
  }
  return line;
}

// `line` without its trailing blanks.
inline std::string Trimmed(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The lines of printed text, without their "\n".
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace rvx::testing
