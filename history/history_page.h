// The history's page: a display file like the colour page, with the last
// days as a framed table with bars and the last day's calls by the hour.
#pragma once
#include <string>
#include <vector>

#include "history/history_file.h"

// The most days the page shows, and the days it shows when not told.
constexpr int maxPageDays = 31;
constexpr int defaultPageDays = 7;

// The days of the last `count` days up to `today`, in date order.
std::vector<HistoryDay> DaysUpTo(const std::vector<HistoryDay>& days, const CalendarDate& today, int count);

// The page's lines (without line ends) for the `count` days up to today,
// which the days in the window (DaysUpTo) fill; the hours are those of
// today's day. The screens of 23 rows each end with @PAUSE@, and so does
// the page; the hours' chart is never cut by a screen's end.
std::vector<std::string> HistoryPageLines(const std::vector<HistoryDay>& window, const CalendarDate& today,
                                          int count);
