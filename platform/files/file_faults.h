// The seam of the file system's faults: the programs' file operations fail
// only as the system makes them fail, the unit tests' also as planned; and
// the longest wait for a lock, which the unit tests make short.
#pragma once

// The kinds of system call that a file operation may fail in.
// `attributes` is the owner, group and mode given to a new file (fchown,
// fchmod).
enum class FileOperation { open, create, read, write, sync, close, rename, remove, lock, attributes };

// 0, or the error (an errno value) with which the file operation about to be
// done fails instead. Called right before each of those system calls; the
// programs link one that always gives 0, the test platform one that fails
// the operation its plan names.
int InjectedFileFault(FileOperation operation);

// How long a wait for a directory's lock lasts at most, in milliseconds:
// 10 minutes in the programs.
int LockWaitLimitMilliseconds();
