/*
 * Support for tests that work on real files and expect run-time stops. A test enters a temporary
 * directory, writes and reads files there by relative name, and runs code through wrappers that
 * turn a thrown RuntimeStop into a number it can compare. One wrapper also keeps the stop's report
 * in a variable shared by the whole process.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/text_reader.h"
#include "platform/system/runtime_error.h"

namespace {

std::string lastStopReport;

}  // namespace

ScopedWorkDirectory::ScopedWorkDirectory() {
  previous = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-test-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so the pattern must be a writable string.
  path = mkdtemp(pattern.data());
  std::filesystem::current_path(path);
}

ScopedWorkDirectory::~ScopedWorkDirectory() {
  // Leave the directory before deleting it, so the process is not left in a removed one.
  std::filesystem::current_path(previous);
  std::error_code ignored;
  // The error_code overload reports a failed removal instead of throwing out of the destructor.
  std::filesystem::remove_all(path, ignored);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << "cannot read " << path;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

bool PathExistsForTest(const std::string& path) { return std::filesystem::exists(path); }

std::string DirectoryListing(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  // directory_iterator gives entries in no specified order.
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += name + " ";
  return listing;
}

int StopNumber(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RuntimeStop& stop) {
    return stop.number;
  }
  return 0;
}

int ExitOrStopNumber(const std::function<int()>& program) {
  lastStopReport.clear();
  try {
    return program();
  } catch (const RuntimeStop& stop) {
    lastStopReport = RuntimeErrorReport(stop);
    return stop.number;
  }
}

const std::string& LastStopReport() { return lastStopReport; }

std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    // Skips both end bytes: in "a\r\nb\r\n" the starts are 0, 3 and 6, and 6 is the size, so the
    // loop ends.
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> ReadTextLines(const std::string& path, std::size_t capacity) {
  TextReader reader;
  OpenTextReader(reader, path);
  std::vector<std::string> lines;
  std::string line;
  while (!TextAtEnd(reader)) {
    ReadTextLine(reader, line, capacity);
    lines.push_back(line);
  }
  CloseTextReader(reader);
  return lines;
}

int StopNumberUnprivileged(const std::function<void()>& operation) {
  pid_t child = fork();
  if (child == 0) {
    // The group goes first, since after setuid the process may no longer change it. Status 99
    // means the change failed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    try {
      operation();
    } catch (const RuntimeStop& stop) {
      // _exit skips the exit handlers and stdio buffers copied from the parent. Only the low 8
      // bits of the number reach it.
      _exit(stop.number);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
