/* The reference for start-up: a minimal ncursesw program that draws one
 * 80 x 25 screen (a frame, a title bar and text in every row) and waits for
 * a key. */
#define _XOPEN_SOURCE_EXTENDED
#include <curses.h>
#include <locale.h>

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLUE);
    init_pair(2, COLOR_BLACK, COLOR_CYAN);
  }
  attron(COLOR_PAIR(2));
  mvhline(0, 0, ' ', 80);
  mvaddstr(0, 1, "File  Edit  View  Help");
  attroff(COLOR_PAIR(2));
  attron(COLOR_PAIR(1));
  for (int row = 1; row < 24; ++row) mvhline(row, 0, ' ', 80);
  box(stdscr, 0, 0);
  for (int row = 2; row < 23; ++row)
    mvprintw(row, 2, "Row %2d: the quick brown fox jumps over the lazy dog 0123456789", row);
  attroff(COLOR_PAIR(1));
  mvaddstr(24, 0, "Press any key");
  refresh();
  getch();
  endwin();
  return 0;
}
