/* The floor: the file work of the analyser's design in one process, with
 * the least work in user space any program doing it must do.
 *
 *   floor LOG DIR HEAD ROWS TAIL RIP_HEAD
 *
 * It reads the log through blocks of 64 KiB and finds every line end in
 * them with memchr; writes a work file of ROWS bytes (the callers' rows) by
 * writes of 64 KiB; writes the colour page as HEAD bytes of its header, the
 * work file copied through a buffer of 64 KiB and TAIL bytes of its end,
 * syncs it and deletes the work file; then writes the RIP page as RIP_HEAD
 * bytes of its header and the colour page copied after them the same way,
 * and syncs it. The files are DIR/FLOOR.DAT, DIR/FLOOR.BBS and
 * DIR/FLOOR.RIP. Prints the line ends found.
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { blockSize = 1 << 16 };

static char block[blockSize];
static const char *stage = "";

static void Fail(const char *what) {
  perror(what);
  exit(1);
}

/* A buffer of 64 KiB in front of a file being written. */
struct Writer {
  int file;
  size_t used;
  char buffer[blockSize];
};

static void Flush(struct Writer *writer) {
  size_t sent = 0;
  while (sent < writer->used) {
    ssize_t put = write(writer->file, writer->buffer + sent, writer->used - sent);
    if (put <= 0) Fail(stage);
    sent += (size_t)put;
  }
  writer->used = 0;
}

/* `count` bytes of a header or an end, all blanks. */
static void PutBytes(struct Writer *writer, long long count) {
  while (count > 0) {
    if (writer->used == blockSize) Flush(writer);
    size_t room = blockSize - writer->used;
    size_t length = (size_t)count < room ? (size_t)count : room;
    memset(writer->buffer + writer->used, ' ', length);
    writer->used += length;
    count -= (long long)length;
  }
}

/* The rest of the open file `from` read into the buffer, written out each
 * time it is full. */
static void PutFile(struct Writer *writer, int from) {
  for (;;) {
    if (writer->used == blockSize) Flush(writer);
    ssize_t got = read(from, writer->buffer + writer->used, blockSize - writer->used);
    if (got < 0) Fail(stage);
    if (got == 0) return;
    writer->used += (size_t)got;
  }
}

static int Create(const char *path, int flags) {
  int file = open(path, flags | O_CREAT | O_TRUNC, 0644);
  if (file < 0) Fail(path);
  return file;
}

static void Finish(struct Writer *writer) {
  Flush(writer);
  if (fsync(writer->file) != 0) Fail(stage);
}

int main(int argc, char **argv) {
  static struct Writer writer;
  static char work[4096], colour[4096], rip[4096];
  long long ends = 0;
  if (argc != 7) {
    fputs("usage: floor LOG DIR HEAD ROWS TAIL RIP_HEAD\n", stderr);
    return 2;
  }
  long long head = atoll(argv[3]), rows = atoll(argv[4]), tail = atoll(argv[5]), ripHead = atoll(argv[6]);
  snprintf(work, sizeof work, "%s/FLOOR.DAT", argv[2]);
  snprintf(colour, sizeof colour, "%s/FLOOR.BBS", argv[2]);
  snprintf(rip, sizeof rip, "%s/FLOOR.RIP", argv[2]);

  stage = argv[1];
  int log = open(argv[1], O_RDONLY);
  if (log < 0) Fail(argv[1]);
  ssize_t got;
  while ((got = read(log, block, sizeof block)) > 0) {
    const char *end = block + got;
    for (const char *at = block; (at = memchr(at, '\n', (size_t)(end - at))) != NULL; ++at) ++ends;
  }
  if (got < 0) Fail(argv[1]);
  close(log);

  stage = work;
  writer.file = Create(work, O_RDWR);
  PutBytes(&writer, rows);
  Flush(&writer);
  if (lseek(writer.file, 0, SEEK_SET) != 0) Fail(work);
  int rowsFile = writer.file;

  stage = colour;
  writer.file = Create(colour, O_RDWR);
  PutBytes(&writer, head);
  PutFile(&writer, rowsFile);
  PutBytes(&writer, tail);
  Finish(&writer);
  close(rowsFile);
  if (unlink(work) != 0) Fail(work);
  if (lseek(writer.file, 0, SEEK_SET) != 0) Fail(colour);
  int colourFile = writer.file;

  stage = rip;
  writer.file = Create(rip, O_WRONLY);
  PutBytes(&writer, ripHead);
  PutFile(&writer, colourFile);
  Finish(&writer);
  close(colourFile);
  if (close(writer.file) != 0) Fail(rip);

  printf("%lld\n", ends);
  return 0;
}
