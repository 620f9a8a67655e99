// A Function editor without a screen for routine tests: a device at its reset
// values, an empty code sequence, the variables and a scripted view. A test
// states the variables and fields it starts from, implements a variable with a
// script of answers, and compares what was asked and the command sets appended.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device/model.hpp"
#include "editor/register_values.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/recording.hpp"
#include "sequence/replay.hpp"
#include "wizard/dialogue.hpp"
#include "wizard/init_variables.hpp"
#include "wizard/routines/named_steps.hpp"
#include "wizard/scripted_view.hpp"

namespace rvx::testing {

// A field given by its name and the name of one of its values, or a number.
struct FieldValue {
  std::string field;
  std::string value;
};

// The answer choosing a named choice of a variable.
inline Answer AskChoice(int variable, std::string_view choice) {
  return AskVariable(variable, ChoiceNamed(variable, choice));
}

// A command's value as the Register Detail window names it, or its number.
inline std::string ValueText(const Field& field, std::uint16_t value) {
  if (!field.numeric) {
    if (auto name = ValueName(field, ToBinaryText(value, field.width))) return std::string(*name);
  }
  return std::to_string(value);
}

class RoutineRig {
 public:
  Device device;
  CodeSequence sequence;
  InitVariables variables;
  FunctionState state;
  ScriptedView view{device, variables};
  // Off where a routine sets a field that does not apply, which no command
  // records: the live word then holds a bit the sequence does not.
  bool liveMatchesSequence = true;
  Dialogue dialogue{device, sequence, variables, state, view};

  RoutineRig() {
    variables.resetAll();
    LoadRegisterValues(device, ResetValues());
  }

  void set(int variable, std::string_view choice) {
    setValue(variable, ChoiceNamed(variable, choice));
  }
  void setValue(int variable, std::uint32_t value) {
    variables[variable].value = value;
    variables[variable].text =
        VariableText(InitVariableTable()[static_cast<std::size_t>(variable)], value);
  }

  // Fields as an earlier set-up left them: one command set in the sequence,
  // which the sets of the implementation under test come after.
  void preset(const std::vector<FieldValue>& fields) {
    const RegisterValues before = device.words;
    for (const FieldValue& fv : fields) {
      const Field& f = RoutineField(fv.field);
      const bool number = fv.value.find_first_not_of("0123456789") == std::string::npos;
      ChangeField(
          device, f,
          number ? static_cast<std::uint16_t>(std::stoul(fv.value)) : NamedCode(f, fv.value));
    }
    ASSERT_TRUE(RecordDifferences(sequence, before, device.words, device.levels));
    sequence.AppendApply();
    RunApplyActions(sequence, device.levels);
    RegisterValues after = device.words;
    ResetCommandFields(after);
    LoadRegisterValues(device, after);
    m_setsBefore = CommandSets(sequence).size();
  }

  // Implements the variable from the values at the end of the sequence,
  // answering from `script`, which must be used up. Afterwards the live
  // registers and level selections are those the sequence replays to.
  void implement(int variable, std::vector<Answer> script, std::vector<bool> pauseKeys = {}) {
    m_setsBefore = CommandSets(sequence).size();
    view.notes.clear();
    view.asked.clear();
    view.setScript(std::move(script));
    view.setPauseKeys(std::move(pauseKeys));
    LevelSelections levels;
    implementVariable(dialogue, variable, endValues(levels));
    EXPECT_TRUE(view.scriptDone()) << "answers left over";
    EXPECT_EQ(view.openNotes, 0);
    EXPECT_EQ(sequence.current().kind == EntryKind::COMMAND, false) << "a set left open";
    if (liveMatchesSequence) {
      EXPECT_EQ(device.words, endValues(levels)) << "live registers differ from the sequence";
    }
    EXPECT_EQ(device.levels, levels) << "level selections differ from the sequence";
  }

  // The sets the latest implementation appended.
  CommandSetList newSets() const {
    const CommandSetList all = CommandSets(sequence);
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(m_setsBefore, all.size())),
            all.end()};
  }

  std::string valueOf(std::string_view field) const {
    const Field& f = RoutineField(field);
    return ValueText(f, device.FieldValue(f));
  }

  bool noted(std::string_view note) const {
    for (const std::string& n : view.notes)
      if (n == note) return true;
    return false;
  }

  // The notes shown, without the apply notes.
  std::vector<std::string> notes() const {
    std::vector<std::string> shown;
    for (const std::string& n : view.notes)
      if (n != kApplyNote) shown.push_back(n);
    return shown;
  }

  static constexpr std::string_view kApplyNote =
      "Apply commands to the device; command fields are reset to \"NullCommand\" values";

 private:
  RegisterValues endValues(LevelSelections& levels) const {
    levels = LevelSelections{};
    RegisterValues values{};
    Replay replay(sequence, levels);
    while (replay.ReplayEntry(values)) {
    }
    return values;
  }

  std::size_t m_setsBefore = 0;
};

}  // namespace rvx::testing
