#include "app/shell/messages.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "screen/screen.hpp"
#include "app/shell/texts.hpp"
#include "app/shell/windows.hpp"

namespace rvx {

Messages::Messages(Screen& screen, ShellWindows& windows) : m_screen(screen), m_windows(windows) {}

Window& Messages::status() {
  return m_windows.open(WindowId::W_Status);
}

void Messages::showVersionLine() {
  Window& line = status();
  m_screen.setMessageLine([this](std::string_view text) {
    clearStatus();
    writeStatus(text, m_windows.statusColour());
  });
  clearStatus();
  line.write(0, 0, "RVX Version " + std::string(kVersionText) + "   " + std::string(kMakerNotice),
             m_windows.statusColour());
}

void Messages::clearStatus() {
  status().clearLine(0, 0, m_windows.statusColour());
  m_column = 0;
}

void Messages::writeStatus(std::string_view text, std::uint8_t attr) {
  status().write(0, m_column, text, attr);
  m_column += static_cast<int>(text.size());
}

void Messages::showStatusLabel(std::string_view label, std::string_view text) {
  clearStatus();
  writeStatus(label, m_windows.statusHighlight());
  writeStatus(text, m_windows.statusColour());
}

void Messages::showStatusAndWait(std::string_view text) {
  // Whatever the line showed (a menu item's description) must not trail the text.
  clearStatus();
  writeStatus(text, m_windows.statusHighlight());
  m_screen.readKeyNoHotKeys();
  clearStatus();
}

char Messages::promptKey(std::string_view allowed, char defaultChoice) {
  Window& line = status();
  const int column = std::min(m_column, line.innerWidth() - 1);
  const auto upper = [](int c) { return static_cast<char>(std::toupper(c & 0xFF)); };
  const char choice = defaultChoice != 0 ? upper(defaultChoice) : 0;
  if (choice != 0) line.put(0, column, static_cast<std::uint8_t>(choice), m_windows.statusColour());
  line.setCursor(0, column);
  char result = 0;
  for (;;) {
    // The hot keys are suspended: a function key at a question does nothing
    // (F5 in the menus would otherwise queue an Enter that answers it).
    // Only plain keys count: an extended key's low byte is a scan code.
    const Key key = m_screen.readKeyNoHotKeys();
    if (isExtended(key)) continue;
    const int low = key & 0xFF;
    if (low == kKeyEsc) break;
    if (low == kKeyEnter && choice != 0) {
      result = choice;
      break;
    }
    const char typed = upper(low);
    if (typed != 0 && allowed.find(typed) != std::string_view::npos) {
      line.put(0, column, static_cast<std::uint8_t>(typed), m_windows.statusColour());
      result = typed;
      break;
    }
  }
  line.hideCursor();
  return result;
}

bool Messages::askYesNo(std::string_view label, std::string_view question) {
  clearStatus();
  writeStatus(label, m_windows.statusHighlight());
  writeStatus(question, m_windows.statusColour());
  const char answer = promptKey("YN", 'N');
  clearStatus();
  return answer == 'Y';
}

void Messages::openMessage(std::string_view text) {
  closeMessage();  // one note at a time
  Window& message = m_windows.open(WindowId::W_Message);
  message.printWords(text, m_windows.colours().messageText);
}

void Messages::closeMessage() {
  m_windows.close(WindowId::W_Message);
}

}  // namespace rvx
