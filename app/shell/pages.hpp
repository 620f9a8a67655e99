// Fixed screens drawn from data: a list of texts at rows and columns and
// single-line frames, drawn in the order listed in the help window's text
// colour. The help screens and the Register Summary are pages.
#pragma once

#include <span>
#include <string_view>

namespace rvx {

struct App;
class Window;

struct PageItem {
  enum class Kind { Text, Frame };
  Kind kind;
  int row;  // text: its row and column; frame: the top-left corner
  int col;
  int bottom;  // frame: the bottom-right corner
  int right;
  std::string_view text;
};

constexpr PageItem PageText(int row, int col, std::string_view text) {
  return {PageItem::Kind::Text, row, col, 0, 0, text};
}
constexpr PageItem PageFrame(int top, int left, int bottom, int right) {
  return {PageItem::Kind::Frame, top, left, bottom, right, {}};
}

using Page = std::span<const PageItem>;

// Draws the page's items into the window, in order, in its text colour.
void DrawPage(Window& window, Page page);

// Opens the help window, draws the page, waits for one key with the hot keys
// suspended (so F1, F3 and the like only close it) and closes the window,
// which gives back what it covered. When the window cannot be opened the
// low-memory notice has been shown instead and nothing else happens.
void ShowPage(App& app, Page page);

}  // namespace rvx
