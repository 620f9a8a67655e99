// The screen layout: every window's name, title, place, border, content size
// and colour set, the ten colour sets and the editors' extra colours. Plain
// data, so tests and the window openers read the same table. The table is
// the layout of an 80 x 25 screen; ScreenLayout fits it to another height.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/window.hpp"

namespace rvx {

enum class WindowId {
  W_Regs,
  W_Fields,
  W_FctVars,
  W_Search,
  W_Blue,
  W_PartName,
  W_FileName,
  W_Status,
  W_Message,
  W_Help,
  W_Cmds,
  W_Files,
  W_About1,
  W_About2,
};
inline constexpr int kWindowCount = 14;

struct WindowLayout {
  WindowId id;
  std::string_view name;         // used in error texts
  std::string_view title;        // empty: none
  int top, left, bottom, right;  // outer edge, inclusive
  BorderStyle border;
  bool scrollMarker;
  int contentRows;     // 0: the inner height
  int contentColumns;  // 0: the inner width
  int colourSet;
};

// Rows of W_Regs, W_Fields, W_FctVars content.
inline constexpr int kRegsContentRows = 31;
inline constexpr int kFieldsContentRows = 338;
inline constexpr int kFieldsContentColumns = 61;
inline constexpr int kFctVarsContentRows = 21;

inline constexpr std::array<WindowLayout, kWindowCount> kWindowLayouts{{
    {WindowId::W_Regs, "W_Regs", "[ Registers ]", 1, 0, 14, 15, BorderStyle::Single, true,
     kRegsContentRows, 0, 2},
    {WindowId::W_Fields, "W_Fields", "[ Register Detail ]", 1, 16, 14, 79, BorderStyle::Single, true,
     kFieldsContentRows, 0, 2},
    {WindowId::W_FctVars, "W_FctVars", "[ Initialization ]", 15, 16, 23, 52, BorderStyle::Single,
     true, kFctVarsContentRows, 0, 2},
    {WindowId::W_Search, "W_Search", "[ QuickSearch <F4> ]", 15, 53, 23, 79, BorderStyle::Single,
     false, 0, 0, 2},
    {WindowId::W_Blue, "W_Blue", "", 15, 0, 23, 15, BorderStyle::None, false, 0, 0, 4},
    {WindowId::W_PartName, "W_PartName", "", 0, 48, 0, 64, BorderStyle::None, false, 0, 0, 5},
    {WindowId::W_FileName, "W_FileName", "", 0, 65, 0, 79, BorderStyle::None, false, 0, 0, 5},
    {WindowId::W_Status, "W_Status", "", 24, 0, 24, 79, BorderStyle::None, false, 0, 0, 5},
    {WindowId::W_Message, "W_Message", "", 15, 53, 23, 79, BorderStyle::Double, false, 0, 0, 6},
    {WindowId::W_Help, "W_Help", "", 1, 0, 24, 79, BorderStyle::Single, false, 0, 0, 2},
    // W_Cmds holds only what is in view: its list view draws the rows on
    // screen and places the scroll marker over the whole listing.
    {WindowId::W_Cmds, "W_Cmds", "", 1, 0, 24, 79, BorderStyle::Single, true, 0, 0, 2},
    {WindowId::W_Files, "W_Files", "", 4, 20, 9, 60, BorderStyle::Single, false, 5, 44, 1},
    // The About windows' bottom rows are those of the About box; the closing
    // panel is one row taller.
    {WindowId::W_About1, "W_About1", "", 1, 9, 20, 71, BorderStyle::Mixed, false, 0, 0, 8},
    {WindowId::W_About2, "W_About2", "", 3, 11, 18, 69, BorderStyle::Mixed, false, 0, 0, 9},
}};

constexpr const WindowLayout& LayoutOf(WindowId id) {
  return kWindowLayouts[static_cast<int>(id)];
}

// The rows the table is laid out for.
inline constexpr int kLayoutRows = 25;

// The windows' places on a screen of `rows` rows (24 or more). The rows a
// screen has beyond the table's 25 (or the one it lacks) go to the Registers
// and Register Detail windows; everything below them moves down (or up) with
// their bottom edge, so those windows keep their shapes. The full-screen
// windows end on the screen's last row, except the help pages, which keep
// their 22 rows and, on 24 rows, cover the menu bar instead. The rest stay
// where the table puts them.
class ScreenLayout {
 public:
  explicit constexpr ScreenLayout(int rows = kLayoutRows) : m_rows(rows) {}
  constexpr int rows() const { return m_rows; }

  constexpr WindowLayout of(WindowId id) const {
    WindowLayout layout = LayoutOf(id);
    const int extra = m_rows - kLayoutRows;
    switch (id) {
      case WindowId::W_Regs:
      case WindowId::W_Fields:
        layout.bottom += extra;
        break;
      case WindowId::W_FctVars:
      case WindowId::W_Search:
      case WindowId::W_Blue:
      case WindowId::W_Message:
      case WindowId::W_Status:
        layout.top += extra;
        layout.bottom += extra;
        break;
      case WindowId::W_Cmds:
        layout.bottom = m_rows - 1;
        break;
      case WindowId::W_Help:
        if (extra < 0) {
          layout.top += extra;
          layout.bottom += extra;
        }
        break;
      default:
        break;
    }
    return layout;
  }

 private:
  int m_rows;
};

// Six attributes of a colour set, in this order.
struct ColourSetValues {
  std::uint8_t border, fill, text, field, editing, title;
};

inline constexpr std::array<ColourSetValues, 10> kColourSets{{
    {0x06, 0x0E, 0x0E, 0x06, 0x0C, 0x0F},
    {0x70, 0x70, 0x70, 0x70, 0x70, 0x70},
    {0x1B, 0x1B, 0x1F, 0x1F, 0x70, 0x1F},
    {0x2F, 0x2F, 0x2F, 0x2F, 0x2F, 0x2F},
    {0x1B, 0x1B, 0x4F, 0x30, 0x0F, 0x1F},
    {0x4F, 0x4F, 0x4F, 0x4E, 0x0E, 0x4F},
    {0x09, 0x0F, 0x0F, 0x0F, 0x70, 0x0F},
    {0x09, 0x0F, 0x0F, 0x0F, 0x70, 0x0F},
    {0x7F, 0x3F, 0x4F, 0x4E, 0x0E, 0x4F},
    {0x1F, 0x0F, 0x0F, 0x4E, 0x0E, 0x4F},
}};

// The editors' row colours.
inline constexpr std::uint8_t kNormalColour = 0x1F;         // registers, fields, variables
inline constexpr std::uint8_t kCurrentRowColour = 0x70;     // the row under the cursor
inline constexpr std::uint8_t kOwnerColour = 0x1E;          // register of the current field
inline constexpr std::uint8_t kNotAccessibleColour = 0x13;  // cyan on blue
inline constexpr std::uint8_t kHeaderColour =
    0x1E;  // register header rows of the Register Detail window

// The other colours beyond the colour sets.
struct EditorColours {
  std::uint8_t statusText = 0x4F;
  std::uint8_t messageText = 0x0F;
  std::uint8_t initializingNotice = 0x9B;  // blinking light cyan on blue
};

// The menu styles "STDHORIZ" and "STDVERT" share these colours.
struct MenuColours {
  std::uint8_t item = 0x70;
  std::uint8_t highlighted = 0x0F;
  std::uint8_t frame = 0x70;  // frame and separators
};

}  // namespace rvx
