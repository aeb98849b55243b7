// The kept days as one JSON document, for web pages and scripts.
#pragma once
#include <string>
#include <vector>

#include "history/day_callers.h"
#include "history/history_file.h"
#include "history/history_output.h"

// {"localLogonsShown": ..., "days": [{"date": "YYYY-MM-DD", each counter
// by its name, "hours": [24 counts]}, ...]}, in date order, LF line ends.
std::string HistoryJson(const std::vector<HistoryDay>& days, bool localsHidden);

// The document of HistoryJson with the callers of `date` after the days,
// read from `callers` as they are written (none: HistoryJson's alone): "callers": {"date":
// "YYYY-MM-DD", "calls": [{"time", "name", "place", "speed", "minutes",
// "marks": [names of callMarks], "node": a text or null}, ...]}.
void WriteHistoryJson(HistoryOutput& output, const std::vector<HistoryDay>& days, bool localsHidden,
                      const CalendarDate& date, DayCallers* callers);
