// Register changes on the device model, without any window: a field or a
// register set as a typed entry sets it, a whole set of values loaded, and the
// accessibility of every field brought up to date. Each call returns what it
// changed so that whoever shows the registers redraws just that, and so that
// the Function editor, undo and Apply commands use the same rules as typing.
#pragma once

#include <bitset>
#include <cstdint>

#include "device/model.hpp"

namespace rvx {

// What a change touched.
struct ChangeSet {
  std::bitset<kRegisterCount> registers;  // registers whose word or display text changed
  std::bitset<kFieldCount> fields;        // fields whose value, text or accessibility changed
  // Fields given a new value as a typed entry gives it (not those that merely
  // follow shared bits): what live recording appends, in field id order, each
  // with its edit value.
  std::bitset<kFieldCount> assigned;
  bool empty() const { return registers.none() && fields.none(); }
  ChangeSet& operator|=(const ChangeSet& other) {
    registers |= other.registers;
    fields |= other.fields;
    assigned |= other.assigned;
    return *this;
  }
};

// Sets a field as a typed entry does: its bits go into the register word,
// fields sharing those bits follow, and when the field has dependants every
// field's accessibility is evaluated again.
ChangeSet ChangeField(Device& device, const Field& field, std::uint16_t value);
// Sets a register as a typed entry does: read-only and inaccessible bits keep
// their values; every other field takes its bits from the new word. A value
// equal to the word changes nothing but the display text, which is put back.
ChangeSet ChangeRegister(Device& device, int registerIndex, std::uint16_t value);
// Makes `values` the live values (LoadRegisterValues); records nothing.
ChangeSet LoadRegisterValues(Device& device, const RegisterValues& values);
// Evaluates every field's accessibility again.
ChangeSet RefreshAccessibility(Device& device);

}  // namespace rvx
