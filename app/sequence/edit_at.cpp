#include "app/sequence/edit_at.hpp"

#include "app/editor/register_editor.hpp"
#include "screen/backend/terminal.hpp"
#include "sequence/code_sequence.hpp"
#include "sequence/recording.hpp"
#include "sequence/replay.hpp"
#include "app/shell/app.hpp"

namespace rvx {

void EditAtCurrent(App& app) {
  CodeSequence& sequence = *app.sequence;
  auto point = BeginEditAtCurrent(sequence, app.device.levels, app.liveRecordSwitch.on());
  if (!point) {
    EditorBeep(app, 3);
    return;
  }
  app.registerEditor->loadValues(point->after);
  app.registerEditor->setLiveRecording(point->liveRecording);
  int key = kKeyAbort;
  try {
    key = RunRegisterEditor(app, point->startField);
  } catch (const TerminalSignal&) {
    // The terminal is going away and the program saves its sequence on the
    // way out: the run is kept as Ctrl-Enter would have kept it, the entry
    // being typed included, so that the saved sequence ends with it.
    if (app.registerEditor->acceptInterruptedRun()) {
      app.registerEditor->setLiveRecording(false);
      FinishEditAtCurrent(sequence, *point, app.device.words, app.device.levels);
    }
    throw;
  }
  app.registerEditor->setLiveRecording(false);
  if (key == kKeyAbort) {
    app.registerEditor->loadValues(point->after);  // every edit is discarded
    return;
  }
  EditorBeep(app,
             BeepCount(FinishEditAtCurrent(sequence, *point, app.device.words, app.device.levels)));
  // The windows show what the sequence now gives after the set, the state a
  // save and a reload give too: a field that does not apply in the state the
  // set produces was not recorded, and the commands have been applied.
  RegisterValues before{};
  RegisterValues after = point->after;
  ValuesAround(sequence, app.device.levels, before, after);
  app.registerEditor->loadValues(after);
}

void EditAtEnd(App& app) {
  app.sequence->setCurrent(app.sequence->tail());
  EditAtCurrent(app);
}

}  // namespace rvx
