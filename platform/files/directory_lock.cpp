#include "platform/files/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/files/directory_walk.h"
#include "platform/files/dos_paths.h"
#include "platform/files/file_calls.h"
#include "platform/system/runtime_error.h"
#include "platform/terminal/console.h"

namespace {

// The location of a failed lock operation: the directory by the file it
// holds, and by its whole host path (a relative "." would tell nothing).
std::string LockLocation(std::string_view operation, const DirectoryLock& lock) {
  char* absolute = realpath(lock.nativePath.c_str(), nullptr);
  std::string host = absolute != nullptr ? absolute : lock.nativePath;
  std::free(absolute);
  return FileLocation(operation, lock.name, host);
}

// Stops with access denied at the lock of the directory.
[[noreturn]] void StopAtDirectoryLock(const DirectoryLock& lock) {
  RuntimeError(accessDenied, LockLocation("lock of", lock));
}

// Takes the lock when it is free; false when another process holds it.
bool TakeFreeLock(DirectoryLock& lock) {
  for (;;) {
    if (FaultableFlock(lock.descriptor, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    StopAtDirectoryLock(lock);
  }
}

}  // namespace

DirectoryLock::~DirectoryLock() {
  if (descriptor >= 0) close(descriptor);
}

bool TryLockDirectoryOf(DirectoryLock& lock, std::string_view dosPath) {
  std::string nativePath = ResolveDosPath(dosPath);
  lock.nativePath = ParentOf(nativePath);
  lock.name = "the directory of " + std::string(dosPath);
  WalkedPath place;
  int error = WalkPath(nativePath, /*followLast*/ false, place);
  lock.descriptor =
      error != 0 ? -1 : FaultableOpen(FileOperation::open, place.directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock.descriptor < 0) {
    if (error == 0) error = errno;
    // The directory is the path here: missing, or no directory, it is not found.
    int number = error == ENOENT ? pathNotFound : OpenErrorNumber(error, lock.nativePath);
    RuntimeError(number, LockLocation("lock of", lock));
  }
  return TakeFreeLock(lock);
}

// The lock is asked for again and again, as flock itself cannot wait for a
// limited time; a turn a few milliseconds late costs nothing.
bool WaitForDirectoryLock(DirectoryLock& lock) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LockWaitLimitMilliseconds());
  for (;;) {
    if (TakeFreeLock(lock)) return true;
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(20)));
  }
}

void StopAtLockNotFreed(const DirectoryLock& lock) {
  WriteAfterScreen(lockNotFreedLine, ConsoleStream::errors);
  StopAtDirectoryLock(lock);
}

void UnlockDirectory(DirectoryLock& lock) {
  int descriptor = lock.descriptor;
  lock.descriptor = -1;
  if (FaultableClose(descriptor) != 0) RuntimeError(diskReadError, LockLocation("close of", lock));
}
