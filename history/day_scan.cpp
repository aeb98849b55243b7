#include "history/day_scan.h"

#include "daily/classify.h"
#include "daily/log_lines.h"
#include "platform/files/text_reader.h"
#include "platform/text/text.h"

namespace {

// Where a log's calls go by the hour. A call on a line with no readable
// time (a speed phrase alone on a line broken by a stray LF, a time of
// 24:05) goes to the hour of the nearest line before it that holds one,
// the log being in time order; with none before it, to that of the first
// line after it; in a log without any time, to hour 00. So the hours add
// up to the day's calls.
struct HourCredit {
  int lastHour = -1;          // of the last line with a time, -1 before any
  std::int64_t unplaced = 0;  // calls before any line with a time
};

// The line counted as the scan counts it; the calls it adds go to the hour
// of its time, or as HourCredit tells.
void CountLine(HistoryDay& day, HourCredit& credit, std::string_view line, bool skipping, bool localsHidden) {
  int hour = HourOfLine(line);
  if (hour >= 0) {
    day.hours[static_cast<std::size_t>(hour)] += credit.unplaced;
    credit.unplaced = 0;
    credit.lastHour = hour;
  }
  LineFindings findings = ClassifyLine(line, skipping);
  CountFindings(day.counters, findings, localsHidden);
  std::int64_t added = CallsOf(findings, localsHidden);
  if (credit.lastHour >= 0) {
    day.hours[static_cast<std::size_t>(credit.lastHour)] += added;
  } else {
    credit.unplaced += added;
  }
}

}  // namespace

int HourOfLine(std::string_view line) {
  std::string_view time = TakePiece(line, 1, 5);
  if (time.size() == 5 && time[0] == ' ') time.remove_prefix(1);
  std::size_t colon = time.find(':');
  if ((colon != 1 && colon != 2) || time.size() < colon + 3) return -1;
  std::int64_t hour = 0;
  std::int64_t minutes = 0;
  if (!DigitsToInt(time.substr(0, colon), 2, hour) || !DigitsToInt(time.substr(colon + 1, 2), 2, minutes)) return -1;
  return hour < 24 ? static_cast<int>(hour) : -1;
}

HistoryDay ScanDay(const HistoryRun& run, const CalendarDate& date) {
  HistoryDay day;
  day.date = date;
  bool localsHidden = LocalsHidden(run.settings);
  // Every node's log when line 1 names them with a wildcard, each read as
  // the analyser's scan reads it.
  for (const std::string& name : run.logNames) {
    TextReader log;
    OpenActivityLog(log, name, run.settings.activityLogPath);
    LogLines lines = FirstLogLine(log);
    HourCredit credit;
    do {
      CountLine(day, credit, lines.line, /*skipping*/ true, localsHidden);
    } while (NextLogLine(lines));
    // The line read last, apart (see LogLines).
    CountLine(day, credit, lines.line, /*skipping*/ false, localsHidden);
    day.hours[0] += credit.unplaced;
    CloseTextReader(log);
  }
  return day;
}
