#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos_paths.h"
#include "platform/file_calls.h"
#include "platform/runtime_error.h"

namespace {

// The location of a failed lock operation: the directory by the file it
// holds, and by its whole host path (a relative "." would tell nothing).
std::string LockLocation(std::string_view operation, const DirectoryLock& lock) {
  char* absolute = realpath(lock.nativePath.c_str(), nullptr);
  std::string host = absolute != nullptr ? absolute : lock.nativePath;
  std::free(absolute);
  return FileLocation(operation, lock.name, host);
}

// Takes the lock with the flock operation; false when LOCK_NB finds it held.
bool TakeLock(DirectoryLock& lock, int operation) {
  for (;;) {
    if (FaultableFlock(lock.descriptor, operation) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    RuntimeError(accessDenied, LockLocation("lock of", lock));
  }
}

}  // namespace

DirectoryLock::~DirectoryLock() {
  if (descriptor >= 0) close(descriptor);
}

bool TryLockDirectoryOf(DirectoryLock& lock, std::string_view dosPath) {
  lock.nativePath = ParentOf(ResolveDosPath(dosPath));
  lock.name = "the directory of " + std::string(dosPath);
  lock.descriptor = FaultableOpen(FileOperation::open, lock.nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
  if (FaultableClose(descriptor) != 0) RuntimeError(diskReadError, LockLocation("close of", lock));
}
