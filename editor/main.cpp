#include "editor/config_editor.h"
#include "platform/console.h"
#include "platform/runtime_error.h"

int main(int argc, char** argv) {
  ConsoleStart();
  try {
    int code = RunEditor(argc, argv);
    ConsoleEnd();
    return code;
  } catch (const RuntimeStop& stop) {
    return EndAfterStop(stop);
  }
}
