#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/runtime_error.h"

namespace {

constexpr std::size_t fileBufferSize = 1 << 16;
constexpr char ctrlZ = 26;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// True, with errno set to it, when an injected fault fails the operation
// about to be done.
bool FaultInjected(FileOperation operation) {
  int error = InjectedFileFault(operation);
  if (error != 0) errno = error;
  return error != 0;
}

// close(2), failing also by an injected fault; the descriptor is given up
// either way, as close gives it up when it fails.
int CloseFile(int descriptor) {
  int error = InjectedFileFault(FileOperation::close);
  if (close(descriptor) != 0) return -1;
  if (error != 0) errno = error;
  return error != 0 ? -1 : 0;
}

bool PathExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> DirectoryNames(const std::string& directory) {
  std::vector<std::string> names;
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return names;
  while (dirent* entry = readdir(listing)) names.emplace_back(entry->d_name);
  closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

// The name of `component` as it stands in `directory`: exact, else the
// first case variant in byte order, else as written.
std::string MatchComponent(const std::string& directory, const std::string& component) {
  if (component == "." || component == ".." || PathExists(directory + component)) return component;
  for (const std::string& name : DirectoryNames(directory)) {
    if (SameIgnoringCase(name, component)) return name;
  }
  return component;
}

std::string ParentOf(const std::string& nativePath) {
  std::size_t slash = nativePath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : nativePath.substr(0, slash);
}

// The DOS error number for a failed open, create or delete.
int OpenErrorNumber(int error, const std::string& nativePath) {
  switch (error) {
    case ENOENT:
      return IsDirectory(ParentOf(nativePath)) ? fileNotFound : pathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return pathNotFound;
    default:
      return accessDenied;
  }
}

[[noreturn]] void StopOnOpen(int error, const std::string& nativePath, std::string_view operation,
                             const std::string& name) {
  RuntimeError(OpenErrorNumber(error, nativePath), FileLocation(std::string(operation) + " of", name, nativePath));
}

// Files made by this program and not finished yet, for RemoveUnfinishedFiles:
// fixed slots of plain bytes, which a signal handler may read.
struct UnfinishedFile {
  volatile sig_atomic_t used;
  char path[PATH_MAX];
};
UnfinishedFile unfinishedFiles[8];

// Notes the file as unfinished (once); 0, or the error of a path too long
// for any file (ENAMETOOLONG) or of no free slot (EMFILE).
int NoteUnfinished(const std::string& path) {
  if (path.size() >= PATH_MAX) return ENAMETOOLONG;
  UnfinishedFile* empty = nullptr;
  for (UnfinishedFile& file : unfinishedFiles) {
    if (file.used && path == file.path) return 0;
    if (!file.used && empty == nullptr) empty = &file;
  }
  if (empty == nullptr) return EMFILE;
  std::memcpy(empty->path, path.c_str(), path.size() + 1);
  empty->used = 1;
  return 0;
}

void ForgetUnfinished(const std::string& path) {
  for (UnfinishedFile& file : unfinishedFiles) {
    if (file.used && path == file.path) file.used = 0;
  }
}

// Holds every signal back for its life, so that no file is made without
// being noted as unfinished.
struct SignalsHeld {
  sigset_t previous;
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
};

// Notes the file just made (`descriptor`, -1 when making it failed) as
// unfinished, or removes it again when it cannot be noted; 0 or the error.
int KeepNoted(int descriptor, const std::string& path) {
  if (descriptor < 0) return errno;
  int error = NoteUnfinished(path);
  if (error != 0) {
    close(descriptor);
    unlink(path.c_str());
  }
  return error;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (WildcardMatch(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && LowerAscii(pattern[0]) != LowerAscii(name[0])) return false;
  return WildcardMatch(pattern.substr(1), name.substr(1));
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Offset in the reader's buffer of the next `byte` from its position on, or
// `filled` when the buffer holds none.
std::size_t OffsetOfNext(const TextReader& reader, char byte) {
  const char* from = reader.buffer.data() + reader.position;
  const void* found = std::memchr(from, byte, reader.filled - reader.position);
  return found == nullptr ? reader.filled : static_cast<std::size_t>(static_cast<const char*>(found) - reader.buffer.data());
}

// Fills the reader's buffer; false at the end of the file. The buffer's
// lines stop before a Ctrl-Z, which ends the file.
bool FillReader(TextReader& reader) {
  if (reader.physicalEnd || reader.ctrlZ) return false;
  for (;;) {
    ssize_t got = FaultInjected(FileOperation::read) ? -1 : read(reader.descriptor, reader.buffer.data(), reader.buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RuntimeError(diskReadError, FileLocation("read of", reader.name, reader.nativePath));
    reader.position = 0;
    reader.filled = static_cast<std::size_t>(got);
    reader.physicalEnd = got == 0;
    const void* ctrlZAt = std::memchr(reader.buffer.data(), ctrlZ, reader.filled);
    if (ctrlZAt != nullptr) {
      reader.filled = static_cast<std::size_t>(static_cast<const char*>(ctrlZAt) - reader.buffer.data());
      reader.ctrlZ = true;
    }
    reader.nextCr = OffsetOfNext(reader, '\r');
    reader.nextLf = OffsetOfNext(reader, '\n');
    return reader.filled > 0;
  }
}

void FlushWriter(TextWriter& writer) {
  std::size_t sent = 0;
  while (sent < writer.used) {
    ssize_t put = FaultInjected(FileOperation::write) ? -1 : write(writer.descriptor, writer.buffer.data() + sent, writer.used - sent);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) RuntimeError(diskWriteError, FileLocation("write of", writer.name, writer.nativePath));
    sent += static_cast<std::size_t>(put);
  }
  writer.used = 0;
}

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The old file's owner and group where this user may give them, else its
// group alone where that may be given; otherwise the new file keeps ours.
void KeepOwnerAndGroup(int descriptor, const struct stat& old) {
  if (fchown(descriptor, old.st_uid, old.st_gid) == 0) return;
  [[maybe_unused]] int groupKept = fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
}

// Opens a new file beside `nativePath` for a safe replacement.
int CreateStagingFile(TextWriter& writer) {
  std::string directory = ParentOf(writer.nativePath);
  std::string base = writer.nativePath.substr(writer.nativePath.rfind('/') + 1);
  writer.stagingPath = (writer.nativePath.find('/') == std::string::npos ? "" : directory + "/") + "." + base +
                       ".new-XXXXXX";
  SignalsHeld held;
  int descriptor = FaultInjected(FileOperation::create) ? -1 : mkstemp(writer.stagingPath.data());
  int error = KeepNoted(descriptor, writer.stagingPath);
  if (error != 0) {
    writer.stagingPath.clear();
    StopOnOpen(error, writer.nativePath, "create", writer.name);
  }
  struct stat old;
  if (stat(writer.nativePath.c_str(), &old) != 0) {
    fchmod(descriptor, 0666 & ~CurrentUmask());
    return descriptor;
  }
  KeepOwnerAndGroup(descriptor, old);
  fchmod(descriptor, old.st_mode & 07777);  // after the owner: a change of owner may clear set-id bits
  return descriptor;
}

// The file that a safe replacement replaces: the target of a symbolic link
// (so that the link stays), else the path itself; empty for a link that
// leads nowhere, which is written through as it stands.
std::string ReplacedFile(const std::string& nativePath) {
  struct stat info;
  if (lstat(nativePath.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return nativePath;
  char* target = realpath(nativePath.c_str(), nullptr);
  if (target == nullptr) return {};
  std::string path(target);
  std::free(target);
  return path;
}

// A writer made ready for a new file at `dosPath`.
void StartWriter(TextWriter& writer, std::string_view dosPath) {
  if (writer.descriptor >= 0) close(writer.descriptor);  // left open by an earlier stop
  writer.descriptor = -1;
  writer.name = std::string(dosPath);
  writer.nativePath = ResolveDosPath(dosPath);
  writer.stagingPath.clear();
  writer.used = 0;
}

// Makes room for a new file: a regular file with one link in its place (a
// run that was killed left it) is removed, anything else stops the create.
void RemoveStaleFile(const TextWriter& writer) {
  struct stat info;
  if (lstat(writer.nativePath.c_str(), &info) != 0) return;  // nothing there, or the create tells why
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1) {
    RuntimeError(accessDenied, FileLocation("create of", writer.name, writer.nativePath));
  }
  if (FaultInjected(FileOperation::remove) || unlink(writer.nativePath.c_str()) != 0) {
    StopOnOpen(errno, writer.nativePath, "create", writer.name);
  }
}

// What makes a path one file: a regular file's device and inode, or, for a
// name not there yet, its directory's and the name. Unknown for a device or
// a missing directory, which are the same as nothing.
struct FileIdentity {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string newName;
};

FileIdentity IdentityOf(std::string_view dosPath) {
  std::string nativePath = ResolveDosPath(dosPath);
  struct stat info;
  if (stat(nativePath.c_str(), &info) == 0) return {S_ISREG(info.st_mode), info.st_dev, info.st_ino, ""};
  if (errno != ENOENT || stat(ParentOf(nativePath).c_str(), &info) != 0) return {};
  return {true, info.st_dev, info.st_ino, nativePath.substr(nativePath.rfind('/') + 1)};
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode && a.newName == b.newName;
}

// The location of a failed lock operation: the directory by the file it
// holds, and by its whole host path (a relative "." would tell nothing).
std::string LockLocation(std::string_view operation, const DirectoryLock& lock) {
  char* absolute = realpath(lock.nativePath.c_str(), nullptr);
  std::string host = absolute != nullptr ? absolute : lock.nativePath;
  std::free(absolute);
  return FileLocation(operation, lock.name, host);
}

// Takes the lock with the flock operation; false when LOCK_NB finds it held.
// flock is BSD's, not POSIX: Linux, the BSDs and macOS have it.
bool TakeLock(DirectoryLock& lock, int operation) {
  for (;;) {
    if (!FaultInjected(FileOperation::lock) && flock(lock.descriptor, operation) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    RuntimeError(accessDenied, LockLocation("lock of", lock));
  }
}

}  // namespace

std::string FileLocation(std::string_view operation, std::string_view name, std::string_view nativePath) {
  std::string location = std::string(operation) + " " + std::string(name);
  if (nativePath != name) location += " (" + std::string(nativePath) + ")";
  return location;
}

std::string ResolveDosPath(std::string_view dosPath) {
  if (dosPath.size() >= 2 && dosPath[1] == ':' &&
      ((dosPath[0] >= 'A' && dosPath[0] <= 'Z') || (dosPath[0] >= 'a' && dosPath[0] <= 'z'))) {
    dosPath.remove_prefix(2);
  }
  bool fromRoot = !dosPath.empty() && (dosPath[0] == '\\' || dosPath[0] == '/');
  std::string resolved(fromRoot ? "/" : "");
  std::string directory(resolved);  // prefix for looking up the next component
  std::string component;
  bool searching = true;
  for (std::size_t i = 0; i <= dosPath.size(); ++i) {
    bool separator = i == dosPath.size() || dosPath[i] == '\\' || dosPath[i] == '/';
    if (!separator) {
      component += dosPath[i];
      continue;
    }
    if (component.empty()) continue;
    std::string name = searching ? MatchComponent(directory, component) : component;
    searching = searching && PathExists(directory + name);
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    resolved += name;
    directory = resolved + "/";
    component.clear();
  }
  if (!dosPath.empty() && (dosPath.back() == '\\' || dosPath.back() == '/') && resolved.back() != '/') {
    resolved += '/';
  }
  return resolved;
}

bool FindFirstFile(std::string_view dosName) {
  std::size_t split = dosName.find_last_of("\\/");
  std::string_view pattern = split == std::string_view::npos ? dosName : dosName.substr(split + 1);
  std::string directory;
  if (split != std::string_view::npos) {
    directory = ResolveDosPath(dosName.substr(0, split + 1));
    if (directory.empty() || directory.back() != '/') directory += '/';
  } else if (dosName.size() >= 2 && dosName[1] == ':') {
    pattern.remove_prefix(2);
  }
  if (pattern.empty()) return false;
  for (const std::string& name : DirectoryNames(directory)) {
    if (name[0] != '.' && WildcardMatch(pattern, name) && IsRegularFile(directory + name)) return true;
  }
  return false;
}

TextReader::~TextReader() {
  if (descriptor >= 0) close(descriptor);
}

void OpenTextReader(TextReader& reader, std::string_view dosPath) {
  reader.name = std::string(dosPath);
  reader.nativePath = ResolveDosPath(dosPath);
  int descriptor = FaultInjected(FileOperation::open) ? -1 : open(reader.nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) StopOnOpen(errno, reader.nativePath, "open", reader.name);
  struct stat info;
  if (fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(descriptor);
    RuntimeError(accessDenied, FileLocation("open of", reader.name, reader.nativePath));
  }
  reader.descriptor = descriptor;
  reader.buffer.resize(fileBufferSize);
  reader.position = reader.filled = 0;
  reader.physicalEnd = reader.ctrlZ = false;
}

bool TextAtEnd(TextReader& reader) {
  return reader.position == reader.filled && !FillReader(reader);
}

std::string_view NextTextLine(TextReader& reader, std::size_t capacity) {
  reader.kept.clear();
  bool split = false;
  while (reader.position < reader.filled || FillReader(reader)) {
    if (reader.nextCr < reader.position) reader.nextCr = OffsetOfNext(reader, '\r');
    if (reader.nextLf < reader.position) reader.nextLf = OffsetOfNext(reader, '\n');
    std::size_t end = std::min(reader.nextCr, reader.nextLf);
    std::string_view piece(reader.buffer.data() + reader.position, end - reader.position);
    reader.position = end;
    if (split || end == reader.filled) {
      reader.kept.append(piece.substr(0, capacity - reader.kept.size()));
      split = true;
      if (end == reader.filled) continue;  // the line runs on in the next block
    }
    ++reader.position;  // the CR or LF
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

void ReadTextLine(TextReader& reader, std::string& line, std::size_t capacity) {
  line.assign(NextTextLine(reader, capacity));
}

void CloseTextReader(TextReader& reader) {
  int descriptor = reader.descriptor;
  reader.descriptor = -1;
  if (descriptor >= 0 && CloseFile(descriptor) != 0) RuntimeError(diskReadError, FileLocation("close of", reader.name, reader.nativePath));
}

TextWriter::~TextWriter() {
  if (descriptor >= 0) close(descriptor);
  if (stagingPath.empty()) return;
  unlink(stagingPath.c_str());
  ForgetUnfinished(stagingPath);
}

void CreateTextWriter(TextWriter& writer, std::string_view dosPath, bool safeReplace) {
  StartWriter(writer, dosPath);
  struct stat info;
  bool existing = stat(writer.nativePath.c_str(), &info) == 0;
  if (existing && S_ISDIR(info.st_mode)) RuntimeError(accessDenied, FileLocation("create of", writer.name, writer.nativePath));
  std::string replaced = safeReplace ? ReplacedFile(writer.nativePath) : std::string();
  if (!replaced.empty() && (!existing || S_ISREG(info.st_mode)) && IsDirectory(ParentOf(replaced))) {
    writer.nativePath = replaced;
    // The rename would replace a file that we may not write: refused as a direct write would be.
    if (existing && faccessat(AT_FDCWD, replaced.c_str(), W_OK, AT_EACCESS) != 0) {
      StopOnOpen(errno, writer.nativePath, "create", writer.name);
    }
    writer.descriptor = CreateStagingFile(writer);
  } else {
    writer.descriptor = FaultInjected(FileOperation::create)
                            ? -1
                            : open(writer.nativePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (writer.descriptor < 0) StopOnOpen(errno, writer.nativePath, "create", writer.name);
  }
}

void CreateNewTextWriter(TextWriter& writer, std::string_view dosPath) {
  StartWriter(writer, dosPath);
  RemoveStaleFile(writer);
  SignalsHeld held;
  int descriptor = FaultInjected(FileOperation::create)
                       ? -1
                       : open(writer.nativePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  int error = KeepNoted(descriptor, writer.nativePath);
  if (error != 0) StopOnOpen(error, writer.nativePath, "create", writer.name);
  writer.descriptor = descriptor;
}

void DiscardNewTextWriter(TextWriter& writer) {
  if (writer.descriptor >= 0) close(writer.descriptor);
  writer.descriptor = -1;
  writer.used = 0;
  unlink(writer.nativePath.c_str());
  ForgetUnfinished(writer.nativePath);
}

void WriteTextPiece(TextWriter& writer, std::string_view text) {
  if (writer.buffer.empty()) writer.buffer.resize(fileBufferSize);  // made at the first write
  while (!text.empty()) {
    if (writer.used == writer.buffer.size()) FlushWriter(writer);
    std::size_t length = std::min(text.size(), writer.buffer.size() - writer.used);
    std::memcpy(writer.buffer.data() + writer.used, text.data(), length);
    writer.used += length;
    text.remove_prefix(length);
  }
}

void WriteTextLine(TextWriter& writer, std::string_view text) {
  WriteTextPiece(writer, text);
  WriteTextPiece(writer, "\r\n");
}

void CloseTextWriter(TextWriter& writer) {
  FlushWriter(writer);
  if (!writer.stagingPath.empty() && (FaultInjected(FileOperation::sync) || fsync(writer.descriptor) != 0)) {
    RuntimeError(diskWriteError, FileLocation("write of", writer.name, writer.nativePath));
  }
  int descriptor = writer.descriptor;
  writer.descriptor = -1;
  if (CloseFile(descriptor) != 0) RuntimeError(diskWriteError, FileLocation("close of", writer.name, writer.nativePath));
  if (writer.stagingPath.empty()) return;
  if (FaultInjected(FileOperation::rename) || rename(writer.stagingPath.c_str(), writer.nativePath.c_str()) != 0) {
    RuntimeError(diskWriteError, FileLocation("close of", writer.name, writer.nativePath));
  }
  ForgetUnfinished(writer.stagingPath);
  writer.stagingPath.clear();
}

bool CopyRestInSystem(TextReader& source, TextWriter& target) {
  if (source.position != source.filled || source.ctrlZ) return false;  // bytes already taken into the buffer
  struct stat from;
  struct stat to;
  if (fstat(source.descriptor, &from) != 0 || fstat(target.descriptor, &to) != 0 || !S_ISREG(from.st_mode) ||
      !S_ISREG(to.st_mode) || (from.st_dev == to.st_dev && from.st_ino == to.st_ino)) {
    return false;
  }
  FlushWriter(target);
  bool begun = false;
  for (;;) {
    // Linux-only (and FreeBSD 13): glibc declares it under _GNU_SOURCE, which g++ and clang++ define.
    ssize_t copied = FaultInjected(FileOperation::write) ? -1
                     : copy_file_range(source.descriptor, nullptr, target.descriptor, nullptr, std::size_t{1} << 30, 0);
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0 && !begun && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
      return false;
    }
    if (copied < 0) RuntimeError(diskWriteError, FileLocation("write of", target.name, target.nativePath));
    if (copied == 0) break;
    begun = true;
  }
  source.physicalEnd = true;
  source.position = source.filled = 0;
  return true;
}

void DeleteFile(std::string_view dosPath) {
  std::string nativePath = ResolveDosPath(dosPath);
  if (FaultInjected(FileOperation::remove) || unlink(nativePath.c_str()) != 0) {
    StopOnOpen(errno, nativePath, "delete", std::string(dosPath));
  }
  ForgetUnfinished(nativePath);
}

void RefuseCreateOverFiles(std::string_view dosPath, std::initializer_list<std::string_view> others) {
  FileIdentity output = IdentityOf(dosPath);
  for (std::string_view other : others) {
    if (!other.empty() && SameFile(output, IdentityOf(other))) {
      RuntimeError(accessDenied, FileLocation("create of", dosPath, ResolveDosPath(dosPath)));
    }
  }
}

void RemoveUnfinishedFiles() {
  for (UnfinishedFile& file : unfinishedFiles) {
    if (file.used) unlink(file.path);
  }
}

DirectoryLock::~DirectoryLock() {
  if (descriptor >= 0) close(descriptor);
}

bool TryLockDirectoryOf(DirectoryLock& lock, std::string_view dosPath) {
  lock.nativePath = ParentOf(ResolveDosPath(dosPath));
  lock.name = "the directory of " + std::string(dosPath);
  lock.descriptor =
      FaultInjected(FileOperation::open) ? -1 : open(lock.nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock.descriptor < 0) {
    int error = errno;
    RuntimeError(OpenErrorNumber(error, lock.nativePath), LockLocation("lock of", lock));
  }
  return TakeLock(lock, LOCK_EX | LOCK_NB);
}

void WaitForDirectoryLock(DirectoryLock& lock) { TakeLock(lock, LOCK_EX); }

void UnlockDirectory(DirectoryLock& lock) {
  int descriptor = lock.descriptor;
  lock.descriptor = -1;
  if (CloseFile(descriptor) != 0) RuntimeError(diskReadError, LockLocation("close of", lock));
}
