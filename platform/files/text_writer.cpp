#include "platform/files/text_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/dos_paths.h"
#include "platform/files/file_calls.h"
#include "platform/files/safe_replacement.h"
#include "platform/files/unfinished_files.h"
#include "platform/system/runtime_error.h"

namespace {

constexpr std::size_t writerBufferSize = 1 << 16;

void FlushWriter(TextWriter& writer) {
  std::size_t sent = 0;
  while (sent < writer.used) {
    ssize_t put = FaultableWrite(writer.descriptor, writer.buffer.data() + sent, writer.used - sent);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) RuntimeError(diskWriteError, FileLocation("write of", writer.name, writer.nativePath));
    sent += static_cast<std::size_t>(put);
  }
  writer.sent += writer.used;
  writer.used = 0;
}

// How a file written in place is opened: one made new also for reading, so
// that what was written can be read back (CloseTextWriterToRead); one there
// already (a device, say) for writing alone, as that may be all it allows.
int DirectWriteMode(bool existing) { return existing ? O_WRONLY : O_RDWR; }

// A writer made ready for a new file at `dosPath`.
void StartWriter(TextWriter& writer, std::string_view dosPath) {
  if (writer.descriptor >= 0) close(writer.descriptor);  // left open by an earlier stop
  writer.descriptor = -1;
  writer.name = std::string(dosPath);
  writer.nativePath = ResolveDosPath(dosPath);
  writer.stagingPath.clear();
  writer.stagingName.clear();
  writer.used = 0;
  writer.sent = 0;
}

// Makes room for a new file: a regular file with one link in its place (a
// run that was killed left it) is removed, anything else stops the create.
void RemoveStaleFile(const TextWriter& writer) {
  struct stat info;
  if (fstatat(writer.place.directory, writer.place.last.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return;  // nothing there, or the create tells why
  }
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1) StopAtCreate(writer.nativePath, writer.name);
  if (FaultableUnlink(writer.place.directory, writer.place.last.c_str()) != 0) {
    StopOnOpen(errno, writer.nativePath, "create", writer.name);
  }
}

// Opens the file to be written in place (a device, a file of a direct
// write), truncated. A FIFO or a socket is refused: nobody may read it
// while the run waits for ever, holding its lock. It is opened without
// waiting for a reader, then waits as any file for its writes.
void OpenDirectly(TextWriter& writer, bool existing) {
  writer.descriptor =
      OpenWalked(FileOperation::create, writer.place, DirectWriteMode(existing) | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
  if (writer.descriptor < 0) StopOnOpen(errno, writer.nativePath, "create", writer.name);
  struct stat info;
  int flags = fcntl(writer.descriptor, F_GETFL);
  if (fstat(writer.descriptor, &info) != 0 || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || flags < 0 ||
      fcntl(writer.descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    StopAtCreate(writer.nativePath, writer.name);
  }
}

// A second descriptor of a staging file, which holds its lock after the
// first is closed and until the rename has put the file in place, so that
// no other run takes the complete file for a dead run's (a file kept open
// to be read holds it with its own). Should the descriptor not be had, the
// lock ends with the close: the moment to the rename is short.
struct LockHolder {
  int descriptor;
  explicit LockHolder(int of) : descriptor(of < 0 ? -1 : fcntl(of, F_DUPFD_CLOEXEC, 0)) {}
  ~LockHolder() {
    if (descriptor >= 0) close(descriptor);
  }
};

}  // namespace

TextWriter::~TextWriter() {
  if (descriptor >= 0) close(descriptor);
  if (stagingPath.empty()) return;
  unlinkat(place.directory, stagingName.c_str(), 0);
  ForgetUnfinished(stagingPath);
}

void CreateTextWriter(TextWriter& writer, std::string_view dosPath, bool safeReplace) {
  StartWriter(writer, dosPath);
  int error = WalkPath(writer.nativePath, /*followLast*/ true, writer.place);
  if (error != 0) StopOnWalk(error, writer.place, writer.nativePath, "create", writer.name);
  // The one look at the file there: what it is decides how it is written,
  // and a regular file gives the new one its owner and mode.
  struct stat info;
  const char* last = writer.place.last.c_str();
  bool existing = fstatat(writer.place.directory, last, &info, AT_SYMLINK_NOFOLLOW) == 0;
  if (existing && (S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode))) StopAtCreate(writer.nativePath, writer.name);
  if (safeReplace && (!existing || S_ISREG(info.st_mode))) {
    // The rename would replace a file that we may not write: refused as a direct write would be.
    if (existing && faccessat(writer.place.directory, last, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
      StopOnOpen(errno, writer.nativePath, "create", writer.name);
    }
    CreateStagingFile(writer.place, writer.nativePath, writer.name, existing ? &info : nullptr, writer.stagingName,
                      writer.stagingPath, writer.descriptor);
  } else {
    OpenDirectly(writer, existing);
  }
}

void CreateNewTextWriter(TextWriter& writer, std::string_view dosPath) {
  StartWriter(writer, dosPath);
  int error = WalkPath(writer.nativePath, /*followLast*/ false, writer.place);
  if (error != 0) StopOnWalk(error, writer.place, writer.nativePath, "create", writer.name);
  RemoveStaleFile(writer);
  SignalsHeld held;
  // Open for reading too: its rows are read back from this descriptor.
  int descriptor = OpenWalked(FileOperation::create, writer.place, O_RDWR | O_CREAT | O_EXCL, 0666);
  error = KeepNoted(descriptor, writer.nativePath);
  if (error != 0) StopOnOpen(error, writer.nativePath, "create", writer.name);
  writer.descriptor = descriptor;
}

void DiscardNewTextWriter(TextWriter& writer) {
  if (writer.descriptor >= 0) close(writer.descriptor);
  writer.descriptor = -1;
  writer.used = 0;
  if (!IsUnfinished(writer.nativePath)) return;
  if (writer.place.directory >= 0) unlinkat(writer.place.directory, writer.place.last.c_str(), 0);
  ForgetUnfinished(writer.nativePath);
}

void WriteTextPiece(TextWriter& writer, std::string_view text) {
  if (writer.buffer.empty()) writer.buffer.resize(writerBufferSize);  // made at the first write
  while (!text.empty()) {
    if (writer.used == writer.buffer.size()) FlushWriter(writer);
    std::size_t length = std::min(text.size(), writer.buffer.size() - writer.used);
    std::memcpy(writer.buffer.data() + writer.used, text.data(), length);
    writer.used += length;
    text.remove_prefix(length);
  }
}

void WriteTextLine(TextWriter& writer, std::string_view text) {
  // Most lines fit into the room the buffer has left: one copy and the CR LF.
  if (writer.buffer.size() - writer.used >= text.size() + 2) {
    char* at = writer.buffer.data() + writer.used;
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\r';
    at[text.size() + 1] = '\n';
    writer.used += text.size() + 2;
    return;
  }
  WriteTextPiece(writer, text);
  WriteTextPiece(writer, "\r\n");
}

namespace {

// CloseTextWriter, the descriptor given back open when `keepOpen` (the
// rename goes ahead of its close then); -1 when it is closed.
int FinishWriter(TextWriter& writer, bool keepOpen) {
  FlushWriter(writer);
  bool staged = !writer.stagingPath.empty();
  if (staged && FaultableSync(writer.descriptor) != 0) {
    RuntimeError(diskWriteError, FileLocation("sync of", writer.name, writer.nativePath));
  }
  LockHolder lock(staged && !keepOpen ? writer.descriptor : -1);
  int descriptor = writer.descriptor;
  writer.descriptor = -1;
  if (!keepOpen && FaultableClose(descriptor) != 0) {
    RuntimeError(diskWriteError, FileLocation("close of", writer.name, writer.nativePath));
  }
  if (staged) {
    if (FaultableRename(writer.place.directory, writer.stagingName.c_str(), writer.place.last.c_str()) != 0) {
      int error = errno;
      if (keepOpen) close(descriptor);
      // A rename refused (a sticky directory's file of another user) is no
      // write error.
      bool refused = error == EPERM || error == EACCES;
      RuntimeError(refused ? accessDenied : diskWriteError, FileLocation("rename of", writer.name, writer.nativePath));
    }
    ForgetUnfinished(writer.stagingPath);
    writer.stagingPath.clear();
  }
  return keepOpen ? descriptor : -1;
}

}  // namespace

void CloseTextWriter(TextWriter& writer) { FinishWriter(writer, false); }

void CloseTextWriterToRead(TextWriter& writer, TextReader& reader) {
  int descriptor = FinishWriter(writer, true);
  reader.name = writer.name;
  reader.nativePath = writer.nativePath;
  int mode = fcntl(descriptor, F_GETFL);
  if (mode < 0 || (mode & O_ACCMODE) != O_RDWR) {
    close(descriptor);
    descriptor = -1;
  } else if (lseek(descriptor, 0, SEEK_SET) != 0) {
    close(descriptor);
    RuntimeError(diskReadError, FileLocation("read of", reader.name, reader.nativePath));
  }
  StartTextReader(reader, descriptor);
}

namespace {

// The system's page size, the unit of its page cache.
std::uint64_t PageSize() {
  static const long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<std::uint64_t>(size) : 4096;
}

// The rest of the source read straight into the writer's buffer, written
// out each time it is full.
void CopyThroughBuffer(TextReader& source, TextWriter& target) {
  if (target.buffer.empty()) target.buffer.resize(writerBufferSize);
  for (;;) {
    if (target.used == target.buffer.size()) FlushWriter(target);
    ssize_t got =
        FaultableRead(source.descriptor, target.buffer.data() + target.used, target.buffer.size() - target.used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RuntimeError(diskReadError, FileLocation("read of", source.name, source.nativePath));
    if (got == 0) return;
    target.used += static_cast<std::size_t>(got);
  }
}

// The rest of the source copied inside the system; false, with nothing
// copied, when the system cannot copy between the two.
bool CopyInSystem(TextReader& source, TextWriter& target) {
  FlushWriter(target);
  bool begun = false;
  for (;;) {
    ssize_t copied = FaultableCopyRange(source.descriptor, target.descriptor, std::size_t{1} << 30);
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0 && !begun && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
      return false;
    }
    if (copied < 0) RuntimeError(diskWriteError, FileLocation("write of", target.name, target.nativePath));
    if (copied == 0) return true;
    begun = true;
    target.sent += static_cast<std::uint64_t>(copied);
  }
}

}  // namespace

bool CopyRestOfFile(TextReader& source, TextWriter& target) {
  if (source.position != source.filled || source.ctrlZ) return false;  // bytes already taken into the buffer
  if (source.readAt >= 0) return false;                                // read at offsets of its own, not the file's
  struct stat from;
  struct stat to;
  if (fstat(source.descriptor, &from) != 0 || fstat(target.descriptor, &to) != 0 || !S_ISREG(from.st_mode) ||
      !S_ISREG(to.st_mode) || (from.st_dev == to.st_dev && from.st_ino == to.st_ino)) {
    return false;
  }
  // A copy inside the system into a place of another offset within its page
  // than the source's fills the target's page cache with pieces of pages,
  // each dearer to write, sync and free than a whole one: through the
  // buffer, the target's pages are written whole.
  off_t sourceOffset = lseek(source.descriptor, 0, SEEK_CUR);
  bool pagesAgree =
      sourceOffset >= 0 && static_cast<std::uint64_t>(sourceOffset) % PageSize() == TextWriterSize(target) % PageSize();
  if (!pagesAgree || !CopyInSystem(source, target)) CopyThroughBuffer(source, target);
  source.physicalEnd = true;
  source.position = source.filled = source.marked = 0;
  return true;
}

void DeleteFile(std::string_view dosPath) {
  std::string nativePath = ResolveDosPath(dosPath);
  WalkedPath place;
  int error = WalkPath(nativePath, /*followLast*/ false, place);
  if (error != 0) StopOnWalk(error, place, nativePath, "delete", std::string(dosPath));
  if (FaultableUnlink(place.directory, place.last.c_str()) != 0) {
    StopOnOpen(errno, nativePath, "delete", std::string(dosPath));
  }
  ForgetUnfinished(nativePath);
}
