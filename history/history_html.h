// The history as one self-contained HTML5 page for the BBS's web site:
// the day table, the calls of each day and the last day's calls by the
// hour as SVG charts, and the last day's callers; no script, no font,
// nothing fetched.
#pragma once
#include <vector>

#include "history/day_callers.h"
#include "history/history_file.h"
#include "history/history_output.h"

// The page of the `count` days up to `today`, which the days in the window
// (DaysUpTo) fill, with the callers of `today` read from `callers` as the
// page is written (none when it is null).
void WriteHistoryHtml(HistoryOutput& output, const AnalyserSettings& settings, const std::vector<HistoryDay>& window,
                      const CalendarDate& today, int count, DayCallers* callers);
