#include "history/day_scan.h"

#include "analyser/caller_rows.h"
#include "analyser/classify.h"
#include "analyser/scan.h"
#include "platform/text_reader.h"
#include "platform/text.h"

namespace {

// The line counted as the scan counts it; the calls it adds go to the hour
// of its time.
void CountLine(HistoryDay& day, std::string_view line, bool skipping) {
  std::int64_t callsBefore = counters.totalCalls;
  CountPhrases(line, skipping);
  std::int64_t added = counters.totalCalls - callsBefore;
  int hour = added > 0 ? HourOfLine(line) : -1;
  if (hour >= 0) day.hours[static_cast<std::size_t>(hour)] += added;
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

HistoryDay ScanDay() {
  counters = DailyCounters{};
  HistoryDay day;
  day.date = TodayDate();
  // Every node's log when line 1 names them with a wildcard, each read as
  // the analyser's scan reads it.
  for (const std::string& name : ActivityLogNames(run.settings.activityLogPath)) {
    StartCallerRows();
    TextReader log;
    OpenActivityLog(log, name);
    LogLines lines = FirstLogLine(log);
    do {
      CountLine(day, lines.line, /*skipping*/ true);
    } while (NextLogLine(lines));
    CountLine(day, lines.line, /*skipping*/ false);  // the line read last, apart (see LogLines)
    CloseTextReader(log);
  }
  day.counters = counters;
  return day;
}
