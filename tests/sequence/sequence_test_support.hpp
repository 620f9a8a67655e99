// Small helpers shared by the code sequence tests.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "device/model.hpp"
#include "sequence/code_sequence.hpp"
#include "support/catalogue_support.hpp"

namespace rvx::testing {

// The kinds of all entries, head first, as a compact text: R reset, C command, A apply.
inline std::string Shape(const CodeSequence& sequence) {
  std::string shape;
  for (const SequenceEntry& e : sequence)
    shape += e.kind == EntryKind::RESET_VALUES ? 'R' : e.kind == EntryKind::COMMAND ? 'C' : 'A';
  return shape;
}

// The commands of the sequence as "Field=value" texts.
inline std::vector<std::string> Commands(const CodeSequence& sequence) {
  std::vector<std::string> commands;
  for (const SequenceEntry& e : sequence)
    if (e.isCommand())
      commands.push_back(std::string(e.field->name) + "=" + std::to_string(e.value));
  return commands;
}

}  // namespace rvx::testing
