// The PickOne pop-up: a list of names opened under a field while the cursor is
// on it, from which a value is chosen by name.
#pragma once

#include <span>
#include <string_view>

#include "editor/pick_one.hpp"

namespace rvx {

struct App;

struct PopupOutcome {
  enum class Kind {
    Chosen,  // Enter on the name at `index`
    Leave,   // Up or Down (`key`): leave the field unchanged
    Escape,  // Esc
    HotKey,  // Tab, PgUp, PgDn, F4, F8 or Ctrl-Enter (`key`): end the entry as Enter would
    Typed,   // a printable `key` starts typing into the field
  };
  Kind kind;
  int index = 0;
  int key = 0;
};

// Opens the pop-up, reads keys until one closes it, and closes it again.
PopupOutcome RunPickOnePopup(App& app, const PickHeader& header,
                             std::span<const std::string_view> names);

}  // namespace rvx
