// The run-time error stop: the first failed file operation or number read
// ends the program with "Runtime error N at LOCATION." and exit code N.
#pragma once
#include <string>
#include <string_view>

// Error numbers of the stop.
enum RuntimeErrorNumber {
  fileNotFound = 2,
  pathNotFound = 3,
  tooManyOpenFiles = 4,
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

// Which bytes above 127 the terminal's character set shows as characters.
enum class ReportCharset {
  singleByte,  // all: a set of one byte a character (Latin-1, code page 437)
  utf8,        // those that form valid UTF-8 characters
  ascii,       // none
};

struct LocaleCharacters;

// The character set that the locale's terminal shows the report in.
ReportCharset ReportCharsetOf(const LocaleCharacters& locale);

// The one-line report of a stop, without line end. In the location, bytes
// below 32, 127, bytes above 127 that the character set does not show and
// the UTF-8 C1 controls are written as \xNN, so that no path can drive the
// terminal or cut the report short.
std::string RuntimeErrorReport(const RuntimeStop& stop, ReportCharset charset = ReportCharset::singleByte);

// What the error number means, in a few words ("path not found"); empty
// for a number that no program stops with.
std::string_view RuntimeErrorMeaning(int number);

// The report as standard error gets it, the meaning in parentheses after
// the number: "Runtime error 3 (path not found) at LOCATION.", so that a
// cron mail tells what went wrong.
std::string RuntimeErrorLine(const RuntimeStop& stop, ReportCharset charset);

// The end of a program that stopped: the terminal given back, then the
// report's line on standard error in the character set of the user's
// locale, the one the screen was drawn in. Gives the exit code, the error number.
int EndAfterStop(const RuntimeStop& stop);
