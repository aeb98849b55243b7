// The analyser run in-process, apart from the other helpers so that a test
// below the analyser links without it.
#include <string>

#include "analyser/start.h"
#include "tests/test_support.h"

int RunAnalyserWith(const std::string& argument, AnalyserRun& run) {
  const char* argv[] = {"TOLVAN30", argument.c_str(), nullptr};
  return ExitOrStopNumber([&] { return RunAnalyser(run, 2, argv); });
}

int RunAnalyserWith(const std::string& argument) {
  AnalyserRun run;
  return RunAnalyserWith(argument, run);
}
