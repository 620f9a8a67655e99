// The program's windows: the ten colour sets, one opener per named window with
// its fixed place, border, title and colour set, and the decorative windows
// (name panel, part name, file-name indicator, About box, closing panel,
// low-memory notice, "Initializing data" notice).
//
// Each window is opened and closed through this object, which keeps its
// handle: the code that owns a window (the Register editor owns W_Regs and
// W_Fields, the Code Sequence window W_Cmds) asks for it by name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell/layout.hpp"
#include "app/shell/texts.hpp"
#include "screen/picklist.hpp"
#include "screen/screen.hpp"
#include "screen/window.hpp"

namespace rvx {

class Screen;

// Every pick-list pop-up (a field's in the Register Detail window, a
// variable's in the Initialization window): double frame, scroll marker,
// colour set 6, white on black with the highlighted name black on light grey.
// They lie over the name panel and move with it.
inline constexpr PickListStyle kPopupStyle = [] {
  const ColourSetValues& v = kColourSets[6];
  return PickListStyle{ColourSet{v.border, v.fill, v.text, v.field, v.editing, v.title},
                       BorderStyle::Double, true, true};
}();

// Every pick list's place: its pop-up's top row 15, left column 0, at most 7
// lines (moved up and left where it would leave the screen).
inline PickList PopupPickList(std::string_view title, std::vector<PickItem> items) {
  return PickList(15, 0, 7, std::string(title), std::move(items));
}

// The About box's rows in W_About2: the banner, version, part and device,
// the maker's notice, and under it "Author:" or "Authors:" (when the credits
// name others besides the principal author) with the names.
void DrawAboutBox(Window& about, const AuthorCredits& credits);

class ShellWindows {
 public:
  explicit ShellWindows(Screen& screen);

  // The ten colour sets, the same on every display.
  void SetUpColourSets();
  // The editors' colours beyond the sets, and the split author credits.
  void AssignWindowColours();
  const ColourSet& colourSet(int index) const { return m_colourSets.at(index); }
  const EditorColours& colours() const { return m_editorColours; }
  const MenuColours& menuColours() const { return m_menuColours; }
  // Status line text, and its highlight (labels and questions): yellow on red.
  std::uint8_t statusColour() const { return m_editorColours.statusText; }
  std::uint8_t statusHighlight() const { return m_colourSets[5].field; }
  const AuthorCredits& credits() const { return m_credits; }

  // Opens the window with its fixed layout, on top of the others. A window that
  // cannot be opened stops the program (FatalWindowError). Opening a window that
  // is already open brings it to the top and returns it.
  Window& open(WindowId id);
  // W_Help and W_Cmds: on failure the low-memory notice is shown and null is
  // returned; the caller then does nothing.
  Window* openOptional(WindowId id);
  // The open window, or null.
  Window* get(WindowId id) const { return m_handles[index(id)]; }
  bool isOpen(WindowId id) const { return get(id) != nullptr; }
  void close(WindowId id);
  // Forgets every handle (after the screen closed all windows).
  void forgetAll() { m_handles.fill(nullptr); }

  // The mixed border style becomes a frame of blanks (once, at start-up).
  void blankMixedBorder();

  void ShowNamePanel();
  void ShowPartName();
  // Opens W_FileName (if needed) and shows `text` there, cut to 15 columns.
  void showFileNameIndicator(std::string_view text);
  // Waits for a key with the hot keys suspended, then closes the box.
  void ShowAboutBox();
  // Draws the closing panel and returns at once; it stays on the screen.
  void ShowClosingPanel();
  // The notice that memory ran out; waits for one key (hot keys suspended).
  void ShowMemoryExceeded();

  // Inside W_Fields while the register editor is built.
  void showInitializingNotice(Window& fields);
  void removeInitializingNotice(Window& fields);

  // Where the windows go on the screen as it is now.
  const ScreenLayout& layout() const { return m_layout; }

  // The column at which text of `length` cells is centred in W_About2.
  static int centredColumn(int length) { return (58 - length) / 2; }

 private:
  static std::size_t index(WindowId id) { return static_cast<std::size_t>(id); }
  Window* tryOpen(WindowId id, int bottomRow);
  void openAboutWindows(int extraRows);

  // Moves every open window to its place on a screen of `rows` rows.
  void layOut(int rows);

  Screen& m_screen;
  ScreenLayout m_layout;
  Screen::ResizeHandler m_resized;
  std::array<ColourSet, 10> m_colourSets{};
  EditorColours m_editorColours;
  MenuColours m_menuColours;
  AuthorCredits m_credits;
  std::array<Window*, kWindowCount> m_handles{};
};

}  // namespace rvx
