// The run-time error stop: the first failed file operation or number read
// ends the program with "Runtime error N at LOCATION." and exit code N.
#pragma once
#include <string>

// Error numbers of the stop.
enum RuntimeErrorNumber {
  fileNotFound = 2,
  pathNotFound = 3,
  accessDenied = 5,
  diskReadError = 100,
  diskWriteError = 101,
  invalidNumericFormat = 106,
};

// Thrown by RuntimeError and caught in main (or by a test).
struct RuntimeStop {
  int number;
  std::string location;
};

// Stops the program: throws RuntimeStop{number, location}.
[[noreturn]] void RuntimeError(int number, const std::string& location);

// The one-line report of a stop, without line end.
std::string RuntimeErrorReport(const RuntimeStop& stop);

// The end of a program that stopped: the terminal given back, then the
// report on standard error. Gives the exit code, the error number.
int EndAfterStop(const RuntimeStop& stop);
