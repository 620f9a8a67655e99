/*
 * Turns key codes into readable names and back, and reads a line of key names and quoted text into
 * a list of codes. One table serves both directions: code to name takes the first entry with that
 * code, name to code accepts whichever spelling matches. Codes outside the table fall back to
 * computed forms such as Ctrl-A or Key-300. The reader of whole lines uses the single-name lookup
 * for its unquoted words.
 */
#include "screen/keys.hpp"

#include <array>
#include <cctype>
#include <stdexcept>

namespace rvx {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

// The first entry for a key is its canonical name.
constexpr std::array kNamedKeys = {
    NamedKey{"Backspace", kKeyBackspace},
    NamedKey{"Tab", kKeyTab},
    NamedKey{"Ctrl-Enter", kKeyCtrlEnter},
    NamedKey{"Enter", kKeyEnter},
    NamedKey{"Ctrl-N", kKeyCtrlN},
    NamedKey{"Esc", kKeyEsc},
    NamedKey{"Space", kKeySpace},
    NamedKey{"Shift-Tab", kKeyShiftTab},
    NamedKey{"F1", kKeyF1},
    NamedKey{"F2", kKeyF2},
    NamedKey{"F3", kKeyF3},
    NamedKey{"F4", kKeyF4},
    NamedKey{"F5", kKeyF5},
    NamedKey{"F6", kKeyF6},
    NamedKey{"F7", kKeyF7},
    NamedKey{"F8", kKeyF8},
    NamedKey{"F9", kKeyF9},
    NamedKey{"F10", kKeyF10},
    NamedKey{"F11", kKeyF11},
    NamedKey{"F12", kKeyF12},
    NamedKey{"Home", kKeyHome},
    NamedKey{"Up", kKeyUp},
    NamedKey{"PgUp", kKeyPgUp},
    NamedKey{"Left", kKeyLeft},
    NamedKey{"Right", kKeyRight},
    NamedKey{"End", kKeyEnd},
    NamedKey{"Down", kKeyDown},
    NamedKey{"PgDn", kKeyPgDn},
    NamedKey{"Ins", kKeyIns},
    NamedKey{"Del", kKeyDel},
    NamedKey{"Ctrl-Left", kKeyCtrlLeft},
    NamedKey{"Ctrl-Right", kKeyCtrlRight},
    NamedKey{"Ctrl-End", kKeyCtrlEnd},
    NamedKey{"Ctrl-PgDn", kKeyCtrlPgDn},
    NamedKey{"Ctrl-Home", kKeyCtrlHome},
    NamedKey{"Ctrl-PgUp", kKeyCtrlPgUp},
    // Other spellings, accepted when reading.
    NamedKey{"Return", kKeyEnter},
    NamedKey{"Escape", kKeyEsc},
    NamedKey{"BS", kKeyBackspace},
    NamedKey{"Done", kKeyDone},
    NamedKey{"Abort", kKeyAbort},
    NamedKey{"PageUp", kKeyPgUp},
    NamedKey{"PageDown", kKeyPgDn},
    NamedKey{"Insert", kKeyIns},
    NamedKey{"Delete", kKeyDel},
    NamedKey{"Ctrl-J", kKeyCtrlEnter},
    NamedKey{"Ctrl-M", kKeyEnter},
    NamedKey{"Ctrl-I", kKeyTab},
    NamedKey{"Ctrl-H", kKeyBackspace},
    NamedKey{"Ctrl-[", kKeyEsc},
};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, so a char above 127 has to go
    // through unsigned char first.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

Key functionKey(int number) {
  // F1 to F10 have consecutive codes, so 5 gives 315 + 5 - 1 = 319; F11 and F12 sit apart at 389
  // and 390 and need their own cases.
  if (number >= 1 && number <= 10) return kKeyF1 + number - 1;
  if (number == 11) return kKeyF11;
  if (number == 12) return kKeyF12;
  return kKeyNone;
}

std::string keyName(Key key) {
  for (const auto& named : kNamedKeys) {
    if (named.key == key) return std::string(named.name);
  }
  // Reached only by codes the table does not hold: 11 gives 'A' + 10, so "Ctrl-K", while 13 has
  // already left as "Enter".
  if (key > 0 && key < 27) return "Ctrl-" + std::string(1, static_cast<char>('A' + key - 1));
  if (isPrintable(key)) return std::string(1, static_cast<char>(key));
  return "Key-" + std::to_string(key);
}

std::optional<Key> keyFromName(std::string_view name) {
  // Comes before the table and keeps the case: "a" is 97 and "A" is 65, and "5" is the digit's
  // character code 53.
  if (name.size() == 1) return static_cast<unsigned char>(name[0]);
  for (const auto& named : kNamedKeys) {
    if (equalsIgnoreCase(named.name, name)) return named.key;
  }
  if (name.size() == 6 && equalsIgnoreCase(name.substr(0, 5), "Ctrl-") &&
      std::isalpha(static_cast<unsigned char>(name[5]))) {
    return std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1;
  }
  if (name.size() > 4 && equalsIgnoreCase(name.substr(0, 4), "Key-")) {
    try {
      return std::stoi(std::string(name.substr(4)));
    } catch (const std::exception&) {
      // stoi throws both for text that starts with no number and for a number too large for an
      // int; either way the name counts as unknown.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::vector<Key> typed(std::string_view text) {
  std::vector<Key> result;
  result.reserve(text.size());
  for (char ch : text) result.push_back(static_cast<unsigned char>(ch));
  return result;
}

std::vector<Key> parseKeys(std::string_view text) {
  std::vector<Key> result;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    if (text[i] == '"') {
      std::size_t j = i + 1;
      bool closed = false;
      while (j < text.size()) {
        if (text[j] == '"') {
          // Inside quotes a pair of quotes is one typed quote, so "a""b" yields 97, 34, 98; a
          // quote not followed by another ends the text.
          if (j + 1 < text.size() && text[j + 1] == '"') {
            result.push_back('"');
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        result.push_back(static_cast<unsigned char>(text[j]));
        ++j;
      }
      if (!closed)
        throw std::invalid_argument("unclosed quoted text in keys: " + std::string(text));
      // j is already past the closing quote, so the next word may follow without a blank.
      i = j;
      continue;
    }
    std::size_t j = text.find(' ', i);
    if (j == std::string_view::npos) j = text.size();
    const std::string_view word = text.substr(i, j - i);
    const auto key = keyFromName(word);
    if (!key) throw std::invalid_argument("unknown key name: " + std::string(word));
    result.push_back(*key);
    i = j;
  }
  return result;
}

Key toUpperKey(Key key) {
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  return key;
}

}  // namespace rvx
