/*
 * Passes text to stdio's buffer; since buffering can put off a write's failure, both the write and
 * the flush check for it.
 */
#include "platform/standard_output.h"

#include <cstdio>

#include "platform/runtime_error.h"

namespace {

[[noreturn]] void StopAtWrite() { RuntimeError(diskWriteError, "write of standard output"); }

}  // namespace

void WriteStandardOutput(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) StopAtWrite();
}

void FlushStandardOutput() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) StopAtWrite();
}
