// TVNVIEW's entry: the run, or the report of a run-time stop.
#include "platform/system/runtime_error.h"
#include "platform/system/system.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  // The file size limit fails the write, reported as 101, instead of killing
  // the program half-way, and a closed pipe ends it as SIGPIPE would once
  // the write has failed; a stop removes an unfinished OUT.
  HandleTerminatingSignals();
  try {
    return RunViewer(argc, argv);
  } catch (const RuntimeStop& stop) {
    return EndAfterStop(stop);
  }
}
