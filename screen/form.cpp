/*
 * Runs a data-entry form: moves through the fields, lets keys or a pick list change the current
 * text, and decides where to go when an entry ends. run enters a field and calls edit, which turns
 * keys into commands through the bindings and returns once the entry is accepted, left or aborted.
 * run then takes the next step from the pending step, the post-field hook or the key, in that
 * order, and leaves the field. Texts are edited in place in the caller's buffers, and the editing
 * commands keep their length, because it is the field's width.
 */
#include "screen/form.hpp"

#include <algorithm>
#include <cctype>

#include "screen/screen.hpp"

namespace rvx {

std::optional<char> applyPattern(char pattern, Key key) {
  if (!isPrintable(key)) return std::nullopt;
  // The character functions below need a value in the unsigned char range; a negative char would
  // be undefined behaviour.
  const auto ch = static_cast<unsigned char>(key);
  switch (pattern) {
    case kPatternAnyUpper:
      return static_cast<char>(std::toupper(ch));
    case kPatternDigit:
      if (std::isdigit(ch)) return static_cast<char>(ch);
      return std::nullopt;
    case kPatternHex:
      if (std::isxdigit(ch)) return static_cast<char>(std::toupper(ch));
      return std::nullopt;
    case kPatternBinary:
      if (ch == '0' || ch == '1') return static_cast<char>(ch);
      return std::nullopt;
    // kPatternAny ends up here, and so does a pattern character that has no case of its own.
    default:
      return static_cast<char>(ch);
  }
}

// ---- EntryField ----

EntryField::EntryField(Form& form, FieldSpec spec) : m_form(form), m_spec(std::move(spec)) {}

// Compares the tens digits only, as mayVisit compares the units. With access code 21 and level 12,
// changing is refused (2 > 1) but visiting is allowed (1 <= 2).
bool EntryField::mayChange() const {
  return (m_spec.accessCode / 10) % 10 <= (m_form.screen().accessLevel() / 10) % 10;
}

bool EntryField::mayVisit() const {
  return m_spec.accessCode % 10 <= m_form.screen().accessLevel() % 10;
}

std::uint8_t EntryField::normalAttr() const {
  return m_spec.attr ? *m_spec.attr : m_spec.window->colours().field;
}

void EntryField::draw() const {
  draw(normalAttr());
}

void EntryField::draw(std::uint8_t attr) const {
  m_spec.window->write(m_spec.row, m_spec.col, *m_spec.text, attr);
}

void EntryField::setText(std::string_view text) {
  std::string& buffer = *m_spec.text;
  // The width is read before the buffer is changed, as it is stored nowhere else. At width 5, "AB"
  // becomes "AB" and three blanks, and "ABCDEFG" becomes "ABCDE".
  const std::size_t width = buffer.size();
  buffer.assign(text.substr(0, width));
  buffer.resize(width, ' ');
  draw();
}

// ---- Form ----

Form::Form(Screen& screen, FormOptions options) : m_screen(screen), m_options(options) {
  m_bindings = {
      {kKeyEnter, FormCommand::Accept},        {kKeyTab, FormCommand::Accept},
      {kKeyDown, FormCommand::Next},           {kKeyUp, FormCommand::Previous},
      {kKeyDone, FormCommand::Done},           {kKeyAbort, FormCommand::Abort},
      {kKeyLeft, FormCommand::CursorLeft},     {kKeyRight, FormCommand::CursorRight},
      {kKeyHome, FormCommand::CursorHome},     {kKeyEnd, FormCommand::CursorEnd},
      {kKeyIns, FormCommand::ToggleInsert},    {kKeyDel, FormCommand::DeleteChar},
      {kKeyBackspace, FormCommand::Backspace}, {127, FormCommand::Backspace},
      {kKeyCtrlU, FormCommand::ClearToStart},  {kKeyCtrlK, FormCommand::ClearToEnd},
  };
}

EntryField& Form::add(FieldSpec spec) {
  // Each field has its own allocation, so the returned reference and m_current survive growth of
  // the vector.
  m_fields.push_back(std::make_unique<EntryField>(*this, std::move(spec)));
  return *m_fields.back();
}

std::optional<std::size_t> Form::indexOf(const EntryField& field) const {
  for (std::size_t i = 0; i < m_fields.size(); ++i) {
    if (m_fields[i].get() == &field) return i;
  }
  return std::nullopt;
}

EntryField* Form::nextField(const EntryField& from) {
  const auto index = indexOf(from);
  if (!index) return nullptr;
  for (std::size_t i = *index + 1; i < m_fields.size(); ++i) {
    if (m_fields[i]->mayVisit()) return m_fields[i].get();
  }
  return nullptr;
}

EntryField* Form::previousField(const EntryField& from) {
  const auto index = indexOf(from);
  if (!index) return nullptr;
  // The index is unsigned, so it is tested before it is lowered: from 2 the loop visits 1 and 0,
  // from 0 nothing.
  for (std::size_t i = *index; i-- > 0;) {
    if (m_fields[i]->mayVisit()) return m_fields[i].get();
  }
  return nullptr;
}

EntryField* Form::firstField() {
  for (auto& f : m_fields) {
    if (f->mayVisit()) return f.get();
  }
  return nullptr;
}

EntryField* Form::lastField() {
  for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it) {
    if ((*it)->mayVisit()) return it->get();
  }
  return nullptr;
}

// A binding wins over typing, so a printable key that is bound can no longer be typed into a text.
// For an unbound printable key, Default means "type it".
FormCommand Form::binding(Key key) const {
  const auto it = m_bindings.find(key);
  if (it != m_bindings.end()) return it->second;
  return isPrintable(key) ? FormCommand::Default : FormCommand::Ignore;
}

void Form::placeCursor(EntryField& field) {
  // A full text (position width) shows its cursor on the last character.
  field.window().setCursor(field.row(),
                           field.col() + std::min(field.m_pos, std::max(field.width() - 1, 0)));
}

void Form::enter(EntryField& field) {
  m_current = &field;
  field.m_pos = 0;
  m_insert = false;
  // Runs before the explanation and the text are shown, so changes the action makes to either
  // appear at once.
  if (field.m_spec.onEnter) field.m_spec.onEnter(field);
  if (!field.explanation().empty()) m_screen.showMessageLine(field.explanation());
  field.draw(field.window().colours().fieldEdit);
  placeCursor(field);
}

// The normal colour is restored before the action runs, so what the action draws is not painted
// over. m_current still names this field then.
void Form::leave(EntryField& field) {
  field.draw();
  if (field.m_spec.onLeave) field.m_spec.onLeave(field);
}

namespace {

bool endsEntry(FormCommand command) {
  switch (command) {
    case FormCommand::Next:
    case FormCommand::Previous:
    case FormCommand::Accept:
    case FormCommand::Done:
    case FormCommand::Abort:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Form::applyEdit(EntryField& field, FormCommand command, Key key, bool& firstKey) {
  std::string& text = field.text();
  const int width = field.width();
  // Positions 0 to width - 1 stand on a character; `width` is the text typed
  // to its end (full), shown on the last character.
  int& pos = field.m_pos;
  const auto at = [](int p) { return static_cast<std::size_t>(p); };
  switch (command) {
    case FormCommand::CursorLeft:
      if (pos >= width) {
        // A full text shows its cursor on the last character, so one step left is width - 2: at
        // width 16, from 16 to 14.
        pos = std::max(width - 2, 0);
      } else if (pos > 0) {
        --pos;
      }
      break;
    case FormCommand::CursorRight:
      if (pos < width - 1) ++pos;
      break;
    case FormCommand::CursorHome:
      pos = 0;
      break;
    case FormCommand::CursorEnd: {
      const auto last = text.find_last_not_of(' ');
      // One past the last non-blank: "AB" in a width of 5 gives 2, a text without trailing blanks
      // gives the full position, and an all-blank one gives 0.
      pos = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
      break;
    }
    case FormCommand::ToggleInsert:
      m_insert = !m_insert;
      break;
    case FormCommand::DeleteChar:
      if (width > 0) {
        // On a full text this removes the last character, the one the cursor is shown on.
        pos = std::min(pos, width - 1);
        text.erase(at(pos), 1);
        text.push_back(' ');
      }
      break;
    case FormCommand::Backspace:
      if (pos > 0) {
        --pos;
        text.erase(at(pos), 1);
        text.push_back(' ');
      }
      break;
    case FormCommand::ClearToStart:
      // With the cursor at 2, "ABCD" becomes "CD" and two blanks.
      text.erase(0, at(pos));
      text.append(at(pos), ' ');
      pos = 0;
      break;
    case FormCommand::ClearToEnd:
      if (pos < width) text.replace(at(pos), at(width - pos), at(width - pos), ' ');
      break;
    case FormCommand::Default: {
      // Comes before the pattern test, so a first character that the pattern refuses still blanks
      // the text.
      if (field.m_spec.clearOnType && firstKey) {
        text.assign(at(width), ' ');
        pos = 0;
      }
      if (pos >= width) break;  // full: refused
      const std::string& pattern = field.pattern();
      // With pattern "9X", position 0 takes a digit and the positions from 1 on use 'X'.
      const char p = pattern.empty() ? kPatternAny : pattern[std::min(at(pos), pattern.size() - 1)];
      const auto ch = applyPattern(p, key);
      if (!ch) break;
      if (m_insert) {
        // Nothing typed pushes a character off the end of the text.
        if (text.back() != ' ') break;
        // Dropping the final blank first keeps the length: inserting X at 1 in "AB" plus two
        // blanks gives "AXB" plus one.
        text.pop_back();
        text.insert(at(pos), 1, *ch);
      } else {
        text[at(pos)] = *ch;
      }
      ++pos;
      break;
    }
    default:
      break;
  }
  // Cursor moves and refused characters count as the first key too, so clearOnType no longer
  // applies after them.
  firstKey = false;
  field.draw(field.window().colours().fieldEdit);
  placeCursor(field);
}

namespace {

// The name the pop-up opens on: the one whose code is the text as it stands
// (trailing blanks aside), or none.
std::optional<std::size_t> currentChoice(const EntryField& field) {
  const std::string& text = field.text();
  const auto end = text.find_last_not_of(' ');
  // For an all-blank text, npos + 1 wraps to 0 and the search is for an empty code.
  return field.pickList()->findCode(std::string_view(text).substr(0, end + 1));
}

}  // namespace

Form::EntryOutcome Form::edit(EntryField& field) {
  bool popup = field.pickList() != nullptr;
  // A key the pop-up ignores leaves its highlight in place.
  std::optional<std::size_t> highlighted;
  if (popup) highlighted = currentChoice(field);
  bool firstKey = true;
  for (;;) {
    Key key = kKeyNone;
    FormCommand command = FormCommand::Ignore;
    if (popup) {
      const PickResult result =
          field.pickList()->run(m_screen, m_options.pickListStyle, highlighted);
      key = result.key;
      placeCursor(field);
      switch (result.kind) {
        case PickResult::Kind::Chosen: {
          // The check reads the field's own buffer, so the chosen code has to be written first and
          // the old text kept for a refusal.
          const std::string before = field.text();
          field.setText(field.pickList()->items()[*result.index].code);
          // setText has drawn the field in its normal colour; it is still being edited.
          field.draw(field.window().colours().fieldEdit);
          if (field.m_spec.check && !field.m_spec.check(field, kKeyEnter)) {
            field.text() = before;
            field.draw(field.window().colours().fieldEdit);
            m_pending.reset();
            highlighted = currentChoice(field);
            continue;
          }
          return {FormCommand::Accept, kKeyEnter};
        }
        case PickResult::Kind::Keep:
          // The text stays as shown; should the check refuse it, the pop-up
          // stays closed so that the user can type (never trapped in it).
          popup = false;
          command = FormCommand::Accept;
          break;
        case PickResult::Kind::Leave:
          return {key == kKeyUp ? FormCommand::Previous : FormCommand::Next, key};
        case PickResult::Kind::Cancel:
          return {FormCommand::Abort, key};
        case PickResult::Kind::Type:
          popup = false;
          // The key that closed the pop-up goes on to the editing below, so the character typed is
          // not lost.
          command = binding(key);
          break;
        case PickResult::Kind::Other:
          highlighted = result.index;
          command = binding(key);
          // While the pop-up is open, editing commands are dropped. A command that ends the entry
          // goes on to the check, and a refusal opens the pop-up again on the same highlight.
          if (!endsEntry(command)) continue;
          break;
      }
    } else {
      key = m_screen.readKey();
      command = binding(key);
    }
    if (!endsEntry(command)) {
      // An ignored key must not reach applyEdit, which would use up firstKey.
      if (command != FormCommand::Ignore) applyEdit(field, command, key, firstKey);
      continue;
    }
    if (command == FormCommand::Abort) return {command, key};
    if (field.m_spec.check && !field.m_spec.check(field, key)) {
      // A step requested for the refused entry must not take effect on a later one.
      m_pending.reset();
      placeCursor(field);
      continue;
    }
    return {command, key};
  }
}

Key Form::run(EntryField* start) {
  EntryField* field = start != nullptr ? start : firstField();
  // With no field to visit, the form ends as if aborted, and no hook or action runs.
  if (field == nullptr) return kKeyAbort;
  m_pending.reset();
  for (;;) {
    enter(*field);
    NextStep step;
    for (;;) {
      const EntryOutcome outcome = edit(*field);
      if (outcome.command == FormCommand::Abort) {
        m_pending.reset();
        step = NextStep::end(outcome.key);
      } else {
        step = NextStep::byKey();
        // A pending step is used once and keeps the post-field hook from being asked. If its kind
        // is Default, the key decides.
        if (m_pending) {
          step = *m_pending;
          m_pending.reset();
        } else if (m_postField) {
          step = m_postField(*this, *field, outcome.key);
        }
        if (step.kind == NextStep::Kind::Default) {
          EntryField* target = nullptr;
          switch (outcome.command) {
            case FormCommand::Done:
              step = NextStep::end(outcome.key);
              break;
            case FormCommand::Next:
            case FormCommand::Previous: {
              const bool forward = outcome.command == FormCommand::Next;
              target = forward ? nextField(*field) : previousField(*field);
              // Tested before wrap, so arrows wrap around only when arrowsEndAtEdges is off.
              if (target == nullptr && m_options.arrowsEndAtEdges) {
                step = NextStep::end(outcome.key);
              } else {
                if (target == nullptr)
                  target = !m_options.wrap ? field : forward ? firstField() : lastField();
                step = NextStep::goTo(*target);
              }
              break;
            }
            default:
              target = nextField(*field);
              if (target == nullptr) target = m_options.wrap ? firstField() : field;
              step = NextStep::goTo(*target);
              break;
          }
        }
      }
      // Abort is put to the hook as well. On a refusal edit starts again without enter: cursor
      // position and insert mode stay, but a pick list opens again.
      if (step.kind == NextStep::Kind::End && m_endOfForm && !m_endOfForm(*this, step.key)) {
        placeCursor(*field);
        continue;
      }
      break;
    }
    leave(*field);
    if (step.kind == NextStep::Kind::End) {
      // Cleared only after leave, so that the leave action can still ask for the current field.
      m_current = nullptr;
      return step.key;
    }
    // Stay keeps the field, but it has been left and is entered again: its entry action runs and
    // the cursor returns to the start.
    if (step.kind == NextStep::Kind::Goto && step.field != nullptr) field = step.field;
  }
}

}  // namespace rvx
