// The history file: one header line and one line a day in date order, the
// date, the day's 24 counters and its calls in each hour, comma-separated,
// for a spreadsheet to open and the next run to go on with.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "daily/daily_counters.h"
#include "platform/system/system.h"

// The file's name when none is given: in the working directory, beside WORK.DAT.
inline constexpr const char* defaultHistoryName = "TOLVANE.HIS";

// The most days a history keeps: the oldest go first.
constexpr std::size_t maxHistoryDays = 400;

// One day of the history: its counters as the statistics table shows them
// (the calls at speeds of no column of their own are in its total calls)
// and its calls in each hour of the day, from 0 to 23.
struct HistoryDay {
  CalendarDate date;
  DailyCounters counters;
  std::array<std::int64_t, 24> hours{};
};

// The form a spreadsheet may have given the file, kept when it is written
// back: a UTF-8 byte order mark, LF line ends, fields in double quotes (by
// field, of the header and of the first day; none where empty).
struct HistoryForm {
  bool byteOrderMark = false;
  bool lfAlone = false;
  std::vector<bool> headerQuoted;
  std::vector<bool> dayQuoted;
};

// The days in the file, in date order, and its form into `form` when
// given; none when there is no such file. Blank lines are passed over. A
// line that is not a day of a history stops with error 106 at that line.
std::vector<HistoryDay> ReadHistory(std::string_view path, HistoryForm* form = nullptr);

// Puts the day in its place by date, over a day of the same date, and
// drops the oldest days past the most a history keeps.
void KeepDay(std::vector<HistoryDay>& days, const HistoryDay& day);

// Replaces the file whole, safely, with the days, in the form (by default
// the program's own: no mark, CR LF, no quotes).
void WriteHistory(std::string_view path, const std::vector<HistoryDay>& days, const HistoryForm& form = {});

// The day's number counted from 1970-01-01, and the date of such a number
// (with its day of the week).
std::int64_t DayNumber(const CalendarDate& date);
CalendarDate DateOfDayNumber(std::int64_t number);

// "YYYY-MM-DD".
std::string DateText(const CalendarDate& date);

// The date of "YYYY-MM-DD" (with its day of the week); false when the text
// is no such date of a real day.
bool ReadDate(std::string_view text, CalendarDate& date);
