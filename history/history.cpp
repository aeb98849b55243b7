#include "history/history.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "analyser/run_state.h"
#include "analyser/scan.h"
#include "history/day_callers.h"
#include "history/day_scan.h"
#include "history/history_file.h"
#include "history/history_html.h"
#include "history/history_json.h"
#include "history/history_output.h"
#include "history/history_page.h"
#include "platform/console.h"
#include "platform/directory_lock.h"
#include "platform/dos_paths.h"
#include "platform/file_identity.h"
#include "platform/text_writer.h"
#include "platform/text.h"
#include "platform/runtime_error.h"
#include "platform/standard_output.h"
#include "settings/command_line.h"
#include "settings/config_file.h"

namespace {

constexpr std::string_view usageLines =
    "TVNHIST - the Tolvane history of the last days\n"
    "Scans the BBS's activity log as TOLVAN30 does, keeps the day's counters and\n"
    "its calls in each hour in a history file (a line a day, at most 400 days),\n"
    "and writes the last days as a display file with bars (@XY@ codes), as an HTML\n"
    "page, or as JSON.\n"
    "\n"
    "Usage: TVNHIST [--days N] [--history FILE] [--html] [-o FILE] TOLVAN1.CFG\n"
    "       TVNHIST [--days N] [--history FILE] --json TOLVAN1.CFG\n"
    "       TVNHIST --help | -h      this text\n"
    "       TVNHIST --version | -V   the version\n"
    "\n"
    "  --days N         the days the page shows, 1 to 31 (7 when not given)\n"
    "  --history FILE   the history file (TOLVANE.HIS in the current directory)\n"
    "  -o FILE          the page to FILE, replaced safely (else standard output)\n"
    "  --html           the page as one HTML page with charts and today's callers\n"
    "  --json           the kept days and today's callers as JSON on standard\n"
    "                   output instead of the page (with --days, the days the\n"
    "                   page would show)\n"
    "\n"
    "A damaged history file, or one that is no history, stops the run with error\n"
    "106 at its line, and the file is left as it was.\n"
    "\n";

constexpr std::string_view exitCodes =
    "   0  done (also after the usage shown without an argument)\n"
    "   1  not configured (the configuration file is not there, or is a\n"
    "      directory), or a wrong command line (the usage is shown on standard\n"
    "      error)\n";

struct HistoryRequest {
  int days = defaultPageDays;
  bool daysGiven = false;
  std::string historyPath = defaultHistoryName;
  std::string outputPath;  // empty: standard output
  bool json = false;
  bool html = false;
  int configs = 0;
  std::string configPath;
};

// 1 to 31 in decimal digits, else 0.
int PageDays(std::string_view text) {
  std::int64_t days = 0;
  return DigitsToInt(text, 2, days) && days <= maxPageDays ? static_cast<int>(days) : 0;
}

// The request of the arguments; false when they make no sense.
bool ReadArguments(int argc, const char* const* argv, HistoryRequest& request) {
  for (int index = 1; index < argc; ++index) {
    std::string_view argument = argv[index];
    std::string_view value;
    if (argument == "--days") {
      if (!TakeOptionValue(argc, argv, index, value)) return false;
      request.days = PageDays(value);
      request.daysGiven = true;
      if (request.days == 0) return false;
    } else if (argument == "--history") {
      if (!TakeOptionValue(argc, argv, index, value)) return false;
      request.historyPath = value;
    } else if (argument == "-o") {
      if (!TakeOptionValue(argc, argv, index, value)) return false;
      request.outputPath = value;
    } else if (argument == "--json") {
      request.json = true;
    } else if (argument == "--html") {
      request.html = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return false;
    } else {
      request.configPath = argument;
      ++request.configs;
    }
  }
  bool pageToFile = !request.outputPath.empty();
  return request.configs == 1 && !request.configPath.empty() && !(pageToFile && request.json) &&
         !(request.html && request.json);
}

// Stops with access denied, before anything is written, when the history
// would replace a log or the configuration, or the page one of them or the
// history; through a wildcard, every log it matches counts.
void RefuseOutputsOverInputs(const HistoryRequest& request) {
  for (const std::string& log : ActivityLogNames(run.settings.activityLogPath)) {
    RefuseCreateOverFiles(request.historyPath, {log});
    if (!request.outputPath.empty()) RefuseCreateOverFiles(request.outputPath, {log});
  }
  RefuseCreateOverFiles(request.historyPath, {run.configPath});
  if (!request.outputPath.empty()) RefuseCreateOverFiles(request.outputPath, {run.configPath, request.historyPath});
}

// Today's day kept in the history, which is replaced whole under the lock
// of its directory, the one the analyser's runs take turns with; gives the
// days kept.
std::vector<HistoryDay> KeepInHistory(std::string_view historyPath, const HistoryDay& today) {
  DirectoryLock turn;
  if (!TryLockDirectoryOf(turn, historyPath) && !WaitForDirectoryLock(turn)) StopAtLockNotFreed(turn);
  std::vector<HistoryDay> days = ReadHistory(historyPath);
  KeepDay(days, today);
  WriteHistory(historyPath, days);
  UnlockDirectory(turn);
  return days;
}

void WritePage(const HistoryRequest& request, const std::vector<std::string>& lines) {
  if (request.outputPath.empty()) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteStandardOutput(text);
    FlushStandardOutput();
    return;
  }
  TextWriter page;
  CreateTextWriter(page, request.outputPath, /*safeReplace*/ true);
  for (const std::string& line : lines) WriteTextLine(page, line);
  CloseTextWriter(page);
}

}  // namespace

int RunHistory(int argc, const char* const* argv) {
  if (argc < 2) {
    WriteStandardOutput(usageLines);
    FlushStandardOutput();
    return 0;
  }
  const std::string errorCodes =
      std::string(logReaderErrorCodes) + "      or a damaged history file, or one that is no history\n";
  if (AnswerInformationOption(argc, argv, usageLines, exitCodes, errorCodes)) return 0;
  HistoryRequest request;
  if (!ReadArguments(argc, argv, request)) {
    std::fwrite(usageLines.data(), 1, usageLines.size(), stderr);
    return 1;
  }
  if (!FileExists(request.configPath)) {
    WriteAfterScreen(NotConfiguredLine(request.configPath), ConsoleStream::errors);
    return 1;
  }
  run = AnalyserRun{};
  run.configPath = request.configPath;
  run.settings = ReadSettings(request.configPath);
  RefuseOutputsOverInputs(request);
  HistoryDay today = ScanDay();
  std::vector<HistoryDay> days = KeepInHistory(request.historyPath, today);
  std::vector<HistoryDay> window = DaysUpTo(days, today.date, request.days);
  if (request.json || request.html) {
    // Today's callers, read from the logs again as they are written.
    DayCallers callers;
    OpenDayCallers(callers);
    HistoryOutput output;
    OpenHistoryOutput(output, request.outputPath);
    if (request.json) {
      WriteHistoryJson(output, request.daysGiven ? window : days, today.date, callers);
    } else {
      WriteHistoryHtml(output, window, today.date, request.days, &callers);
    }
    CloseHistoryOutput(output);
    CloseDayCallers(callers);
  } else {
    WritePage(request, HistoryPageLines(window, today.date, request.days));
  }
  return 0;
}
