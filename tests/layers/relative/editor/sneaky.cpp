// Fixture for the include check: each include below would be found beside
// this file and so bypass the layers' include roots.
#include "../shell/app.hpp"
#include "display_lines.hpp"
#include "editor/display_lines.hpp"
#include "ui/register_editor.hpp"
