#include "analyser/start.h"
#include "platform/console.h"
#include "platform/runtime_error.h"

int main(int argc, char** argv) {
  ConsoleStart();
  try {
    int code = RunAnalyser(argc, argv);
    ConsoleEnd();
    return code;
  } catch (const RuntimeStop& stop) {
    return EndAfterStop(stop);
  }
}
