// TVNHIST's entry: the run, or the report of a run-time stop.
#include "history/history.h"
#include "platform/system/runtime_error.h"
#include "platform/system/system.h"

int main(int argc, char** argv) {
  HandleTerminatingSignals();
  try {
    return RunHistory(argc, argv);
  } catch (const RuntimeStop& stop) {
    return EndAfterStop(stop);
  }
}
