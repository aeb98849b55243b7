// TOLVAN30's entry: the run, or the report of a run-time stop.
#include "analyser/start.h"
#include "platform/system/runtime_error.h"
#include "platform/system/system.h"

int main(int argc, char** argv) {
  HandleTerminatingSignals();
  try {
    AnalyserRun run;
    return RunAnalyser(run, argc, argv);
  } catch (const RuntimeStop& stop) {
    return EndAfterStop(stop);
  }
}
