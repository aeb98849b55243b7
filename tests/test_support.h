// Helpers shared by the unit tests.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct AnalyserRun;

// A fresh directory made the current one for the life of the object, then
// removed with everything in it and the old current directory restored.
struct ScopedWorkDirectory {
  ScopedWorkDirectory();
  ~ScopedWorkDirectory();
  std::string path;
  std::string previous;
};

// Whole file as bytes; a missing file fails the test and gives "".
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
bool PathExistsForTest(const std::string& path);

// Every entry of the directory, sorted, each followed by a blank, as one text.
std::string DirectoryListing(const std::string& directory);

// The run-time error number that the operation stopped with, or 0.
int StopNumber(const std::function<void()>& operation);

// The lines of a text whose every line ends in CR LF, without their ends.
std::vector<std::string> CrLfLines(const std::string& text);

// Every line of the text file, read with ReadTextLine at `capacity`.
std::vector<std::string> ReadTextLines(const std::string& path, std::size_t capacity);

// The program's exit code, or the number of its stop, whose report
// LastStopReport then gives.
int ExitOrStopNumber(const std::function<int()>& program);

// Runs the analyser in-process on the test platform with the one argument,
// after TestResetPlatform has been done by the caller, in a run of its own
// or in `run`, which the test then reads; returns the exit code, or the
// run-time error number when it stopped. In analyser_run.cpp, which only
// the tests of the analyser and above link.
int RunAnalyserWith(const std::string& argument);
int RunAnalyserWith(const std::string& argument, AnalyserRun& run);

// The same for TVNHIST with its arguments, in history_run.cpp.
int RunHistoryWith(const std::vector<std::string>& arguments);

// The report of the last stop of ExitOrStopNumber ("" when it ended normally).
const std::string& LastStopReport();

// Runs the operation in a child process, as user and group 65534 when the
// tests run as root, so that file permissions bind; gives the run-time
// error number it stopped with, or 0. The current directory must be open
// to that user.
int StopNumberUnprivileged(const std::function<void()>& operation);
