/*
 * Wraps the system calls so that a planned fault can stand in for a real failure, and turns errno
 * values into DOS error numbers. Each wrapper asks InjectedFileFault first; except in
 * FaultableClose, a fault means that the system call is not made at all. Callers see -1 and errno
 * in both cases, and pass the saved error to OpenErrorNumber or StopOnOpen.
 */
#include "platform/files/file_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/files/dos_paths.h"
#include "platform/system/runtime_error.h"

namespace {

// True, with errno set to it, when an injected fault fails the operation
// about to be done.
bool FaultInjected(FileOperation operation) {
  int error = InjectedFileFault(operation);
  if (error != 0) errno = error;
  return error != 0;
}

}  // namespace

int FaultableOpen(FileOperation operation, int directory, const char* name, int flags, mode_t mode) {
  return FaultInjected(operation) ? -1 : openat(directory, name, flags, mode);
}

int FaultableDuplicate(int descriptor) {
  // The duplicate shares the file offset and any flock lock with the original descriptor.
  return FaultInjected(FileOperation::open) ? -1 : fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
}

ssize_t FaultableRead(int descriptor, void* buffer, std::size_t count) {
  return FaultInjected(FileOperation::read) ? -1 : read(descriptor, buffer, count);
}

ssize_t FaultableReadAt(int descriptor, void* buffer, std::size_t count, off_t offset) {
  return FaultInjected(FileOperation::read) ? -1 : pread(descriptor, buffer, count, offset);
}

ssize_t FaultableWrite(int descriptor, const void* buffer, std::size_t count) {
  return FaultInjected(FileOperation::write) ? -1 : write(descriptor, buffer, count);
}

// As with read and write, fewer bytes than `count` may be copied; the null offsets make both
// files' own offsets advance.
ssize_t FaultableCopyRange(int from, int to, std::size_t count) {
  // Linux-only (and FreeBSD 13): glibc declares it under _GNU_SOURCE, which g++ and clang++ define.
  return FaultInjected(FileOperation::write) ? -1 : copy_file_range(from, nullptr, to, nullptr, count, 0);
}

int FaultableSync(int descriptor) { return FaultInjected(FileOperation::sync) ? -1 : fsync(descriptor); }

// The descriptor is really closed even when a fault is planned, so an injected failure leaks
// nothing. A real failure of close takes precedence and keeps its own errno.
int FaultableClose(int descriptor) {
  int error = InjectedFileFault(FileOperation::close);
  if (close(descriptor) != 0) return -1;
  if (error != 0) errno = error;
  return error != 0 ? -1 : 0;
}

int FaultableRename(int directory, const char* from, const char* to) {
  return FaultInjected(FileOperation::rename) ? -1 : renameat(directory, from, directory, to);
}

int FaultableUnlink(int directory, const char* name) {
  return FaultInjected(FileOperation::remove) ? -1 : unlinkat(directory, name, 0);
}

int FaultableFlock(int descriptor, int operation) {
  return FaultInjected(FileOperation::lock) ? -1 : flock(descriptor, operation);
}

int FaultableChown(int descriptor, uid_t owner, gid_t group) {
  return FaultInjected(FileOperation::attributes) ? -1 : fchown(descriptor, owner, group);
}

int FaultableChmod(int descriptor, mode_t mode) {
  return FaultInjected(FileOperation::attributes) ? -1 : fchmod(descriptor, mode);
}

int OpenErrorNumber(int error, const std::string& nativePath) {
  switch (error) {
    case ENOENT:
      // ENOENT does not tell which part is missing, so the parent is looked up: for "data/x.dat"
      // the answer is fileNotFound when "data" is a directory, otherwise pathNotFound.
      return IsDirectory(ParentOf(nativePath)) ? fileNotFound : pathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return pathNotFound;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    default:
      return accessDenied;
  }
}

// The error comes in as a value because the lookup in OpenErrorNumber may itself change errno.
void StopOnOpen(int error, const std::string& nativePath, std::string_view operation, const std::string& name) {
  RuntimeError(OpenErrorNumber(error, nativePath), FileLocation(std::string(operation) + " of", name, nativePath));
}

void StopAtCreate(const std::string& nativePath, const std::string& name) {
  RuntimeError(accessDenied, FileLocation("create of", name, nativePath));
}
