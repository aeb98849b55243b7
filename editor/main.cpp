// TVNCONFG's entry: the run, or the report of a run-time stop.
#include "editor/config_editor.h"
#include "platform/system/runtime_error.h"
#include "platform/system/system.h"

int main(int argc, char** argv) {
  HandleTerminatingSignals();
  try {
    return RunEditor(argc, argv);
  } catch (const RuntimeStop& stop) {
    return EndAfterStop(stop);
  }
}
