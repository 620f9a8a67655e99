// The status line (W_Status, the bottom row) and the message window
// (W_Message, over the QuickSearch window): progress labels, one-line errors
// that wait for a key, Y/N questions, the version line and the explanatory
// notes of the Function editor and of Apply commands.
#pragma once

#include <string_view>

#include "screen/keys.hpp"

namespace rvx {

class Screen;
class ShellWindows;
class Window;

class Messages {
 public:
  Messages(Screen& screen, ShellWindows& windows);

  // Opens W_Status, makes it the screen's message line (field explanations and
  // menu descriptions appear there) and writes the version line.
  void showVersionLine();
  // Clears the status line in the status colour; writing starts at column 0.
  void clearStatus();
  // The label in the highlight colour, the text right after it; stays until the
  // next status operation.
  void showStatusLabel(std::string_view label, std::string_view text);
  // The text in the highlight colour until any key is pressed (the key
  // triggers nothing); then clearStatus.
  void showStatusAndWait(std::string_view text);
  // Waits for one of `allowed` (compared in upper case) and returns it in upper
  // case; Esc gives 0, Enter gives the default (when not 0). Every other key,
  // extended keys included, is ignored, and no hot key runs. The default
  // shows under the cursor.
  char promptKey(std::string_view allowed, char defaultChoice);
  // The label, the question, then Y or N: true only for Y or y.
  bool askYesNo(std::string_view label, std::string_view question);

  // Opens W_Message with the note, its lines broken between words (between
  // cells where the words would not fit the window); "\r" starts a new line.
  void openMessage(std::string_view text);
  void closeMessage();

 private:
  Window& status();
  // Writes at the status line's writing position and moves it on.
  void writeStatus(std::string_view text, std::uint8_t attr);

  Screen& m_screen;
  ShellWindows& m_windows;
  int m_column = 0;  // where the next status text goes
};

}  // namespace rvx
