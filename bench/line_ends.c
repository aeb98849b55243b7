/* The floor's pass over the log: reads it through blocks of 64 KiB, as the
 * analyser does, and finds every line end in them with memchr, the least
 * user-space work any reader of the log's lines must do. Prints how many.
 *
 *   line_ends FILE
 */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv) {
  static char block[1 << 16];
  long long ends = 0;
  ssize_t got;
  int file;
  if (argc != 2) {
    fputs("usage: line_ends FILE\n", stderr);
    return 2;
  }
  file = open(argv[1], O_RDONLY);
  if (file < 0) {
    perror(argv[1]);
    return 1;
  }
  while ((got = read(file, block, sizeof block)) > 0) {
    const char *end = block + got;
    for (const char *at = block; (at = memchr(at, '\n', (size_t)(end - at))) != NULL; ++at) ++ends;
  }
  printf("%lld\n", ends);
  return got < 0;
}
