// A lock on a directory, so that runs that use the directory take turns.
// Every failure stops the program with RuntimeError and its DOS error number.
#pragma once
#include <string>
#include <string_view>

// An exclusive lock (flock) on a directory, opened read-only; nothing is
// added to the directory. Released by UnlockDirectory, or when the process
// ends.
struct DirectoryLock {
  int descriptor = -1;
  std::string nativePath;  // the directory
  std::string name;        // "the directory of WORK.DAT", for error reports
  ~DirectoryLock();
};

// Opens the directory that holds `dosPath` and takes its lock when it is
// free; false, with the directory open, when another process holds it.
bool TryLockDirectoryOf(DirectoryLock& lock, std::string_view dosPath);

// Waits until the other process lets the lock go, and takes it; false when
// it is not let go within LockWaitLimitMilliseconds (10 minutes), with the
// lock not taken.
bool WaitForDirectoryLock(DirectoryLock& lock);

constexpr std::string_view lockNotFreedLine = "The other node did not free the directory in time.";

// Stops when the wait for the lock ran out: lockNotFreedLine on standard
// error after the screen, then access denied at the lock.
[[noreturn]] void StopAtLockNotFreed(const DirectoryLock& lock);

void UnlockDirectory(DirectoryLock& lock);
