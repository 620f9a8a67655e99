#include "files/printable.hpp"

#include <cstddef>

namespace rvx {
namespace {

// The length of the UTF-8 character at the start of `text` that prints (not
// a C1 control), or 0 when its first byte is not one.
std::size_t PrintingCharacterLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  // The sequence's length, the lead byte's bits, and the least code point
  // of that length (below it the form is overlong).
  struct Form {
    unsigned char first, last;
    std::size_t length;
    unsigned char bits;
    char32_t least;
  };
  constexpr Form kForms[] = {
      {0xC2, 0xDF, 2, 0x1F, 0x80}, {0xE0, 0xEF, 3, 0x0F, 0x800}, {0xF0, 0xF4, 4, 0x07, 0x10000}};
  const Form* form = nullptr;
  for (const Form& f : kForms)
    if (lead >= f.first && lead <= f.last) form = &f;
  if (form == nullptr) return 0;
  const std::size_t length = form->length;
  char32_t code = lead & form->bits;
  const char32_t least = form->least;
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code <= 0x9F) return 0;  // C1 controls
  return length;
}

}  // namespace

std::string Printable(std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = PrintingCharacterLength(text);
    if (length > 0) {
      shown += text.substr(0, length);
      text.remove_prefix(length);
      continue;
    }
    const auto c = static_cast<unsigned char>(text.front());
    shown += "\\x";
    shown += kHex[c >> 4];
    shown += kHex[c & 0xF];
    text.remove_prefix(1);
  }
  return shown;
}

}  // namespace rvx
