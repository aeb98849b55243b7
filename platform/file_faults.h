// The seam of the file system's faults: the programs' file operations fail
// only as the system makes them fail, the unit tests' also as planned.
#pragma once

// The kinds of system call that a file operation may fail in.
enum class FileOperation { open, create, read, write, sync, close, rename, remove, lock };

// 0, or the error (an errno value) with which the file operation about to be
// done fails instead. Called right before each of those system calls; the
// programs link one that always gives 0, the test platform one that fails
// the operation its plan names.
int InjectedFileFault(FileOperation operation);
