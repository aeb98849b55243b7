#include "platform/files/text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/files/directory_walk.h"
#include "platform/files/dos_paths.h"
#include "platform/files/file_calls.h"
#include "platform/system/runtime_error.h"
#include "platform/text/byte_scan.h"

namespace {

constexpr std::size_t readerBufferSize = 1 << 16;
constexpr char ctrlZ = 26;

// The bytes of a DOS file's end: its Ctrl-Z and the padding some DOS
// tools add after it.
bool EndMarkByte(char c) { return c == ctrlZ || c == '\r' || c == '\n' || c == '\0'; }

// Whether the file holds nothing but end-mark bytes past what has been
// read, looked at without moving its offset. A file that cannot be looked
// ahead in (a pipe) is taken to end there, as a DOS file would.
bool RestIsEndMark(TextReader& reader) {
  off_t offset = reader.readAt >= 0 ? static_cast<off_t>(reader.readAt) : lseek(reader.descriptor, 0, SEEK_CUR);
  if (offset < 0) return true;
  std::vector<char> ahead(readerBufferSize);
  for (;;) {
    ssize_t got = FaultableReadAt(reader.descriptor, ahead.data(), ahead.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RuntimeError(diskReadError, FileLocation("read of", reader.name, reader.nativePath));
    if (got == 0) return true;
    if (!std::all_of(ahead.data(), ahead.data() + got, EndMarkByte)) return false;
    offset += got;
  }
}

// The Ctrl-Z among the buffer's bytes that ends the file, or null: one
// that only end-mark bytes follow. Any other is a byte of its line, line
// noise in a log.
const char* EndMarkIn(TextReader& reader, const char* ctrlZAt) {
  const char* end = reader.buffer.data() + reader.filled;
  while (ctrlZAt != nullptr) {
    const char* other = std::find_if_not(ctrlZAt + 1, end, EndMarkByte);
    if (other == end) return RestIsEndMark(reader) ? ctrlZAt : nullptr;
    ctrlZAt = static_cast<const char*>(std::memchr(other, ctrlZ, static_cast<std::size_t>(end - other)));
  }
  return nullptr;
}

// The buffer's bytes cut before the Ctrl-Z that ends the file, if they
// hold it.
void CutAtEndMark(TextReader& reader) {
  const void* ctrlZAt = std::memchr(reader.buffer.data(), ctrlZ, reader.filled);
  const char* endMark = ctrlZAt != nullptr ? EndMarkIn(reader, static_cast<const char*>(ctrlZAt)) : nullptr;
  if (endMark != nullptr) {
    reader.filled = static_cast<std::size_t>(endMark - reader.buffer.data());
    reader.ctrlZ = true;
  }
}

// The line ends of the bytes read, and the word of all ones after them.
void MarkBufferLineEnds(TextReader& reader) {
  std::size_t words = reader.buffer.size() / 64 + 2;
  if (reader.lineEnds.size() != words) reader.lineEnds.assign(words, 0);
  MarkLineEnds(reader.buffer.data(), reader.filled, reader.lineEnds.data());
  reader.lineEnds[(reader.filled + 63) / 64] = ~std::uint64_t{0};
  reader.marked = reader.filled;
}

// Fills the reader's buffer; false at the end of the file. The buffer's
// lines stop before the Ctrl-Z that ends the file.
bool FillReader(TextReader& reader) {
  if (reader.physicalEnd || reader.ctrlZ) return false;
  for (;;) {
    ssize_t got = reader.readAt < 0
                      ? FaultableRead(reader.descriptor, reader.buffer.data(), reader.buffer.size())
                      : FaultableReadAt(reader.descriptor, reader.buffer.data(), reader.buffer.size(), reader.readAt);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RuntimeError(diskReadError, FileLocation("read of", reader.name, reader.nativePath));
    if (reader.readAt >= 0) reader.readAt += got;
    reader.position = 0;
    reader.filled = static_cast<std::size_t>(got);
    reader.physicalEnd = got == 0;
    reader.marked = 0;
    if (!reader.ownWorkFile) {
      CutAtEndMark(reader);
      MarkBufferLineEnds(reader);
    }
    return reader.filled > 0;
  }
}

}  // namespace

TextReader::~TextReader() {
  if (descriptor >= 0) close(descriptor);
}

namespace {

// What OpenInput gives for a file that is not of the kind asked for.
constexpr int notOfItsKind = -1;

// The input opened for reading, without waiting (a FIFO planted for a
// regular file would hold the run for ever), and judged by what was
// opened: 0 with the descriptor, notOfItsKind, or the error. A FIFO that
// the user named is opened as any program opens it, waiting for its
// writer.
int OpenInput(TextReader& reader, InputKind kind, WalkedPath& place, int& descriptor) {
  int error = WalkPath(reader.nativePath, /*followLast*/ true, place);
  if (error != 0) return error;
  int nonBlocking = kind == InputKind::regularFile ? O_NONBLOCK : 0;
  descriptor = OpenWalked(FileOperation::open, place, O_RDONLY | nonBlocking);
  if (descriptor < 0) return errno;
  struct stat info;
  bool accepted =
      fstat(descriptor, &info) == 0 &&
      (S_ISREG(info.st_mode) || (kind == InputKind::namedByUser && !S_ISDIR(info.st_mode) && !S_ISSOCK(info.st_mode)));
  int flags = fcntl(descriptor, F_GETFL);
  if (!accepted || flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(descriptor);
    descriptor = -1;
    return notOfItsKind;
  }
  return 0;
}

}  // namespace

void OpenTextReader(TextReader& reader, std::string_view dosPath, InputKind kind) {
  reader.name = std::string(dosPath);
  reader.nativePath = ResolveDosPath(dosPath);
  WalkedPath place;
  int descriptor = -1;
  int error = OpenInput(reader, kind, place, descriptor);
  if (error != 0) StopOnWalk(error == notOfItsKind ? EACCES : error, place, reader.nativePath, "open", reader.name);
  StartTextReader(reader, descriptor);
}

bool TryOpenTextReader(TextReader& reader, std::string_view dosPath) {
  reader.name = std::string(dosPath);
  reader.nativePath = ResolveDosPath(dosPath);
  WalkedPath place;
  int descriptor = -1;
  int error = OpenInput(reader, InputKind::regularFile, place, descriptor);
  if (error == 0) {
    StartTextReader(reader, descriptor);
    return true;
  }
  if (error == notOfItsKind || error == ENOENT || !place.refusedLink.empty()) return false;
  StopOnOpen(error, reader.nativePath, "open", reader.name);
}

void StartTextReader(TextReader& reader, int descriptor) {
  reader.descriptor = descriptor;
  reader.buffer.resize(readerBufferSize);
  reader.position = reader.filled = reader.marked = 0;
  reader.physicalEnd = descriptor < 0;
  reader.ctrlZ = false;
  reader.ownWorkFile = false;
  reader.readAt = -1;
}

void OpenTextReaderAt(TextReader& reader, const TextReader& file, std::uint64_t offset, std::size_t bufferSize) {
  reader.name = file.name;
  reader.nativePath = file.nativePath;
  int descriptor = FaultableDuplicate(file.descriptor);
  if (descriptor < 0) StopOnOpen(errno, reader.nativePath, "open", reader.name);
  StartTextReader(reader, descriptor);
  std::vector<char>(bufferSize).swap(reader.buffer);
  reader.ownWorkFile = file.ownWorkFile;
  reader.readAt = static_cast<std::int64_t>(offset);
}

bool TextAtEnd(TextReader& reader) { return reader.position == reader.filled && !FillReader(reader); }

[[gnu::noinline]] std::string_view NextLineAcrossBlocks(TextReader& reader, std::size_t capacity) {
  reader.kept.clear();
  bool split = false;
  while (reader.position < reader.filled || FillReader(reader)) {
    const char* bytes = reader.buffer.data();
    auto end = static_cast<std::size_t>(FindLineEnd(bytes + reader.position, bytes + reader.filled) - bytes);
    std::string_view piece(bytes + reader.position, end - reader.position);
    reader.position = end;
    if (split || end == reader.filled) {
      reader.kept.append(piece.substr(0, capacity - reader.kept.size()));
      split = true;
      if (end == reader.filled) continue;  // the line runs on in the next block
    }
    ++reader.position;                              // the CR or LF
    bool lfMayFollow = reader.buffer[end] == '\r';  // the LF of a CR LF is skipped
    if (lfMayFollow && reader.position < reader.filled) {
      if (reader.buffer[reader.position] == '\n') ++reader.position;
      lfMayFollow = false;
    }
    if (!split) {
      std::string_view line = piece.substr(0, capacity);
      if (reader.position < reader.filled) return line;
      reader.kept.assign(line);  // the buffer is filled anew before the next line
    }
    // A CR that ends the buffer: its LF may start the next block.
    if (lfMayFollow && FillReader(reader) && reader.buffer[0] == '\n') ++reader.position;
    return reader.kept;
  }
  return reader.kept;
}

std::string_view NextTextLineOfAtLeast(TextReader& reader, std::size_t capacity, std::size_t shortest,
                                       std::size_t longest) {
  std::size_t start = reader.position;
  if (reader.filled - start > longest + 2) {
    const char* line = reader.buffer.data() + start;
    if (line[longest] == '\r' && line[longest + 1] == '\n') {
      reader.position = start + longest + 2;
      return std::string_view(line, std::min(longest, capacity));
    }
  }
  if (reader.filled - start > shortest) {
    // The line's end looked for from its `shortest`th character on.
    const char* bytes = reader.buffer.data();
    auto end = static_cast<std::size_t>(FindLineEnd(bytes + start + shortest, bytes + reader.filled) - bytes);
    std::string_view line = TakeLineEndingAt(reader, start, end, capacity);
    if (line.data() != nullptr) return line;
  }
  return NextTextLine(reader, capacity);
}

void ReadTextLine(TextReader& reader, std::string& line, std::size_t capacity) {
  line.assign(NextTextLine(reader, capacity));
}

void CloseTextReader(TextReader& reader) {
  int descriptor = reader.descriptor;
  reader.descriptor = -1;
  if (descriptor >= 0 && FaultableClose(descriptor) != 0)
    RuntimeError(diskReadError, FileLocation("close of", reader.name, reader.nativePath));
}
