// Text of the rows of the Registers and Register Detail windows, and where
// each register and field lies in the Register Detail window's content.
//
// The builders return plain text; the caller writes it in one colour, since a
// row is always drawn in a single attribute.
#pragma once

#include <string>
#include <string_view>

#include "device/model.hpp"

namespace rvx {

// Columns of a Register Detail row, counted within the window.
inline constexpr int kNumberColumn = 1;
inline constexpr int kNameColumn = 5;
inline constexpr int kAccessColumn = 23;
inline constexpr int kBitsColumn = 28;  // register bit 15; bit b at kBitsColumn + 15 - b
inline constexpr int kGapColumn = 44;
inline constexpr int kValueNameColumn = 47;
inline constexpr int kValueNameWidth = 14;
// A field row's text ends after the value-name column.
inline constexpr int kFieldLineWidth = kValueNameColumn + kValueNameWidth;

// Column at which a field's binary digits start, so that they stand under the
// field's own bit columns.
constexpr int FieldEntryColumn(const Field& field) {
  return 44 - field.shift - field.width;
}

// The row of an accessible field: number, name, access type, "-" under the bits
// outside the field, the field's binary `text` under its own bits, three blanks
// and the name of the value (14 blanks when the code has no name).
std::string FieldLineText(const Field& field, std::string_view text);

// The row of a field that does not apply: blanks instead of "-", and
// "Not Accessible" in the value-name column.
std::string InaccessibleFieldLineText(const Field& field, std::string_view text);

// A register's row in the Registers window: name, "=", the 4 hexadecimal digits.
std::string RegisterLineText(const Register& reg, std::string_view text);
inline constexpr int kRegisterEntryColumn = 9;

// The header row of a register's block in the Register Detail window: its name
// and the bit-number ruler.
std::string RegisterHeaderText(const Register& reg);

// Content rows of the Register Detail window: for every register a header row,
// one row per field, then a blank row.
class DetailLayout {
 public:
  DetailLayout();
  int headerRow(int registerIndex) const { return m_headerRow[registerIndex]; }
  int fieldRow(const Field& field) const { return m_headerRow[field.registerIndex] + field.number; }
  int usedRows() const { return m_usedRows; }

 private:
  std::array<int, kRegisterCount> m_headerRow{};
  int m_usedRows = 0;
};

}  // namespace rvx
