#include "platform/system/standard_output.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/files/unfinished_files.h"
#include "platform/system/runtime_error.h"

namespace {

// A reader that went away early (head, a pager left) is no fault: the
// program ends quietly as one killed by SIGPIPE, as cat and grep do, so
// that a shell sees the status 141 it expects of them, and one that waits
// for it sees the signal. SIGPIPE itself is ignored so that the write
// fails here rather than killing the program on the spot.
[[noreturn]] void EndAtClosedPipe() {
  EndBySignal(SIGPIPE);
  std::_Exit(128 + SIGPIPE);  // only should the signal be held back
}

[[noreturn]] void StopAtWrite() {
  if (errno == EPIPE) EndAtClosedPipe();
  RuntimeError(diskWriteError, "write of standard output");
}

}  // namespace

void WriteStandardOutput(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) StopAtWrite();
}

void FlushStandardOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) StopAtWrite();
}
