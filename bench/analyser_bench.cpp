// Times one whole analyser run in-process:
//
//   analyser_bench CONFIG
//
// Runs in the current directory, as the analyser does. Linked with the
// in-memory test platform, so the screen stays in memory and the fixed
// pauses are recorded, not slept: the time is the work itself. Prints
// "seconds S peak_rss_kib K"; the exit code is the analyser's.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "analyser/start.h"
#include "platform/runtime_error.h"
#include "platform/test_platform.h"

namespace {

// Peak resident set size of this process so far, in KiB (Linux units).
long PeakResidentKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int RunOnce(const char* configPath) {
  const char* argv[] = {"TOLVAN30", configPath, nullptr};
  try {
    return RunAnalyser(2, argv);
  } catch (const RuntimeStop& stop) {
    std::fprintf(stderr, "%s\n", RuntimeErrorReport(stop).c_str());
    return stop.number;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: analyser_bench CONFIG\n");
    return 2;
  }
  TestResetPlatform();
  auto start = std::chrono::steady_clock::now();
  int code = RunOnce(argv[1]);
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::printf("seconds %.6f peak_rss_kib %ld\n", elapsed.count(), PeakResidentKib());
  return code;
}
