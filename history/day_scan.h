// The day's figures out of the activity log, read by the same line walk
// and classifier as the analyser's scan, so that they are the colour
// page's figures.
#pragma once
#include "history/history_file.h"
#include "history/history_run.h"

// Scans the run's logs as the analyser's scan does and gives the counters
// and the calls of each hour, by the time at the start of each logon line
// (a call on a line without one by the nearest time before it), dated
// `date`. Writes nothing.
HistoryDay ScanDay(const HistoryRun& run, const CalendarDate& date);

// The hour (0 to 23) of a log line's time "HH:MM" (or " H:MM") at its
// start, or -1 when it starts with no such time.
int HourOfLine(std::string_view line);
