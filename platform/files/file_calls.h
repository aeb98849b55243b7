// The system calls under the file operations, each failing also by the
// fault the seam injects (InjectedFileFault) for its kind of operation: -1
// with errno set, as the call itself fails. And the stops for a failed open,
// create or delete.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files/file_faults.h"

// openat(2) of `name` in the open directory `directory`, as an open or a
// create.
int FaultableOpen(FileOperation operation, int directory, const char* name, int flags, mode_t mode = 0);
// A second descriptor of an open file (fcntl F_DUPFD_CLOEXEC), an open.
int FaultableDuplicate(int descriptor);
ssize_t FaultableRead(int descriptor, void* buffer, std::size_t count);
// pread(2), a read: at `offset`, the file's own offset left as it is.
ssize_t FaultableReadAt(int descriptor, void* buffer, std::size_t count, off_t offset);
ssize_t FaultableWrite(int descriptor, const void* buffer, std::size_t count);
// copy_file_range(2) from the current offsets, a write.
ssize_t FaultableCopyRange(int from, int to, std::size_t count);
// fsync(2), a sync.
int FaultableSync(int descriptor);
// close(2); the descriptor is given up either way, as close gives it up
// when it fails.
int FaultableClose(int descriptor);
// renameat(2) within the open directory `directory`.
int FaultableRename(int directory, const char* from, const char* to);
// unlinkat(2) of a file in the open directory `directory`, a remove.
int FaultableUnlink(int directory, const char* name);
// flock(2), a lock. flock is BSD's, not POSIX: Linux, the BSDs and macOS have it.
int FaultableFlock(int descriptor, int operation);
// fchown(2) and fchmod(2), each an attributes operation.
int FaultableChown(int descriptor, uid_t owner, gid_t group);
int FaultableChmod(int descriptor, mode_t mode);

// The DOS error number for a failed open, create or delete of `nativePath`.
int OpenErrorNumber(int error, const std::string& nativePath);

// Stops with that number at "`operation` of" the file.
[[noreturn]] void StopOnOpen(int error, const std::string& nativePath, std::string_view operation,
                             const std::string& name);

// Stops with access denied at the create of the file: one that may not be
// made, or not as it must be.
[[noreturn]] void StopAtCreate(const std::string& nativePath, const std::string& name);
