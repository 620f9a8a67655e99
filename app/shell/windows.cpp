/*
 * Turns a window's name into an open window and keeps track of it until it is closed. Openings go
 * through tryOpen, which builds the specification from the current layout and colour sets and
 * records the handle; its callers differ in what they do when it gives null. The same handle table
 * lets a change of screen size move the open windows, and lets close work by name. The drawing
 * methods open their window first, then write at fixed rows and columns inside it.
 */
#include "app/shell/windows.hpp"

#include <new>
#include <string>

#include "app/shell/fatal.hpp"
#include "screen/screen.hpp"

namespace rvx {
namespace {

constexpr std::string_view kMemoryLines[] = {
    "  Available memory exceeded",
    "   Save your configuration",
    "Exit and Set some memory free",
    "  Reload your configuration",
};

// The About box and the closing panel centre their texts in W_About2;
// returns the column the text starts at.
int writeCentred(Window& window, int row, std::string_view text, std::uint8_t attr) {
  // The division rounds down, so an odd spare cell goes to the right: the 13-cell banner starts at
  // (58 - 13) / 2 = 22.
  const int col = ShellWindows::centredColumn(static_cast<int>(text.size()));
  window.write(row, col, text, attr);
  return col;
}

}  // namespace

ShellWindows::ShellWindows(Screen& screen)
    : m_screen(screen),
      m_layout(screen.rows()),
      m_resized(screen, [this](int rows) { layOut(rows); }) {
  SetUpColourSets();
  AssignWindowColours();
}

void ShellWindows::SetUpColourSets() {
  for (std::size_t i = 0; i < kColourSets.size(); ++i) {
    const ColourSetValues& v = kColourSets[i];
    m_colourSets[i] = ColourSet{v.border, v.fill, v.text, v.field, v.editing, v.title};
  }
}

void ShellWindows::AssignWindowColours() {
  m_editorColours = EditorColours{};
  m_menuColours = MenuColours{};
  m_credits = SplitAuthorCredits(kAuthorCreditText, kPrincipalAuthor);
}

Window* ShellWindows::tryOpen(WindowId id, int bottomRow) {
  // A window that is already open is only raised; bottomRow has no effect on it.
  if (Window* open = get(id)) {
    open->makeCurrent();
    return open;
  }
  const WindowLayout layout = m_layout.of(id);
  WindowSpec spec;
  spec.name = std::string(layout.name);
  spec.top = layout.top;
  spec.left = layout.left;
  // A negative bottomRow means the layout's own bottom row; only the About windows pass another.
  spec.bottom = bottomRow >= 0 ? bottomRow : layout.bottom;
  spec.right = layout.right;
  spec.border = layout.border;
  spec.title = std::string(layout.title);
  spec.scrollMarker = layout.scrollMarker;
  spec.contentRows = layout.contentRows;
  spec.contentCols = layout.contentColumns;
  spec.colours = m_colourSets.at(static_cast<std::size_t>(layout.colourSet));
  Window* window = nullptr;
  // Only a lack of memory becomes null here. Any other exception passes through to the caller, and
  // the handle is then left as it was.
  try {
    window = m_screen.open(spec);
  } catch (const std::bad_alloc&) {
    window = nullptr;
  }
  m_handles[index(id)] = window;
  return window;
}

Window& ShellWindows::open(WindowId id) {
  Window* window = tryOpen(id, -1);
  // FatalWindowError must not return, since the next line dereferences the pointer.
  if (window == nullptr) FatalWindowError(std::string(LayoutOf(id).name));
  return *window;
}

Window* ShellWindows::openOptional(WindowId id) {
  Window* window = tryOpen(id, -1);
  if (window == nullptr) ShowMemoryExceeded();
  return window;
}

void ShellWindows::layOut(int rows) {
  // The old layout is kept because the extra rows of a window are measured against it: the closing
  // panel's bottom is one below its old entry, so it ends one below the new entry too.
  const ScreenLayout old = m_layout;
  m_layout = ScreenLayout(rows);
  for (std::size_t i = 0; i < m_handles.size(); ++i) {
    Window* window = m_handles[i];
    if (window == nullptr || !m_screen.isOpen(window)) continue;
    const auto id = static_cast<WindowId>(i);
    const WindowLayout was = old.of(id);
    const WindowLayout now = m_layout.of(id);
    // A window opened taller than its table entry (the closing panel) keeps
    // that many rows more.
    const int bottom = now.bottom + (window->bottom() - was.bottom);
    window->reshape(now.top, now.left, bottom, now.right);
  }
}

void ShellWindows::close(WindowId id) {
  // A reference to the table's slot, so that setting it to null below clears the stored handle.
  // The screen is asked first because it may already have closed the window itself.
  Window*& handle = m_handles[index(id)];
  if (handle == nullptr) return;
  if (m_screen.isOpen(handle)) m_screen.close(*handle);
  handle = nullptr;
}

void ShellWindows::blankMixedBorder() {
  m_screen.setBorderTable(BorderStyle::Mixed, kBlankBorder);
}

void ShellWindows::ShowNamePanel() {
  Window& blue = open(WindowId::W_Blue);
  // A red block in the blue panel: the long name, one word per line.
  constexpr std::string_view kLines[] = {"", "BITVELLUM", "", "", ""};
  int row = 2;
  for (std::string_view line : kLines) {
    std::string padded(line);
    // Padding each line to 12 cells, the empty ones included, gives the block straight edges over
    // rows 2 to 6.
    padded.resize(12, ' ');
    blue.write(row++, 2, padded);
  }
}

void ShellWindows::ShowPartName() {
  open(WindowId::W_PartName).write(0, 2, "-- " + std::string(kPartName) + " --");
}

void ShellWindows::showFileNameIndicator(std::string_view text) {
  Window& window = open(WindowId::W_FileName);
  // Without clearing, a shorter name would leave the tail of the previous one behind it.
  window.clearLine(0);
  window.write(0, 0, text.substr(0, static_cast<std::size_t>(window.innerWidth())));
}

void ShellWindows::openAboutWindows(int extraRows) {
  const WindowLayout one = m_layout.of(WindowId::W_About1);
  const WindowLayout two = m_layout.of(WindowId::W_About2);
  // W_About1 is opened first so that W_About2, which takes the text, lies on top of it.
  if (tryOpen(WindowId::W_About1, one.bottom + extraRows) == nullptr)
    FatalWindowError(std::string(one.name));
  if (tryOpen(WindowId::W_About2, two.bottom + extraRows) == nullptr)
    FatalWindowError(std::string(two.name));
}

void DrawAboutBox(Window& about, const AuthorCredits& credits) {
  const std::uint8_t text = about.colours().text;
  constexpr std::uint8_t kBanner = 0x1F;
  const std::string blank(13, ' ');
  writeCentred(about, 0, blank, kBanner);
  writeCentred(about, 1, "    R V X    ", kBanner);
  writeCentred(about, 2, blank, kBanner);
  writeCentred(about, 4, "Bitvellum  Version " + std::string(kVersionText), text);
  writeCentred(about, 5, "for Telvo's " + std::string(kPartName), text);
  writeCentred(about, 7, "\"" + std::string(kDeviceName) + "\"", text);
  // The credits line up under the notice's first column.
  const int c = writeCentred(about, 9, kMakerNotice, text);
  // The names start 9 columns in, which leaves one blank after the 8 letters of "Authors:". Empty
  // credit slots below use up no row, so the names stay on consecutive rows.
  about.write(10, c, credits.otherCount != 0 ? "Authors:" : "Author:");
  about.write(10, c + 9, kPrincipalAuthor);
  int row = 11;
  for (const std::string& name : credits.names) {
    if (!name.empty()) about.write(row++, c + 9, name);
  }
}

void ShellWindows::ShowAboutBox() {
  openAboutWindows(0);
  DrawAboutBox(*get(WindowId::W_About2), m_credits);
  m_screen.readKeyNoHotKeys();
  close(WindowId::W_About2);
  close(WindowId::W_About1);
}

void ShellWindows::ShowClosingPanel() {
  openAboutWindows(1);
  Window& panel = *get(WindowId::W_About2);
  constexpr std::uint8_t kText = 0x0F;
  writeCentred(panel, 2, "TELVO will appreciate your comments", kText);
  writeCentred(panel, 3, "on this Version " + std::string(kVersionText) + " of the", kText);
  writeCentred(panel, 6, "BITVELLUM", 0x0C);
  int row = 9;
  // The four contact lines fill rows 9 to 12, just above the mark on row 13; a fifth would be
  // overwritten by it.
  for (std::string_view line : kMakerContact) writeCentred(panel, row++, line, kText);
  writeCentred(panel, 13, "--oOo--", kText);
  m_screen.show();
}

void ShellWindows::ShowMemoryExceeded() {
  // This calls tryOpen and not openOptional, which would come back here on failure and recurse
  // without end.
  Window* notice = tryOpen(WindowId::W_Files, -1);
  if (notice == nullptr) FatalWindowError(std::string(LayoutOf(WindowId::W_Files).name));
  int row = 0;
  for (std::string_view line : kMemoryLines) notice->write(row++, 2, line);
  m_screen.readKeyNoHotKeys();
  close(WindowId::W_Files);
}

void ShellWindows::showInitializingNotice(Window& fields) {
  // The frame leaves columns 21 to 39 inside; the 17-cell text at column 22 ends at 38, with one
  // blank on either side.
  fields.box(4, 20, 6, 40);
  fields.write(5, 22, "Initializing data", m_editorColours.initializingNotice);
}

void ShellWindows::removeInitializingNotice(Window& fields) {
  // The rectangle must be the same as the notice's frame, or parts of the frame would remain in
  // the window.
  fields.clearRect(4, 20, 6, 40);
}

}  // namespace rvx
