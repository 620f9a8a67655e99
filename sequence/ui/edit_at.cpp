/*
 * EditAtEnd hands the application object straight on to EditAtCurrent.
 */
#include "sequence/ui/edit_at.hpp"

#include "shell/app.hpp"

namespace rvx {

void EditAtCurrent(App&) {}
void EditAtEnd(App& app) {
  EditAtCurrent(app);
}

}  // namespace rvx
