#include "editor/display_lines.hpp"

#include <charconv>

namespace rvx {
namespace {

void put(std::string& line, int column, std::string_view text) {
  if (line.size() < column + text.size()) line.resize(column + text.size(), ' ');
  line.replace(static_cast<std::size_t>(column), text.size(), text);
}

// Steps shared by both forms of a field row: number, name, access type, the
// register's bits with `outside` under the bits that are not the field's, and
// the field's digits under its own.
std::string fieldLineStart(const Field& field, std::string_view text, char outside) {
  std::string line(kFieldLineWidth, ' ');
  // The number right-aligned in two columns, then ") ".
  char number[8] = {' '};
  char* const digits = field.number < 10 ? number + 1 : number;
  char* end = std::to_chars(digits, number + sizeof number - 2, field.number).ptr;
  *end++ = ')';
  *end++ = ' ';
  put(line, kNumberColumn, std::string_view(number, static_cast<std::size_t>(end - number)));
  put(line, kNameColumn, field.name);
  put(line, kAccessColumn, AccessText(field.access));
  for (int bit = 15; bit >= 0; --bit) {
    if ((field.mask >> bit & 1u) == 0) line[kBitsColumn + 15 - bit] = outside;
  }
  put(line, FieldEntryColumn(field), text.substr(0, field.width));
  return line;
}

}  // namespace

std::string FieldLineText(const Field& field, std::string_view text) {
  std::string line = fieldLineStart(field, text, '-');
  // The name blank-padded to its width.
  const std::string_view name = ValueName(field, text.substr(0, field.width)).value_or("");
  constexpr auto kWidth = static_cast<std::size_t>(kValueNameWidth);
  line.replace(static_cast<std::size_t>(kValueNameColumn), kWidth, kWidth, ' ');
  put(line, kValueNameColumn, name.substr(0, kWidth));
  return line;
}

std::string InaccessibleFieldLineText(const Field& field, std::string_view text) {
  std::string line = fieldLineStart(field, text, ' ');
  put(line, kValueNameColumn, "Not Accessible");
  return line;
}

std::string RegisterLineText(const Register& reg, std::string_view text) {
  std::string line(kRegisterEntryColumn + 4, ' ');
  put(line, 1, reg.name);
  put(line, 7, "=");
  put(line, kRegisterEntryColumn, text.substr(0, 4));
  return line;
}

std::string RegisterHeaderText(const Register& reg) {
  std::string line(kBitsColumn + 16, ' ');
  put(line, kNameColumn, reg.name);
  put(line, kBitsColumn, "FEDCBA9876543210");
  return line;
}

DetailLayout::DetailLayout() {
  int row = 0;
  for (const Register& reg : Registers()) {
    m_headerRow[reg.index] = row;
    row += static_cast<int>(reg.fields.size()) + 2;
  }
  m_usedRows = row;
}

}  // namespace rvx
