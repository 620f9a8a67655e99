// Golden screens: what a window shows, kept as a text file beside the tests so
// that a reader sees the screen. The file holds the rows of text (trailing
// blanks left out), then a colour map with one letter per cell and a legend
// naming each letter's attribute:
//
//   ┌────────────────────────────┐
//   │ ...
//   colours: a=1B b=1F
//   abbbbbbbbbbbbbbbbbbbbbbbbbbbbba
//   ...
//
// Comparing reports every row whose text or colours differ. With the
// environment variable RVX_UPDATE_GOLDEN set, the file is written from the
// screen instead (then read it and check it by eye before committing).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "screen/backend/headless.hpp"

namespace rvx::testing {

struct GoldenScreen {
  std::vector<std::string> rows;     // text, trailing blanks trimmed
  std::vector<std::string> colours;  // one letter per cell
  std::map<char, std::uint8_t> legend;
};

// The cells of a screen rectangle, rows and columns inclusive.
struct ScreenArea {
  int top = 0;
  int bottom = kScreenRows - 1;
  int left = 0;
  int right = kScreenCols - 1;
};

// Text of a row's span, trailing blanks removed.
inline std::string SpanText(const HeadlessBackend& shown, int row, int left, int right) {
  std::string text = shown.text(row, left, right - left + 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

inline GoldenScreen CaptureScreen(const HeadlessBackend& shown, const ScreenArea& area) {
  GoldenScreen golden;
  std::map<std::uint8_t, char> letters;
  for (int row = area.top; row <= area.bottom; ++row) {
    golden.rows.push_back(SpanText(shown, row, area.left, area.right));
    std::string map;
    for (int col = area.left; col <= area.right; ++col) {
      const std::uint8_t attr = shown.attr(row, col);
      auto it = letters.find(attr);
      if (it == letters.end()) {
        const char letter = static_cast<char>('a' + letters.size());
        it = letters.emplace(attr, letter).first;
        golden.legend[letter] = attr;
      }
      map += it->second;
    }
    golden.colours.push_back(map);
  }
  return golden;
}

inline std::string FormatGolden(const GoldenScreen& golden) {
  std::ostringstream out;
  for (const std::string& row : golden.rows) out << row << '\n';
  out << "colours:";
  for (const auto& [letter, attr] : golden.legend) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", attr);
    out << ' ' << letter << '=' << hex;
  }
  out << '\n';
  for (const std::string& map : golden.colours) out << map << '\n';
  return out.str();
}

inline GoldenScreen ParseGolden(std::istream& in, std::size_t rowCount) {
  GoldenScreen golden;
  std::string line;
  for (std::size_t i = 0; i < rowCount && std::getline(in, line); ++i) golden.rows.push_back(line);
  if (std::getline(in, line) && line.rfind("colours:", 0) == 0) {
    std::istringstream legend(line.substr(8));
    std::string entry;
    while (legend >> entry) {
      if (entry.size() == 4 && entry[1] == '=')
        golden.legend[entry[0]] =
            static_cast<std::uint8_t>(std::stoi(entry.substr(2), nullptr, 16));
    }
  }
  while (golden.colours.size() < rowCount && std::getline(in, line)) golden.colours.push_back(line);
  return golden;
}

// Compares an area of the shown screen with the golden file `path`; the test
// names its files beside itself:
//   std::filesystem::path(__FILE__).parent_path() / "golden" / "name.screen"
inline void ExpectGoldenScreen(const HeadlessBackend& shown, const std::filesystem::path& path,
                               const ScreenArea& area) {
  const GoldenScreen actual = CaptureScreen(shown, area);
  const std::string name = path.filename().string();
  if (std::getenv("RVX_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << FormatGolden(actual);
    return;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "no golden screen " << path;
  const GoldenScreen expected = ParseGolden(in, actual.rows.size());
  ASSERT_EQ(expected.rows.size(), actual.rows.size()) << path;
  ASSERT_EQ(expected.colours.size(), actual.colours.size()) << path << ": colour map";
  for (std::size_t i = 0; i < actual.rows.size(); ++i) {
    const int row = area.top + static_cast<int>(i);
    EXPECT_EQ(actual.rows[i], expected.rows[i]) << name << ": text of screen row " << row;
    const std::string& map = expected.colours[i];
    for (int col = area.left; col <= area.right; ++col) {
      const auto at = static_cast<std::size_t>(col - area.left);
      const auto it = at < map.size() ? expected.legend.find(map[at]) : expected.legend.end();
      ASSERT_NE(it, expected.legend.end()) << name << ": colour map, row " << row << " col " << col;
      if (shown.attr(row, col) != it->second) {
        ADD_FAILURE() << name << ": colour of screen row " << row << ", column " << col << ": "
                      << std::hex << int{shown.attr(row, col)} << " instead of " << int{it->second};
        break;  // one report per row
      }
    }
  }
}

}  // namespace rvx::testing
