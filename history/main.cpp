/*
 * Exits with RunHistory's result, or with EndAfterStop's when a RuntimeStop cuts the run short.
 */
#include "history/history.h"
#include "platform/runtime_error.h"
#include "platform/signals_posix.h"

int main(int argc, char** argv) {
  HandleTerminatingSignals();
  try {
    return RunHistory(argc, argv);
  } catch (const RuntimeStop& stop) {
    return EndAfterStop(stop);
  }
}
