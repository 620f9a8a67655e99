// The dialogue steps on the real windows: notes in the message window,
// pauses and questions on the status line, fields asked through the Register
// editor on one field, variables through the Initialization window's form.
#pragma once

#include "wizard/dialogue.hpp"

namespace rvx {

struct App;

class ScreenSteps : public DialogueView {
 public:
  explicit ScreenSteps(App& app) : m_app(app) {}

  void openNote(std::string_view note) override;
  void closeNote() override;
  bool pause() override;
  bool askYesNo(std::string_view label, std::string_view question) override;
  void showChanges(const ChangeSet& changes) override;
  void highlightField(const Field& field, bool on) override;
  void highlightVariable(InitVar variable, bool on) override;
  void showVariable(InitVar variable) override;
  StepEnd editField(const Field& field) override;
  StepEnd editVariable(InitVar variable) override;
  void beep(int count) override;

 private:
  App& m_app;
};

}  // namespace rvx
