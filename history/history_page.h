// The history's page: a display file like the colour page, with the last
// days as a framed table with bars and the last day's calls by the hour.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "daily/daily_counters.h"
#include "history/history_file.h"
#include "settings/config_file.h"

// The most days the page shows, and the days it shows when not told.
constexpr int maxPageDays = 31;
constexpr int defaultPageDays = 7;

// A count column of the day table: its heading, the counter's page label
// in the table of the counters, and its counter.
struct CountColumn {
  std::string_view label;
  std::int64_t DailyCounters::*counter;
};

constexpr CountColumn PageColumn(std::int64_t DailyCounters::*counter) { return {FieldOf(counter).pageLabel, counter}; }

// The table's six count columns, as the page and the HTML page show them.
inline constexpr CountColumn countColumns[] = {
    PageColumn(&DailyCounters::totalCalls), PageColumn(&DailyCounters::localLogons),
    PageColumn(&DailyCounters::newUsers),   PageColumn(&DailyCounters::uploads),
    PageColumn(&DailyCounters::downloads),  PageColumn(&DailyCounters::carrierDrops),
};

// True for the column of local logons while line 8 hides them: its cells
// show "N/A".
bool HiddenColumn(const CountColumn& column, const AnalyserSettings& settings);

// A count column's total over the days kept, and its average a day (0
// without a day): the Total and Average rows of the page and the HTML page.
struct ColumnTotals {
  std::int64_t sum = 0;
  double mean = 0.0;
};
ColumnTotals TotalsOf(std::span<const HistoryDay> window, const CountColumn& column);

// "Sun Mar  5": the day's cell.
std::string DayLabel(const CalendarDate& date);

// The day of the window with that day number, or none.
const HistoryDay* DayOn(std::span<const HistoryDay> window, std::int64_t number);

// The days of the last `count` days up to `today`, in date order.
std::vector<HistoryDay> DaysUpTo(const std::vector<HistoryDay>& days, const CalendarDate& today, int count);

// The page's lines (without line ends) for the `count` days up to today,
// which the days in the window (DaysUpTo) fill, for the BBS of the
// settings; the hours are those of today's day. The screens of 23 rows each end with @PAUSE@, and so does
// the page; the hours' chart is never cut by a screen's end.
std::vector<std::string> HistoryPageLines(const AnalyserSettings& settings, const std::vector<HistoryDay>& window,
                                          const CalendarDate& today, int count);
