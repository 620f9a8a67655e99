#include "wizard/dialogue.hpp"

#include <stdexcept>
#include <string>

#include "sequence/code_sequence.hpp"
#include "sequence/recording.hpp"

namespace rvx {
namespace {

constexpr std::string_view kApplyNote =
    "Apply commands to the device; command fields are reset to \"NullCommand\" values";

// Opens the note (when there is one) for the life of the object.
class NoteScope {
 public:
  NoteScope(DialogueView& view, std::string_view note) : m_view(view), m_open(!note.empty()) {
    if (m_open) m_view.openNote(note);
  }
  ~NoteScope() {
    if (m_open) m_view.closeNote();
  }
  NoteScope(const NoteScope&) = delete;
  NoteScope& operator=(const NoteScope&) = delete;

 private:
  DialogueView& m_view;
  bool m_open;
};

}  // namespace

const Field& RoutineField(std::string_view name) {
  const Field* field = FindField(name);
  if (field == nullptr) throw std::logic_error("no field " + std::string(name));
  return *field;
}

std::uint16_t NamedCode(const Field& field, std::string_view valueName) {
  for (const NamedValue& value : field.choices) {
    if (value.name == valueName && !value.isPlaceholder()) return FromBinaryText(value.code);
  }
  throw std::logic_error(std::string(field.name) + " has no value " + std::string(valueName));
}

Dialogue::Dialogue(Device& device, CodeSequence& sequence, InitVariables& variables,
                   FunctionState& state, DialogueView& view)
    : m_device(device),
      m_sequence(sequence),
      m_variables(variables),
      m_state(state),
      m_view(view),
      m_applyBaseline(device.words) {}

std::uint32_t Dialogue::value(InitVar variable) const {
  return m_variables[variable].value;
}

void Dialogue::stepSetField(const Field& field, std::uint16_t value, std::string_view note) {
  NoteScope scope(m_view, note);
  setFieldShown(field, value);
}

void Dialogue::setFieldShown(const Field& field, std::uint16_t value) {
  m_view.highlightField(field, true);
  const ChangeSet changes = ChangeField(m_device, field, value);
  if (!changes.empty()) m_view.showChanges(changes);
  stepPause();
  m_view.highlightField(field, false);
}

void Dialogue::stepAskField(const Field& field, std::string_view note) {
  NoteScope scope(m_view, note);
  if (m_view.editField(field) == StepEnd::Abort) throw Abandoned{};
}

void Dialogue::stepSetVariable(InitVar variable, std::uint32_t value, std::string_view note) {
  NoteScope scope(m_view, note);
  setVariableShown(variable, value);
}

void Dialogue::setVariableShown(InitVar variable, std::uint32_t value) {
  m_view.highlightVariable(variable, true);
  if (m_variables[variable].value != value) {
    m_variables.set(variable, value);
    m_view.showVariable(variable);
  }
  stepPause();
  m_view.highlightVariable(variable, false);
}

void Dialogue::stepAskVariable(InitVar variable, std::string_view note) {
  NoteScope scope(m_view, note);
  if (m_view.editVariable(variable) == StepEnd::Abort) throw Abandoned{};
}

void Dialogue::stepNote(std::string_view note) {
  NoteScope scope(m_view, note);
  stepPause();
}

bool Dialogue::stepQuestion(std::string_view note, std::string_view question) {
  NoteScope scope(m_view, note);
  if (!m_state.stepByStep) return false;
  return m_view.askYesNo("??? ", question);
}

void Dialogue::stepPause() {
  if (m_state.stepByStep && !m_view.pause()) m_state.stepByStep = false;
}

void Dialogue::abandon(std::string_view note) {
  stepNote(note);
  throw Abandoned{};
}

void Dialogue::abandon() {
  throw Abandoned{};
}

void Dialogue::applyCommands() {
  RegisterValues after = m_device.words;
  if (!RecordDifferences(m_sequence, m_applyBaseline, after, m_device.levels)) return;
  {
    NoteScope scope(m_view, kApplyNote);
    stepPause();
  }
  m_sequence.AppendApply();
  // The apply actions move the FIFO-level selections, which decide which
  // RICR / TICR fields apply; the load below redraws by the new selections.
  RunApplyActions(m_sequence, m_device.levels);
  ResetCommandFields(after);
  ChangeSet changes = LoadRegisterValues(m_device, after);
  changes |= RefreshAccessibility(m_device);
  if (!changes.empty()) m_view.showChanges(changes);
  m_applyBaseline = after;
}

void Dialogue::runVariableRoutine(InitVar variable) {
  if (const VariableRoutine routine = InfoOf(variable).routine) routine(*this);
}

bool implementVariable(Dialogue& dialogue, InitVar variable, const RegisterValues& startValues) {
  return implementVariable(dialogue, variable, startValues, InfoOf(variable).routine);
}

bool implementVariable(Dialogue& dialogue, InitVar variable, const RegisterValues& startValues,
                       VariableRoutine routine) {
  if (routine == nullptr) return true;
  Device& device = dialogue.device();
  CodeSequence& sequence = dialogue.sequence();
  FunctionState& state = dialogue.state();
  DialogueView& view = dialogue.view();

  const SequenceEntry& start = sequence.current();
  // What the routine may change on the way besides registers and sequence;
  // an abandoned implementation puts it back so that no later routine relies
  // on a generator nobody programmed, and the FIFO-level fields shown are
  // those of the restored registers.
  const bool brg0 = state.brg0Programmed;
  const bool brg1 = state.brg1Programmed;
  const LevelSelections levels = device.levels;

  dialogue.applyBaseline() = startValues;
  ChangeSet loaded = LoadRegisterValues(device, startValues);
  if (!loaded.empty()) view.showChanges(loaded);
  state.stepByStep = true;

  // An implementation is all or nothing. Whatever ends it without its
  // routine finishing (the routine abandoned it, or something else unwound
  // out of it: the terminal going away, no memory) puts back the registers,
  // the sequence, the variable and the flags, so that nothing kept afterwards
  // (the rescue file on the way out) holds half an implementation.
  const auto undo = [&] {
    device.levels = levels;
    state.brg0Programmed = brg0;
    state.brg1Programmed = brg1;
    ChangeSet restored = LoadRegisterValues(device, startValues);
    restored |= RefreshAccessibility(device);
    if (!restored.empty()) view.showChanges(restored);
    sequence.DeleteBackTo(start);
    InitVariables& variables = dialogue.variables();
    if (variables[variable].value != kUndefined) {
      variables.set(variable, kUndefined);
      view.showVariable(variable);
    }
  };
  try {
    routine(dialogue);
    dialogue.applyCommands();
    return true;
  } catch (const Abandoned&) {
    undo();
    return false;
  } catch (...) {
    undo();
    throw;
  }
}

}  // namespace rvx
