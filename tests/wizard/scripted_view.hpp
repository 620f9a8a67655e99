// A DialogueView that answers from a script, for routine tests without a
// screen. The script lists, in order, every answer the routine is expected to
// ask for: a field (named, with a value name or a number, or Esc), a variable
// (with a value, or Esc) or a Y/N question. An ask that does not match the next
// answer, or that finds the script empty, fails the test and abandons the
// step. Pauses take their keys from a separate list (any key when it is empty).
// Everything shown is recorded, so a test can compare notes and questions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "device/model.hpp"
#include "editor/register_values.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/replay.hpp"
#include "wizard/dialogue.hpp"
#include "wizard/init_variables.hpp"

namespace rvx::testing {

struct Answer {
  enum class Kind { Field, Variable, YesNo };
  Kind kind = Kind::Field;
  std::string field;         // Field: the field expected to be asked
  std::string valueName;     // Field: a named value; empty when `number` is used
  std::uint32_t number = 0;  // Field or Variable: the value given
  int variable = -1;         // Variable: the variable expected to be asked
  bool escape = false;       // Field or Variable: Esc instead of a value
  bool yes = false;          // YesNo
  std::string question;      // YesNo: the question expected (empty: any)
};

// Answers for the script, e.g. {AskField("TxStopBitsAsync", "One"), AskVariable(var::ModemControl,
// 0)}.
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
inline Answer AskVariable(int variable, std::uint32_t value) {
  Answer a;
  a.kind = Answer::Kind::Variable;
  a.variable = variable;
  a.number = value;
  return a;
}
inline Answer EscAtVariable(int variable) {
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

  // What was shown, in order.
  std::vector<std::string> notes;  // every note opened
  std::vector<std::string> asked;  // "field TxMode", "variable 7", "question <label><text>"
  int pauses = 0;                  // pauses that waited for a key
  int beeps = 0;
  int openNotes = 0;  // notes open now (0 between steps)
  int questionsOverNotes = 0;  // Y/N questions asked while a note was on screen
  ChangeSet shown;    // every change shown, together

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
  void highlightVariable(int, bool) override {}
  void showVariable(int variable) override {
    EXPECT_EQ(m_variables[variable].text,
              VariableText(InitVariableTable()[static_cast<std::size_t>(variable)],
                           m_variables[variable].value));
  }
  StepEnd editField(const Field& field) override {
    asked.push_back("field " + std::string(field.name));
    const std::optional<Answer> a = next(Answer::Kind::Field, asked.back());
    if (!a) return StepEnd::Abort;
    EXPECT_EQ(a->field, field.name) << "the routine asked another field";
    if (a->field != field.name || a->escape) return StepEnd::Abort;
    std::uint16_t value = static_cast<std::uint16_t>(a->number);
    if (!a->valueName.empty()) value = NamedCode(field, a->valueName);
    shown |= ChangeField(m_device, field, value);
    return StepEnd::Accept;
  }
  StepEnd editVariable(int variable) override {
    asked.push_back("variable " + std::string(InitVariableTable()[variable].name));
    const std::optional<Answer> a = next(Answer::Kind::Variable, asked.back());
    if (!a) return StepEnd::Abort;
    EXPECT_EQ(a->variable, variable) << "the routine asked another variable";
    if (a->variable != variable || a->escape) return StepEnd::Abort;
    InitVariable& v = m_variables[variable];
    v.value = a->number;
    v.text = VariableText(InitVariableTable()[static_cast<std::size_t>(variable)], v.value);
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
    const std::optional<std::string_view> name =
        ValueName(*e.field, ToBinaryText(e.value, e.field->width));
    sets.back().push_back(
        std::string(e.field->name) + "=" +
        (name && !e.field->numeric ? std::string(*name) : std::to_string(e.value)));
  }
  if (inSet) sets.back().push_back("(open)");
  return sets;
}

using CommandSetList = std::vector<std::vector<std::string>>;

// A device at its reset values, an empty sequence, the variables and a
// Dialogue over a scripted view, as the Function editor has them.
struct DialogueFixture : ::testing::Test {
  DialogueFixture() {
    LoadRegisterValues(device, ResetValues());
    dialogue.applyBaseline() = device.words;
  }

  // The values at the end of the sequence, as the Function editor starts from.
  RegisterValues valuesAtEnd() {
    RegisterValues before{}, after{};
    sequence.setCurrent(sequence.tail());
    EXPECT_EQ(ValuesAround(sequence, device.levels, before, after), SequenceOutcome::Done);
    return after;
  }
  // Implements the variable from the end of the sequence with the given answers.
  void implement(int variable, std::vector<Answer> script) {
    view.setScript(std::move(script));
    implementVariable(dialogue, variable, valuesAtEnd());
    EXPECT_TRUE(view.scriptDone()) << "answers left over";
    EXPECT_EQ(view.openNotes, 0);
  }
  std::uint16_t field(std::string_view name) const { return device.FieldValue(*FindField(name)); }

  Device device;
  CodeSequence sequence;
  InitVariables variables;
  FunctionState state;
  ScriptedView view{device, variables};
  Dialogue dialogue{device, sequence, variables, state, view};
};

}  // namespace rvx::testing
