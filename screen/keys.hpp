// Key codes as the program sees them: a printable key is its character code;
// Enter 13, Esc 27, Tab 9, Backspace 8, Ctrl-N 14, Ctrl-Enter 10; an extended
// key is 256 plus its PC keyboard scan code (F1 = 256 + 59 = 315).
//
// Every key has a readable name ("F5", "Ctrl-Enter", "PgDn", "a") and a list
// of keys can be written as text, so that a scripted run reads like typing:
//   parseKeys("F5 Down Down Enter Ctrl-Enter")
//   parseKeys("\"HDLC\" Enter")      quoted text types its characters
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rvx {

using Key = int;

inline constexpr Key kKeyNone = 0;
inline constexpr Key kKeyBackspace = 8;
inline constexpr Key kKeyCtrlK = 11;
inline constexpr Key kKeyTab = 9;
inline constexpr Key kKeyCtrlEnter = 10;
inline constexpr Key kKeyEnter = 13;
inline constexpr Key kKeyCtrlN = 14;
inline constexpr Key kKeyCtrlU = 21;
inline constexpr Key kKeyEsc = 27;
inline constexpr Key kKeySpace = 32;

inline constexpr Key kExtendedBase = 256;
constexpr Key extendedKey(int scanCode) {
  return kExtendedBase + scanCode;
}
constexpr bool isExtended(Key key) {
  return key >= kExtendedBase;
}
constexpr bool isPrintable(Key key) {
  return key >= 32 && key < 256 && key != 127;
}

inline constexpr Key kKeyShiftTab = extendedKey(15);
inline constexpr Key kKeyF1 = extendedKey(59);
inline constexpr Key kKeyF2 = extendedKey(60);
inline constexpr Key kKeyF3 = extendedKey(61);
inline constexpr Key kKeyF4 = extendedKey(62);
inline constexpr Key kKeyF5 = extendedKey(63);
inline constexpr Key kKeyF6 = extendedKey(64);
inline constexpr Key kKeyF7 = extendedKey(65);
inline constexpr Key kKeyF8 = extendedKey(66);
inline constexpr Key kKeyF9 = extendedKey(67);
inline constexpr Key kKeyF10 = extendedKey(68);
inline constexpr Key kKeyHome = extendedKey(71);
inline constexpr Key kKeyUp = extendedKey(72);
inline constexpr Key kKeyPgUp = extendedKey(73);
inline constexpr Key kKeyLeft = extendedKey(75);
inline constexpr Key kKeyRight = extendedKey(77);
inline constexpr Key kKeyEnd = extendedKey(79);
inline constexpr Key kKeyDown = extendedKey(80);
inline constexpr Key kKeyPgDn = extendedKey(81);
inline constexpr Key kKeyIns = extendedKey(82);
inline constexpr Key kKeyDel = extendedKey(83);
inline constexpr Key kKeyCtrlLeft = extendedKey(115);
inline constexpr Key kKeyCtrlRight = extendedKey(116);
inline constexpr Key kKeyCtrlEnd = extendedKey(117);
inline constexpr Key kKeyCtrlPgDn = extendedKey(118);
inline constexpr Key kKeyCtrlHome = extendedKey(119);
inline constexpr Key kKeyCtrlPgUp = extendedKey(132);
inline constexpr Key kKeyF11 = extendedKey(133);
inline constexpr Key kKeyF12 = extendedKey(134);

// What a backend reports instead of a key when the display changed its size;
// the screen takes it and lays itself out again, and no program reads it.
inline constexpr Key kKeyResize = extendedKey(511);

// The screen layer's "done" and "abort" keys.
inline constexpr Key kKeyDone = kKeyCtrlEnter;
inline constexpr Key kKeyAbort = kKeyEsc;

// F1 ... F10, F11, F12 by number (1-12); kKeyNone for anything else.
Key functionKey(int number);

// "F5", "Ctrl-Enter", "Up", "a", "Space", "Ctrl-A"; unnamed codes as "Key-300".
std::string keyName(Key key);
// The inverse of keyName, also accepting a single character for itself and a
// few common spellings ("Return", "Escape", "PageDown", "Ctrl-J"). Names are
// matched without regard to case, except a single character.
std::optional<Key> keyFromName(std::string_view name);

// Blank-separated key names; "quoted text" types each of its characters
// (a doubled quote inside stands for one quote). Throws std::invalid_argument
// naming the word it cannot read, so a mistyped test fails loudly.
std::vector<Key> parseKeys(std::string_view text);
// Short spelling for tests: keys("F5 Down Enter").
inline std::vector<Key> keys(std::string_view text) {
  return parseKeys(text);
}
// The keys of a plain text, one per character.
std::vector<Key> typed(std::string_view text);

// The upper-case form of a printable letter key; other keys unchanged.
Key toUpperKey(Key key);

}  // namespace rvx
