#include "platform/runtime_error.h"

#include <cstdio>

#include "platform/console.h"

void RuntimeError(int number, const std::string& location) {
  throw RuntimeStop{number, location};
}

std::string RuntimeErrorReport(const RuntimeStop& stop) {
  return "Runtime error " + std::to_string(stop.number) + " at " + stop.location + ".";
}

int EndAfterStop(const RuntimeStop& stop) {
  ConsoleEnd();
  std::fprintf(stderr, "%s\n", RuntimeErrorReport(stop).c_str());
  return stop.number;
}
