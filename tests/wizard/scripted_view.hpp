// A DialogueView that answers from a script, for routine tests without a
// screen. The script lists, in order, every answer the routine is expected to
// ask for: a field (named, with a value name or a number, or Esc), a variable
// (with a value, or Esc) or a Y/N question. An ask that does not match the next
// answer, or that finds the script empty, fails the test and abandons the
// step. Pauses take their keys from a separate list (any key when it is empty).
// An answer or a pause can instead throw ScriptUnwind, as the terminal's
// signal does in the program, to see what is left when a routine unwinds.
// Everything shown is recorded, so a test can compare notes and questions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "device/model.hpp"
#include "editor/register_values.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/recording.hpp"
#include "sequence/replay.hpp"
#include "wizard/dialogue.hpp"
#include "wizard/init_variables.hpp"
#include "wizard/routines/named_steps.hpp"

namespace rvx::testing {

struct Answer {
  enum class Kind { Field, Variable, YesNo };
  Kind kind = Kind::Field;
  std::string field;         // Field: the field expected to be asked
  std::string valueName;     // Field: a named value; empty when `number` is used
  std::uint32_t number = 0;  // Field or Variable: the value given
  InitVar variable{};        // Variable: the variable expected to be asked
  bool escape = false;       // Field or Variable: Esc instead of a value
  bool unwind = false;       // throw ScriptUnwind instead of answering
  bool yes = false;          // YesNo
  std::string question;      // YesNo: the question expected (empty: any)
};

// Answers for the script, e.g. {AskField("TxStopBitsAsync", "One"),
// AskVariable(InitVar::ModemControl, 0)}.
inline Answer FieldAnswer(std::string field) {
  Answer a;
  a.kind = Answer::Kind::Field;
  a.field = std::move(field);
  return a;
}
inline Answer AskField(std::string field, std::string valueName) {
  Answer a = FieldAnswer(std::move(field));
  a.valueName = std::move(valueName);
  return a;
}
inline Answer AskFieldNumber(std::string field, std::uint32_t number) {
  Answer a = FieldAnswer(std::move(field));
  a.number = number;
  return a;
}
inline Answer EscAtField(std::string field) {
  Answer a = FieldAnswer(std::move(field));
  a.escape = true;
  return a;
}
// What an unwinding answer or pause throws.
struct ScriptUnwind {};

inline Answer UnwindAtField(std::string field) {
  Answer a = FieldAnswer(std::move(field));
  a.unwind = true;
  return a;
}
inline Answer AskVariable(InitVar variable, std::uint32_t value) {
  Answer a;
  a.kind = Answer::Kind::Variable;
  a.variable = variable;
  a.number = value;
  return a;
}
inline Answer EscAtVariable(InitVar variable) {
  Answer a = AskVariable(variable, 0);
  a.escape = true;
  return a;
}
inline Answer Confirm(bool yes, std::string question = "") {
  Answer a;
  a.kind = Answer::Kind::YesNo;
  a.yes = yes;
  a.question = std::move(question);
  return a;
}

class ScriptedView : public DialogueView {
 public:
  ScriptedView(Device& device, InitVariables& variables, std::vector<Answer> script = {})
      : m_device(device), m_variables(variables), m_script(script.begin(), script.end()) {}

  void setScript(std::vector<Answer> script) { m_script.assign(script.begin(), script.end()); }
  // Keys for the coming pauses: false is Esc, true any other key.
  void setPauseKeys(std::vector<bool> keys) { m_pauseKeys.assign(keys.begin(), keys.end()); }
  bool scriptDone() const { return m_script.empty(); }
  // The pause of that number (counted from 1, as `pauses`) throws ScriptUnwind.
  std::optional<int> unwindAtPause;

  // What was shown, in order.
  std::vector<std::string> notes;  // every note opened
  std::vector<std::string> asked;  // "field TxMode", "variable 7", "question <label><text>"
  int pauses = 0;                  // pauses that waited for a key
  int beeps = 0;
  int openNotes = 0;           // notes open now (0 between steps)
  int questionsOverNotes = 0;  // Y/N questions asked while a note was on screen
  ChangeSet shown;             // every change shown, together

  void openNote(std::string_view note) override {
    EXPECT_EQ(openNotes, 0) << "a note opened over another: " << note;
    ++openNotes;
    notes.emplace_back(note);
  }
  void closeNote() override {
    EXPECT_EQ(openNotes, 1) << "a note closed that was not open";
    --openNotes;
  }
  bool pause() override {
    ++pauses;
    if (unwindAtPause == pauses) throw ScriptUnwind{};
    if (m_pauseKeys.empty()) return true;
    const bool key = m_pauseKeys.front();
    m_pauseKeys.pop_front();
    return key;
  }
  bool askYesNo(std::string_view label, std::string_view question) override {
    asked.push_back("question " + std::string(label) + std::string(question));
    if (openNotes > 0) ++questionsOverNotes;
    const std::optional<Answer> a = next(Answer::Kind::YesNo, asked.back());
    if (!a) return false;
    if (!a->question.empty()) {
      EXPECT_EQ(question, a->question);
    }
    return a->yes;
  }
  void showChanges(const ChangeSet& changes) override { shown |= changes; }
  void highlightField(const Field&, bool) override {}
  void highlightVariable(InitVar, bool) override {}
  void showVariable(InitVar variable) override {
    EXPECT_EQ(m_variables[variable].text,
              VariableText(InfoOf(variable), m_variables[variable].value));
  }
  StepEnd editField(const Field& field) override {
    asked.push_back("field " + std::string(field.name));
    const std::optional<Answer> a = next(Answer::Kind::Field, asked.back());
    if (!a) return StepEnd::Abort;
    EXPECT_EQ(a->field, field.name) << "the routine asked another field";
    if (a->unwind) throw ScriptUnwind{};
    if (a->field != field.name || a->escape) return StepEnd::Abort;
    std::uint16_t value = static_cast<std::uint16_t>(a->number);
    if (!a->valueName.empty()) value = NamedCode(field, a->valueName);
    shown |= ChangeField(m_device, field, value);
    return StepEnd::Accept;
  }
  StepEnd editVariable(InitVar variable) override {
    asked.push_back("variable " + std::string(InfoOf(variable).name));
    const std::optional<Answer> a = next(Answer::Kind::Variable, asked.back());
    if (!a) return StepEnd::Abort;
    EXPECT_EQ(a->variable, variable) << "the routine asked another variable";
    if (a->variable != variable || a->escape) return StepEnd::Abort;
    m_variables.set(variable, a->number);
    return StepEnd::Accept;
  }
  void beep(int count) override { beeps += count; }

 private:
  std::optional<Answer> next(Answer::Kind kind, const std::string& what) {
    if (m_script.empty()) {
      ADD_FAILURE() << "the script has no answer for " << what;
      return std::nullopt;
    }
    Answer a = m_script.front();
    m_script.pop_front();
    if (a.kind != kind) {
      ADD_FAILURE() << "the script's next answer is for another kind of step than " << what;
      return std::nullopt;
    }
    return a;
  }

  Device& m_device;
  InitVariables& m_variables;
  std::deque<Answer> m_script;
  std::deque<bool> m_pauseKeys;
};

// A value as the Register Detail window names it, or its number for a
// numeric field or a code without a name.
inline std::string ValueText(const Field& field, std::uint16_t value) {
  if (!field.numeric) {
    if (auto name = ValueName(field, ToBinaryText(value, field.width))) return std::string(*name);
  }
  return std::to_string(value);
}

// The command sets of a sequence, each as its commands "Field=Value" (the
// value's name, or the number for a numeric field); a set not closed by an
// apply entry ends with "(open)".
inline std::vector<std::vector<std::string>> CommandSets(const CodeSequence& sequence) {
  std::vector<std::vector<std::string>> sets;
  bool inSet = false;
  for (const SequenceEntry& e : sequence) {
    if (!e.isCommand()) {
      if (e.kind == EntryKind::APPLY_COMMANDS && !inSet) sets.emplace_back();  // an empty set
      inSet = false;
      continue;
    }
    if (!inSet) sets.emplace_back();
    inSet = true;
    sets.back().push_back(std::string(e.field->name) + "=" + ValueText(*e.field, e.value));
  }
  if (inSet) sets.back().push_back("(open)");
  return sets;
}

using CommandSetList = std::vector<std::vector<std::string>>;

// A field given by its name and the name of one of its values, or a number.
struct FieldValue {
  std::string field;
  std::string value;
};

// The answer choosing a named choice of a variable.
inline Answer AskChoice(InitVar variable, std::string_view choice) {
  return AskVariable(variable, ChoiceNamed(variable, choice));
}

// A device at its reset values, an empty sequence, the variables and a
// Dialogue over a scripted view, as the Function editor has them. A test states
// the variables and fields it starts from, implements a variable with a script
// of answers, and compares what was asked and the command sets appended. Plain,
// so that a table test can build one per case; DialogueFixture is the same as
// a test fixture.
class DialogueRig {
 public:
  Device device;
  CodeSequence sequence;
  InitVariables variables;
  FunctionState state;
  ScriptedView view{device, variables};
  Dialogue dialogue{device, sequence, variables, state, view};
  // Off where a routine sets a field that does not apply, which no command
  // records: the live word then holds a bit the sequence does not.
  bool liveMatchesSequence = true;

  DialogueRig() {
    variables.resetAll();
    LoadRegisterValues(device, ResetValues());
    dialogue.applyBaseline() = device.words;
  }

  void set(InitVar variable, std::string_view choice) {
    setValue(variable, ChoiceNamed(variable, choice));
  }
  void setValue(InitVar variable, std::uint32_t value) { variables.set(variable, value); }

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

  // The values at the end of the sequence, as the Function editor starts from.
  RegisterValues valuesAtEnd() {
    RegisterValues before{}, after{};
    sequence.setCurrent(sequence.tail());
    EXPECT_EQ(ValuesAround(sequence, device.levels, before, after), SequenceOutcome::Done);
    return after;
  }

  // Implements the variable from the values at the end of the sequence,
  // answering from `script`, which must be used up (and the pauses from
  // `pauseKeys` when given). Afterwards no note and no set is left open, and
  // the live registers and level selections are those the sequence replays to.
  void implement(InitVar variable, std::vector<Answer> script, std::vector<bool> pauseKeys = {}) {
    m_setsBefore = CommandSets(sequence).size();
    view.notes.clear();
    view.asked.clear();
    view.setScript(std::move(script));
    if (!pauseKeys.empty()) view.setPauseKeys(std::move(pauseKeys));
    implementVariable(dialogue, variable, valuesAtEnd());
    EXPECT_TRUE(view.scriptDone()) << "answers left over";
    EXPECT_EQ(view.openNotes, 0);
    EXPECT_NE(sequence.current().kind, EntryKind::COMMAND) << "a set left open";
    LevelSelections levels;
    const RegisterValues replayed = replayedValues(levels);
    if (liveMatchesSequence) {
      EXPECT_EQ(device.words, replayed) << "live registers differ from the sequence";
    }
    EXPECT_EQ(device.levels, levels) << "level selections differ from the sequence";
  }

  // The sets the latest implementation appended.
  CommandSetList newSets() const {
    const CommandSetList all = CommandSets(sequence);
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(m_setsBefore, all.size())),
            all.end()};
  }

  std::uint16_t field(std::string_view name) const { return device.FieldValue(RoutineField(name)); }
  // The live value of a field by its value's name (its number when numeric).
  std::string valueOf(std::string_view name) const {
    const Field& f = RoutineField(name);
    return ValueText(f, device.FieldValue(f));
  }

  bool noted(std::string_view note) const {
    return std::find(view.notes.begin(), view.notes.end(), note) != view.notes.end();
  }
  // The notes shown, without the apply notes.
  std::vector<std::string> notes() const {
    std::vector<std::string> shown;
    for (const std::string& n : view.notes)
      if (n != kApplyNote) shown.push_back(n);
    return shown;
  }

  static constexpr const char* kApplyNote =
      "Apply commands to the device; command fields are reset to \"NullCommand\" values";

 private:
  RegisterValues replayedValues(LevelSelections& levels) const {
    RegisterValues values{};
    Replay replay(sequence, levels);
    while (replay.ReplayEntry(values)) {
    }
    return values;
  }

  std::size_t m_setsBefore = 0;
};

struct DialogueFixture : ::testing::Test, DialogueRig {};

}  // namespace rvx::testing
