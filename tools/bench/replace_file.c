/* Copies SOURCE over TARGET the way the program puts an output file in
 * place, so that the cost of moving a command's bytes durably can be told
 * from the command's own: into a new file beside TARGET, in blocks of 64 KiB
 * up to the first MiB and of 256 KiB after, each at an offset that is a
 * multiple of its size; the disk started on the written bytes once half a
 * megabyte is written, then after twice as much each time up to 4 MiB; the
 * file synced, renamed over TARGET, and the directory synced. Keep it in step
 * with files/atomic_write.cpp.
 *
 *   replace_file SOURCE TARGET
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kFirstBlock = 64 << 10, kBlock = 256 << 10, kLargeBlocksFrom = 1 << 20 };
enum { kStartFirst = 512 << 10, kStartEvery = 4 << 20 };

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: replace_file SOURCE TARGET\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (in < 0) return perror(argv[1]), 1;
  char temporary[4096];
  snprintf(temporary, sizeof temporary, "%s.XXXXXX", argv[2]);
  const int out = mkstemp(temporary);
  if (out < 0) return perror(temporary), 1;
  static char block[kBlock];
  size_t written = 0, started = 0, start_after = kStartFirst;
  for (;;) {
    const size_t size = written < kLargeBlocksFrom ? kFirstBlock : kBlock;
    size_t filled = 0;
    ssize_t n = 1;
    while (filled < size && (n = read(in, block + filled, size - filled)) > 0) filled += (size_t)n;
    if (n < 0) return perror(argv[1]), 1;
    if (filled == 0) break;
    if (write(out, block, filled) != (ssize_t)filled) return perror(temporary), 1;
    written += filled;
    if (written - started >= start_after) {
      sync_file_range(out, (off_t)started, (off_t)(written - started), SYNC_FILE_RANGE_WRITE);
      started = written;
      start_after = 2 * start_after < kStartEvery ? 2 * start_after : kStartEvery;
    }
    if (filled < size) break;
  }
  if (fsync(out) != 0 || close(out) != 0) return perror(temporary), 1;
  if (rename(temporary, argv[2]) != 0) return perror(argv[2]), 1;
  char directory[4096];
  snprintf(directory, sizeof directory, "%s", argv[2]);
  const int dir = open(dirname(directory), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || fsync(dir) != 0) return perror("directory"), 1;
  close(dir);
  close(in);
  return 0;
}
