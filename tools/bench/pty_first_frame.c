/* Runs a program in a new 80 x 25 pseudo-terminal and prints, in
 * microseconds, the time from just before its exec to the last byte it wrote
 * before falling quiet (its first full frame, as it waits for a key). The
 * program is then killed. Also prints the number of bytes written.
 *
 *   pty_first_frame QUIET_MS PROGRAM [ARG...]
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static double now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: pty_first_frame QUIET_MS PROGRAM [ARG...]\n");
    return 2;
  }
  const int quiet = atoi(argv[1]);
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return perror("pty"), 1;
  const struct winsize size = {25, 80, 0, 0};
  ioctl(master, TIOCSWINSZ, &size);
  const char* slave_name = ptsname(master);
  const double start = now_us();
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const int slave = open(slave_name, O_RDWR);
    if (slave < 0) _exit(126);
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    close(master);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double last = start;
  long bytes = 0;
  char buffer[65536];
  for (;;) {
    struct pollfd p = {master, POLLIN, 0};
    const int ready = poll(&p, 1, bytes == 0 ? 5000 : quiet);
    if (ready <= 0) break;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    last = now_us();
    bytes += n;
  }
  kill(child, SIGKILL);
  waitpid(child, NULL, 0);
  printf("%.1f %ld\n", last - start, bytes);
  return bytes > 0 ? 0 : 1;
}
