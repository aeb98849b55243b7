#include "platform/runtime_error.h"

void RuntimeError(int number, const std::string& location) {
  throw RuntimeStop{number, location};
}

std::string RuntimeErrorReport(const RuntimeStop& stop) {
  return "Runtime error " + std::to_string(stop.number) + " at " + stop.location + ".";
}
