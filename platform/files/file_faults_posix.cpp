#include "platform/files/file_faults.h"

// The programs' file operations fail only as the system makes them fail.
int InjectedFileFault(FileOperation) { return 0; }

int LockWaitLimitMilliseconds() { return 10 * 60 * 1000; }
