/*
 * Carries a command line through to an exit code: the arguments become a request, the settings
 * name the logs, the day scanned from them is merged into the history file, and the days kept are
 * written as a page, HTML or JSON. The order matters: the outputs are checked against the inputs
 * before anything is written, and the history is replaced before the page is opened. The logs are
 * read a second time when the chosen form lists the day's callers. Bad arguments and a missing
 * configuration come back as exit codes, while file errors leave as RuntimeError.
 */
#include "history/history.h"

#include <string>
#include <string_view>

#include "daily/log_lines.h"
#include "history/day_callers.h"
#include "history/day_scan.h"
#include "history/history_file.h"
#include "history/history_html.h"
#include "history/history_json.h"
#include "history/history_output.h"
#include "history/history_page.h"
#include "history/history_run.h"
#include "platform/files/directory_lock.h"
#include "platform/files/dos_paths.h"
#include "platform/files/file_identity.h"
#include "platform/system/runtime_error.h"
#include "platform/system/standard_output.h"
#include "platform/terminal/console.h"
#include "platform/text/text.h"
#include "settings/command_line.h"
#include "settings/config_file.h"

namespace {

// The numbers 400, 31 and 7 are plain text here, while the code takes its limits from
// maxHistoryDays, maxPageDays and defaultPageDays, so a change to one of those needs the same
// change in this text.
constexpr std::string_view usageLines =
    "TVNHIST - the Tolvane history of the last days\n"
    "Scans the BBS's activity log as TOLVAN30 does, keeps the day's counters and\n"
    "its calls in each hour in a history file (a line a day, at most 400 days),\n"
    "and writes the last days as a display file with bars (@XY@ codes), as an HTML\n"
    "page, or as JSON.\n"
    "\n"
    "Usage: TVNHIST [--days N] [--date YYYY-MM-DD] [--no-record] [--history FILE]\n"
    "               [--html] [-o FILE] TOLVAN1.CFG\n"
    "       TVNHIST [--days N] [--date YYYY-MM-DD] [--no-record] [--history FILE]\n"
    "               --json TOLVAN1.CFG\n"
    "       TVNHIST --help | -h      this text\n"
    "       TVNHIST --version | -V   the version\n"
    "\n"
    "  --days N         the days the page shows, 1 to 31 (7 when not given)\n"
    "  --date DAY       the day the run records and the page ends on, as\n"
    "                   YYYY-MM-DD, not after today (today when not given)\n"
    "  --no-record      the page or JSON of the history as it stands: the logs\n"
    "                   are not read and the history is not written\n"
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
  // Tells a given --days 7 from the default of the same value: JSON writes the whole history
  // unless the option was given.
  bool daysGiven = false;
  CalendarDate date = TodayDate();
  bool record = true;
  std::string historyPath = defaultHistoryName;
  std::string outputPath;  // empty: standard output
  bool json = false;
  bool html = false;
  int configs = 0;
  std::string configPath;
};

// 1 to 31 in decimal digits, else 0.
int PageDays(std::string_view text) {
  // At most two digits are read, so "007" is refused although its value is in range. "0" and "00"
  // give 0, which the caller already takes as refusal, so the lower bound needs no test of its
  // own.
  std::int64_t days = 0;
  return DigitsToInt(text, 2, days) && days <= maxPageDays ? static_cast<int>(days) : 0;
}

// The request of the arguments; the reason when they make no sense, else
// empty.
std::string ReadArguments(int argc, const char* const* argv, HistoryRequest& request) {
  for (int index = 1; index < argc; ++index) {
    std::string_view argument = argv[index];
    std::string_view value;
    if (argument == "--days" || argument == "--date" || argument == "--history" || argument == "-o") {
      if (!TakeOptionValue(argc, argv, index, value)) return ValueMissingReason(argument);
    }
    if (argument == "--days") {
      request.days = PageDays(value);
      request.daysGiven = true;
      if (request.days == 0)
        return "--days must be 1 to " + std::to_string(maxPageDays) + ", not " + std::string(value);
    } else if (argument == "--date") {
      // Dates are compared by day number, which leaves the day of the week out of it; today itself
      // is allowed.
      if (!ReadDate(value, request.date) || DayNumber(request.date) > DayNumber(TodayDate())) {
        return "--date must be a real day not after today, as YYYY-MM-DD, not " + std::string(value);
      }
    } else if (argument == "--no-record") {
      request.record = false;
    } else if (argument == "--history") {
      request.historyPath = value;
    } else if (argument == "-o") {
      request.outputPath = value;
    } else if (argument == "--json") {
      request.json = true;
    } else if (argument == "--html") {
      // A lone "-" has size 1, so it is not an unknown option but goes on to be taken as the
      // configuration file's name.
      request.html = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return UnknownOptionReason(argument);
    } else if (argument.empty()) {
      return "the configuration file's name is empty";
    } else if (++request.configs > 1) {
      return "one configuration file only, not also " + std::string(argument);
    } else {
      request.configPath = argument;
    }
  }
  // These checks wait until the loop is done, so that the order of the arguments makes no
  // difference: "--json -o FILE" is refused like "-o FILE --json".
  if (request.configs == 0) return "the configuration file is not named";
  if (!request.outputPath.empty() && request.json) return NotTogetherReason("-o", "--json");
  if (request.html && request.json) return NotTogetherReason("--html", "--json");
  return {};
}

// Stops with access denied, before anything is written, when the history
// (of a run that records) would replace a log or the configuration, or the
// page one of them or the history; through a wildcard, every log it matches
// counts.
void RefuseOutputsOverInputs(const HistoryRun& run, const HistoryRequest& request) {
  for (const std::string& log : run.logNames) {
    // A run with --no-record leaves the history unwritten, so its path needs no check as an
    // output.
    if (request.record) RefuseCreateOverFiles(request.historyPath, {log});
    if (!request.outputPath.empty()) RefuseCreateOverFiles(request.outputPath, {log});
  }
  if (request.record) RefuseCreateOverFiles(request.historyPath, {run.configPath});
  // The history counts as an input of the page even with --no-record, because the days shown are
  // read from it.
  if (!request.outputPath.empty()) RefuseCreateOverFiles(request.outputPath, {run.configPath, request.historyPath});
}

// The run's day kept in the history, which is replaced whole under the
// lock of its directory, the one the analyser's runs take turns with;
// gives the days kept.
std::vector<HistoryDay> KeepInHistory(std::string_view historyPath, const HistoryDay& today) {
  // The lock is taken before the history is read and held until it is replaced. Reading outside it
  // would let another run add its day in between, and this run would then write the file back
  // without that day. The logs are scanned before this call, so others do not wait for the scan.
  DirectoryLock turn;
  if (!TryLockDirectoryOf(turn, historyPath) && !WaitForDirectoryLock(turn)) StopAtLockNotFreed(turn);
  // Stays at its defaults when there is no history yet, so that the first file is written in the
  // program's own form; otherwise it carries the file's own form from the read to the write.
  HistoryForm form;
  std::vector<HistoryDay> days = ReadHistory(historyPath, &form);
  // A second run for the same date replaces that day's line instead of adding to it, so a day can
  // be recorded again as its log grows.
  KeepDay(days, today);
  WriteHistory(historyPath, days, form);
  UnlockDirectory(turn);
  return days;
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
  // Answered before the arguments are read as a request, which would refuse a command line without
  // a configuration file.
  if (AnswerInformationOption(argc, argv, usageLines, exitCodes, errorCodes)) return 0;
  HistoryRequest request;
  std::string fault = ReadArguments(argc, argv, request);
  if (!fault.empty()) return RefuseCommandLine(fault, usageLines);
  if (!ConfigurationThere(request.configPath)) {
    WriteAfterScreen(NotConfiguredLine(request.configPath), ConsoleStream::errors);
    return 1;
  }
  HistoryRun run;
  run.configPath = request.configPath;
  run.settings = ReadSettings(request.configPath);
  run.logNames = ActivityLogNames(run.settings.activityLogPath);
  // Must stay ahead of the scan and the opening of the output below, since the history and the
  // page are first touched there.
  RefuseOutputsOverInputs(run, request);
  // A run that does not record reads the history alone: it is replaced
  // whole by a rename, so it is read as one run or another left it.
  std::vector<HistoryDay> days = request.record ? KeepInHistory(request.historyPath, ScanDay(run, request.date))
                                                : ReadHistory(request.historyPath);
  std::vector<HistoryDay> window = DaysUpTo(days, request.date, request.days);
  // The recorded day's callers, read from the logs again as the HTML page
  // or the JSON is written; a run that records nothing has the days alone.
  DayCallers callers;
  bool withCallers = request.record && (request.json || request.html);
  if (withCallers) OpenDayCallers(callers, run);
  // A null pointer tells the writers to leave the callers out, which differs from a day that has
  // none: that one still gets its table in HTML.
  DayCallers* dayCallers = withCallers ? &callers : nullptr;
  HistoryOutput output;
  // By now a recording run has replaced its history, so an output that cannot be opened does not
  // lose the day.
  OpenHistoryOutput(output, request.outputPath);
  if (request.json) {
    WriteHistoryJson(output, request.daysGiven ? window : days, LocalsHidden(run.settings), request.date, dayCallers);
  } else if (request.html) {
    WriteHistoryHtml(output, run.settings, window, request.date, request.days, dayCallers);
  } else {
    for (const std::string& line : HistoryPageLines(run.settings, window, request.date, request.days)) {
      PutOutput(output, line);
      PutOutput(output, "\r\n");
    }
  }
  CloseHistoryOutput(output);
  if (withCallers) CloseDayCallers(callers);
  return 0;
}
