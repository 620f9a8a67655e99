/* Runs a program with standard input from IN and standard output to OUT and
 * prints, in microseconds, its wall-clock time (from just before the fork to
 * its end), its CPU time (user + system, the kernel's exact sum) and the
 * user and system parts (the kernel's split of that sum, only as exact as
 * its tick sampling). Exits with the program's status.
 *
 *   run_timed IN OUT PROGRAM [ARG...]
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static long long us_of(struct timeval t) { return (long long)t.tv_sec * 1000000 + t.tv_usec; }

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: run_timed IN OUT PROGRAM [ARG...]\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (in < 0 || out < 0) return perror("run_timed"), 2;
  const long long start = now_us();
  const pid_t child = fork();
  if (child < 0) return perror("fork"), 2;
  if (child == 0) {
    dup2(in, 0);
    dup2(out, 1);
    execvp(argv[3], argv + 3);
    perror(argv[3]);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) return perror("wait4"), 2;
  const long long wall = now_us() - start;
  const long long user = us_of(usage.ru_utime);
  const long long sys = us_of(usage.ru_stime);
  printf("%lld %lld %lld %lld\n", wall, user + sys, user, sys);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
