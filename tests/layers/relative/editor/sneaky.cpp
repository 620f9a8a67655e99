// Fixture for the include check: each include but the last would be found
// beside this file and so bypass the layers' include roots, and curses
// belongs to the terminal backend alone.
// clang-format off
#include <ncurses.h>
#include "../shell/app.hpp"
#include "ui/register_editor.hpp"
#include "display_lines.hpp"
#include "editor/display_lines.hpp"
// clang-format on
