#include "history/history_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "daily/page_text.h"
#include "platform/text/text.h"
#include "settings/command_line.h"

namespace {

// A caller's screen of 24 rows: 23 of the page, then the BBS's prompt.
constexpr std::size_t screenRows = 23;

constexpr std::array<const char*, 7> dayAbbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> monthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The day table's cells: the day, six counts, the bar of the day's calls.
constexpr int dayWidth = 12;
constexpr int countWidth = 6;
constexpr int barWidth = 22;
constexpr int dayCellWidths[] = {dayWidth,   countWidth, countWidth, countWidth,
                                 countWidth, countWidth, countWidth, barWidth};

// The hours' chart: 8 rows of half-block steps over the hours, in a frame
// of the page's width (77 inside): the scale's 4 columns, 3 an hour, 1 blank.
constexpr int chartRows = 8;
constexpr int scaleWidth = 4;
constexpr int chartInside[] = {77};

constexpr std::string_view bar = "@01@\xBA";

// A cell of the table in its colour, closed by the frame's bar.
std::string Cell(std::string_view colour, std::string_view text, int width) {
  return std::string(colour) + CentreText(text, width) + std::string(bar);
}

std::string ShadedTitle(std::string_view colour, std::string_view text) {
  return std::string(colour) + CentreText("\xB0\xB1\xB2 " + std::string(text) + " \xB2\xB1\xB0", 79);
}

// `steps` of a bar of `stepsOfFull` steps for `value` of `busiest`: a
// value above 0 shows at least one step.
int BarSteps(std::int64_t value, std::int64_t busiest, int stepsOfFull) {
  if (value <= 0 || busiest <= 0) return 0;
  auto steps = static_cast<int>(std::lround(static_cast<double>(value) * stepsOfFull / static_cast<double>(busiest)));
  return std::clamp(steps, 1, stepsOfFull);
}

// The day's calls as whole blocks and a left half block, scaled to the busiest day.
std::string CallsBar(std::int64_t calls, std::int64_t busiest) {
  int steps = BarSteps(calls, busiest, 2 * barWidth);
  std::string text = RepeatChar(steps / 2, '\xDB') + (steps % 2 ? "\xDD" : "");
  return text + RepeatChar(barWidth - static_cast<int>(text.size()), ' ');
}

// A figure in `width` characters, or a row of '*' where it needs more, as
// a spreadsheet marks a figure too wide for its cell: never a cut one.
std::string Figure(std::string text, int width) {
  return text.size() <= static_cast<std::size_t>(width) ? text : RepeatChar(width, '*');
}

// The figure of a count column's cell; N/A for the local logons hidden.
std::string ColumnText(const AnalyserSettings& settings, const CountColumn& column, std::string figure) {
  if (HiddenColumn(column, settings)) return "N/A";
  return Figure(std::move(figure), countWidth);
}

// An average to a tenth, or rounded to a whole number where the tenth
// leaves no room.
std::string AverageText(double mean) {
  std::string text = RealToText(mean, 0, 1);
  return text.size() <= static_cast<std::size_t>(countWidth) ? text : RealToText(mean, 0, 0);
}

std::string DayRow(const AnalyserSettings& settings, const CalendarDate& date, const HistoryDay* day,
                   std::int64_t busiest) {
  std::string line = std::string(bar) + Cell("@0B@", DayLabel(date), dayWidth);
  for (const CountColumn& column : countColumns) {
    std::string figure = day != nullptr ? ColumnText(settings, column, IntToText(day->counters.*column.counter)) : "";
    line += Cell("@0F@", figure, countWidth);
  }
  std::string calls = day != nullptr ? CallsBar(day->counters.totalCalls, busiest) : RepeatChar(barWidth, ' ');
  return line + "@0A@" + calls + std::string(bar);
}

std::vector<std::string> DayTable(const AnalyserSettings& settings, std::span<const HistoryDay> window,
                                  const CalendarDate& today, int count) {
  std::vector<std::string> lines;
  lines.push_back(FrameLine("@07@@01@", '\xC9', '\xCB', '\xBB', dayCellWidths));
  std::string head = std::string("\xBA") + Cell("@0E@", "Day", dayWidth);
  for (const CountColumn& column : countColumns) head += Cell("@0E@", column.label, countWidth);
  lines.push_back(head + Cell("@0E@", "Calls of the Day", barWidth));
  lines.push_back(FrameLine("@01@", '\xCC', '\xCE', '\xB9', dayCellWidths));
  std::int64_t busiest = 0;
  for (const HistoryDay& day : window) busiest = std::max(busiest, day.counters.totalCalls);
  std::int64_t last = DayNumber(today);
  for (std::int64_t number = last - count + 1; number <= last; ++number) {
    lines.push_back(DayRow(settings, DateOfDayNumber(number), DayOn(window, number), busiest));
  }
  lines.push_back(FrameLine("@01@", '\xCC', '\xCE', '\xB9', dayCellWidths));
  std::string total = std::string(bar) + Cell("@0E@", "Total", dayWidth);
  std::string average = std::string(bar) + Cell("@0E@", "Average", dayWidth);
  for (const CountColumn& column : countColumns) {
    ColumnTotals totals = TotalsOf(window, column);
    total += Cell("@0F@", ColumnText(settings, column, IntToText(totals.sum)), countWidth);
    average += Cell("@0F@", ColumnText(settings, column, AverageText(totals.mean)), countWidth);
  }
  lines.push_back(total + Cell("", "", barWidth));
  lines.push_back(average + Cell("", "", barWidth));
  lines.push_back(FrameLine("@01@", '\xC8', '\xCA', '\xBC', dayCellWidths));
  return lines;
}

// The two characters of an hour's column in chart row `row` (0 the top).
std::string_view ColumnPiece(int steps, int row) {
  int below = (chartRows - 1 - row) * 2;  // the steps of the rows under this one
  if (steps >= below + 2) return "\xDB\xDB";
  if (steps == below + 1) return "\xDC\xDC";
  return "  ";
}

std::vector<std::string> HourChart(const HistoryDay* today, const CalendarDate& date) {
  std::array<std::int64_t, 24> hours{};
  if (today != nullptr) hours = today->hours;
  std::int64_t busiest = *std::max_element(hours.begin(), hours.end());
  std::vector<std::string> lines = {""};
  lines.push_back(ShadedTitle("@0F@", "Calls by the Hour For " + DateLongText(date)));
  lines.push_back(FrameLine("@07@@01@", '\xC9', '\xCB', '\xBB', chartInside));
  for (int row = 0; row < chartRows; ++row) {
    std::string scale = PadLeft(row == 0 ? Figure(IntToText(busiest), scaleWidth) : "", scaleWidth);
    std::string line = std::string(bar) + "@0F@" + scale + "@0B@";
    for (std::int64_t calls : hours)
      line += " " + std::string(ColumnPiece(BarSteps(calls, busiest, 2 * chartRows), row));
    lines.push_back(line + " " + std::string(bar));
  }
  std::string labels = std::string(bar) + "@0E@" + std::string(scaleWidth, ' ');
  for (int hour = 0; hour < 24; ++hour) labels += (hour < 10 ? " 0" : " ") + IntToText(hour);
  lines.push_back(labels + " " + std::string(bar));
  lines.push_back(FrameLine("@01@", '\xC8', '\xCA', '\xBC', chartInside));
  return lines;
}

std::vector<std::string> PageHead(const AnalyserSettings& settings, const CalendarDate& today, int count) {
  std::vector<std::string> lines;
  for (const std::string& line : TitleBoxLines(settings.bbsName)) lines.push_back(line);
  lines.push_back("");
  lines.push_back("@0A@" + CentreText("SysOp: " + settings.sysopName, 79));
  std::string span = count == 1 ? "Report for: " : "The Last " + IntToText(count) + " Days up to ";
  lines.push_back("@0E@" + CentreText(span + DateLongText(today), 79));
  lines.push_back("");
  return lines;
}

std::vector<std::string> PageFoot() {
  return {ShadedTitle("@0C@", std::string("Tolvane ") + productVersion),
          "@0E@" + CentreText("Kept day by day by TVNHIST from the activity log", 79)};
}

// The blocks one after the other in screens of 23 rows, each ended by
// @PAUSE@ on the prompt's row, the 24th. A BBS goes on below its prompt
// rather than clearing the screen, so a screen ended early is filled with
// empty lines first: a block that fits a screen but not the rest of this
// one then begins a screen of its own. A block's empty first line, which
// parts it from the block above, is left out at the top of a screen.
std::vector<std::string> Screens(std::initializer_list<std::vector<std::string>> blocks) {
  std::vector<std::string> page;
  std::size_t used = 0;
  auto endScreen = [&] {
    page.insert(page.end(), screenRows - used, std::string());
    page.push_back("@PAUSE@");
    used = 0;
  };
  for (const std::vector<std::string>& block : blocks) {
    if (block.size() <= screenRows && used + block.size() > screenRows) endScreen();
    bool parting = !block.empty() && block.front().empty();
    for (std::size_t k = parting && used == 0 ? 1 : 0; k < block.size(); ++k) {
      if (used == screenRows) endScreen();
      page.push_back(block[k]);
      ++used;
    }
  }
  page.push_back("@PAUSE@");
  return page;
}

}  // namespace

bool HiddenColumn(const CountColumn& column, const AnalyserSettings& settings) {
  return column.counter == &DailyCounters::localLogons && LocalsHidden(settings);
}

ColumnTotals TotalsOf(std::span<const HistoryDay> window, const CountColumn& column) {
  ColumnTotals totals;
  for (const HistoryDay& day : window) totals.sum += day.counters.*column.counter;
  if (!window.empty()) totals.mean = static_cast<double>(totals.sum) / static_cast<double>(window.size());
  return totals;
}

std::string DayLabel(const CalendarDate& date) {
  return std::string(dayAbbreviations[static_cast<std::size_t>(date.dayOfWeek)]) + " " +
         monthAbbreviations[static_cast<std::size_t>(date.month - 1)] + " " + PadLeft(IntToText(date.day), 2);
}

const HistoryDay* DayOn(std::span<const HistoryDay> window, std::int64_t number) {
  for (const HistoryDay& day : window) {
    if (DayNumber(day.date) == number) return &day;
  }
  return nullptr;
}

std::vector<HistoryDay> DaysUpTo(const std::vector<HistoryDay>& days, const CalendarDate& today, int count) {
  std::int64_t last = DayNumber(today);
  std::vector<HistoryDay> window;
  for (const HistoryDay& day : days) {
    std::int64_t number = DayNumber(day.date);
    if (number > last - count && number <= last) window.push_back(day);
  }
  return window;
}

std::vector<std::string> HistoryPageLines(const AnalyserSettings& settings, const std::vector<HistoryDay>& window,
                                          const CalendarDate& today, int count) {
  std::vector<std::string> head = PageHead(settings, today, count);
  std::vector<std::string> table = DayTable(settings, window, today, count);
  head.insert(head.end(), table.begin(), table.end());
  return Screens({head, HourChart(DayOn(window, DayNumber(today)), today), PageFoot()});
}
