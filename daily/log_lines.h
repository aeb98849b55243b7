// The activity logs' lines: the logs that configuration line 1 names, and
// the walk over a log's lines that every reader of the day's figures takes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/text_reader.h"
#include "platform/text/text.h"

// WORK.DAT, the analyser's work file, in the current directory: never one
// of the logs.
inline constexpr const char* workFileName = "WORK.DAT";

// The logs that configuration line 1 names: the one file, or, with a
// wildcard in its last component, every regular file that matches, in the
// byte order of their names (WORK.DAT passed over, and a match that is no
// regular file or is behind a link that may not be followed, with a line on
// standard error that names it). Where nothing matches, the path itself,
// so that its open stops as that of a missing log. A run finds them once.
std::vector<std::string> ActivityLogNames(const std::string& configuredPath);

// Opens one of those logs: a log named without a wildcard in the
// configured path may be a FIFO or a device, as the user chose it; a
// wildcard's match only a regular file.
void OpenActivityLog(TextReader& log, const std::string& name, const std::string& configuredPath);

// A log's lines in the order the scan takes them. The end of a log is seen
// only after a read, so the loop handles the first line and every line read
// before the end; the line read last (empty when the log ends with a line
// end) comes after the loop, apart: it is classified without the skip test,
// without its echo and without a step of the spinner, so that a last line
// that holds a skip text still counts, as the day's pages and screens of
// every earlier run were made. Every reader of a log for the day's figures
// walks it this way:
//
//   LogLines lines = FirstLogLine(log);
//   do { ...the loop's line, lines.line... } while (NextLogLine(lines));
//   ...the line read last, lines.line...
struct LogLines {
  TextReader& log;
  std::string_view line;  // valid until the next line is read
};

inline LogLines FirstLogLine(TextReader& log) { return {log, NextTextLine(log, maxTextLength)}; }

// Reads the next line: true while it is one for the loop, false when it is
// the line read last.
inline bool NextLogLine(LogLines& lines) {
  lines.line = NextTextLine(lines.log, maxTextLength);
  return !TextAtEnd(lines.log);
}
