// The Function editor's dialogue steps, without a screen.
//
// A routine is written as a sequence of steps on a Dialogue (set or ask a
// field, set or ask a variable, note, question, pause, apply). The Dialogue
// keeps the model side: the device changes through ChangeField, the variables'
// values, fast mode, and Apply commands on the code sequence. What is shown and
// asked goes through a DialogueView: the windows in the program, a script of
// answers in tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "device/model.hpp"
#include "editor/register_values.hpp"
#include "wizard/init_variables.hpp"

namespace rvx {

class CodeSequence;

// How the user ended a field or variable edit.
enum class StepEnd { Accept, Abort };

// Thrown by a step to abandon the implementation: an ask ended with Esc, or a
// routine found it cannot go on (Dialogue::abandon). Not a std::exception, so
// that nothing on the way takes it for a failure.
struct Abandoned {};

// The Function editor's state shared by the routines.
struct FunctionState {
  bool stepByStep = true;  // false: fast mode for the rest of this implementation
  bool interruptsAsked = false;
  bool brg0Programmed = false;
  bool brg1Programmed = false;
};

// The screen side of a dialogue.
class DialogueView {
 public:
  virtual ~DialogueView() = default;
  // The message window with a note; every note opened is closed again.
  virtual void openNote(std::string_view note) = 0;
  virtual void closeNote() = 0;
  // stepPause while in step-by-step mode: "Press" any key...; false when the
  // key was Esc (the implementation goes on in fast mode).
  virtual bool pause() = 0;
  // A Y/N question on the status line after the label ("??? " for a step
  // question); true only for Y.
  virtual bool askYesNo(std::string_view label, std::string_view question) = 0;
  // The registers changed (a set field, a load, an apply): redraw them.
  virtual void showChanges(const ChangeSet& changes) = 0;
  // setFieldShown / setVariableShown: the field or variable highlighted (and
  // brought into view) before it is set, and back to normal afterwards.
  virtual void highlightField(const Field& field, bool on) = 0;
  virtual void highlightVariable(InitVar variable, bool on) = 0;
  // A variable's value changed: redisplay it.
  virtual void showVariable(InitVar variable) = 0;
  // Lets the user edit a field of the Dialogue's device (changes go through
  // ChangeField) or a variable (stores its value as acceptEntry does).
  virtual StepEnd editField(const Field& field) = 0;
  virtual StepEnd editVariable(InitVar variable) = 0;
  virtual void beep(int count) = 0;
};

class Dialogue {
 public:
  Dialogue(Device& device, CodeSequence& sequence, InitVariables& variables, FunctionState& state,
           DialogueView& view);

  Device& device() { return m_device; }
  CodeSequence& sequence() { return m_sequence; }
  InitVariables& variables() { return m_variables; }
  FunctionState& state() { return m_state; }
  DialogueView& view() { return m_view; }
  std::uint32_t value(InitVar variable) const;
  // The live value of a field.
  std::uint16_t fieldValue(const Field& field) const { return m_device.FieldValue(field); }

  // The steps; an empty note shows nothing. The asks throw Abandoned when the
  // user leaves with Esc.
  void stepSetField(const Field& field, std::uint16_t value, std::string_view note);
  void setFieldShown(const Field& field, std::uint16_t value);
  void stepAskField(const Field& field, std::string_view note);
  void stepSetVariable(InitVar variable, std::uint32_t value, std::string_view note);
  void setVariableShown(InitVar variable, std::uint32_t value);
  void stepAskVariable(InitVar variable, std::string_view note);
  void stepNote(std::string_view note);
  bool stepQuestion(std::string_view note, std::string_view question);
  void stepPause();
  // The routine cannot go on (a prerequisite not met, no plan found): the
  // note, then the implementation is abandoned; without a note, silently.
  [[noreturn]] void abandon(std::string_view note);
  [[noreturn]] void abandon();
  // Apply commands: the changes since the baseline become a closed command set.
  void applyCommands();
  // Runs another variable's routine (nothing when it has none).
  void runVariableRoutine(InitVar variable);

  RegisterValues& applyBaseline() { return m_applyBaseline; }

 private:
  Device& m_device;
  CodeSequence& m_sequence;
  InitVariables& m_variables;
  FunctionState& m_state;
  DialogueView& m_view;
  RegisterValues m_applyBaseline{};
};

// The catalogue's field of that name, and the code of one of its named values;
// the routines name only fields and values that exist.
const Field& RoutineField(std::string_view name);
std::uint16_t NamedCode(const Field& field, std::string_view valueName);

// The implement driver: runs the variable's routine from `startValues` and
// commits its command sets, or removes them again and restores the registers,
// the variable and the Function-editor flags when it is abandoned. False when
// it was abandoned.
bool implementVariable(Dialogue& dialogue, InitVar variable, const RegisterValues& startValues);
// The same with a given routine in place of the variable's own (null: none).
bool implementVariable(Dialogue& dialogue, InitVar variable, const RegisterValues& startValues,
                       VariableRoutine routine);

}  // namespace rvx
