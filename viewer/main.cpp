#include "platform/runtime_error.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  try {
    return RunViewer(argc, argv);
  } catch (const RuntimeStop& stop) {
    return EndAfterStop(stop);
  }
}
