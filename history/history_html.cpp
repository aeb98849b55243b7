/*
 * Writes the history page as one HTML document with its style inside and no script: a heading, a
 * table of the days, two SVG bar charts and, when callers are given, a table of the calls.
 * WriteHistoryHtml sets the order, and each section goes straight to the output it is handed. The
 * table and the first chart walk the calendar days of the span rather than the days kept, so that
 * a gap in the history shows as an empty row. Names and labels pass from code page 437 to HTML on
 * the way out.
 */
#include "history/history_html.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "history/history_page.h"
#include "platform/files/dos_paths.h"
#include "platform/system/system.h"
#include "platform/text/cp437.h"
#include "platform/text/text.h"
#include "settings/command_line.h"

namespace {

// Light and dark by the reader's setting; every text at least 4.5:1 against
// its background (the dimmest: #4a4a4a on #f4f6f9, #b4b4b4 on #1c1f24). A
// wide table scrolls in its own box, so the page never does.
constexpr std::string_view style =
    ":root { color-scheme: light dark; --text: #1a1a1a; --dim: #4a4a4a; --page: #ffffff; --panel: #f4f6f9;\n"
    "        --line: #c8ced6; --bar: #1f5fa8; }\n"
    "@media (prefers-color-scheme: dark) {\n"
    "  :root { --text: #ececec; --dim: #b4b4b4; --page: #121417; --panel: #1c1f24; --line: #3a414b; --bar: #6fa8ec; }\n"
    "}\n"
    "html { background: var(--page); color: var(--text); }\n"
    "body { margin: 0 auto; padding: 1rem; max-width: 60rem; font-family: system-ui, sans-serif; line-height: 1.4; }\n"
    "h1 { margin: 0 0 .25rem; font-size: 1.6rem; overflow-wrap: anywhere; }\n"
    "h2 { font-size: 1.15rem; margin: 1.5rem 0 .5rem; }\n"
    "header p, footer { margin: .1rem 0; color: var(--dim); overflow-wrap: anywhere; }\n"
    "footer { margin-top: 2rem; border-top: 1px solid var(--line); padding-top: .5rem; }\n"
    ".scroll { overflow-x: auto; max-width: 100%; }\n"
    "table { border-collapse: collapse; background: var(--panel); }\n"
    "caption { text-align: left; color: var(--dim); padding: .25rem 0; }\n"
    "th, td { padding: .25rem .6rem; border-bottom: 1px solid var(--line); text-align: left; white-space: nowrap; }\n"
    "thead th { border-bottom: 2px solid var(--line); }\n"
    "td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }\n"
    "tfoot th, tfoot td { font-weight: bold; }\n"
    "svg.chart { display: block; width: 100%; max-width: 38rem; height: auto; }\n"
    "svg.chart text { fill: var(--text); font-size: 12px; font-family: system-ui, sans-serif; }\n"
    "svg.chart .bar { fill: var(--bar); }\n"
    "svg.chart .axis { stroke: var(--dim); stroke-width: 1; }\n";

std::string Html(std::string_view text) { return Cp437ToHtml(text); }

// Does the work of Html without building a string, for the caller rows, of which there may be very
// many. The cast matters where char is signed: code page 437 bytes from 128 up would otherwise
// become negative glyph numbers.
void PutHtml(HistoryOutput& out, std::string_view text) {
  for (char character : text) PutOutput(out, Cp437ToHtmlGlyph(static_cast<unsigned char>(character)));
}

// A number in SVG units: to a tenth, without a trailing ".0".
std::string Units(double value) {
  // One decimal is kept, so 360 becomes "360.0" and then "360", while 12.5 stays as it is.
  std::string text = RealToText(value, 0, 1);
  return text.ends_with(".0") ? text.substr(0, text.size() - 2) : text;
}

// Only exactly 1 takes the singular; zero reads "0 calls".
std::string Calls(std::int64_t calls) { return IntToText(calls) + (calls == 1 ? " call" : " calls"); }

std::string TimeText(int minutes) {
  char text[8];
  // The hour wraps at 24, so 1445 minutes gives "00:05" and the text keeps to five characters,
  // which the buffer holds with its terminator.
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
  return text;
}

// A bar's length for `value` of the `busiest`, over `full` units.
double BarLength(std::int64_t value, std::int64_t busiest, double full) {
  // The test of `busiest` keeps a span without calls from dividing by zero. Otherwise the length
  // is in proportion: 30 calls where the busiest has 120, over 360 units, give 90.
  return busiest > 0 && value > 0 ? static_cast<double>(value) * full / static_cast<double>(busiest) : 0.0;
}

void PutHead(HistoryOutput& out, const AnalyserSettings& settings, const CalendarDate& today, int count) {
  // The span includes both its ends, hence the + 1: seven days ending on day number 100 begin on
  // 94.
  std::string first = DateText(DateOfDayNumber(DayNumber(today) - count + 1));
  // Two different days meet here: `today` is the day the page ends on, which --date may set in the
  // past, while the "made" stamp takes the clock's date and time.
  PutOutput(out,
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<meta name=\"color-scheme\" content=\"light dark\">\n<title>" +
                Html(settings.bbsName) + " - the last " + IntToText(count) + " days</title>\n<style>\n" +
                std::string(style) + "</style>\n</head>\n<body>\n<header>\n<h1>" + Html(settings.bbsName) +
                "</h1>\n<p>SysOp: " + Html(settings.sysopName) + "</p>\n<p>" +
                (count == 1 ? "The day " + DateText(today)
                            : "The last " + IntToText(count) + " days, " + first + " to " + DateText(today)) +
                "; made " + DateText(TodayDate()) + " " + TimeText(MinutesOfDay()) + "</p>\n</header>\n<main>\n");
}

// The day table: a row a day of the window's span (empty cells for a day
// not kept), then the total and the average of the days kept.
void PutDayTable(HistoryOutput& out, const AnalyserSettings& settings, std::span<const HistoryDay> window,
                 const CalendarDate& today, int count) {
  std::string table = "<h2>The days</h2>\n<div class=\"scroll\">\n<table>\n<caption>The last " + IntToText(count) +
                      (count == 1 ? " day" : " days") + " up to " + DateText(today) +
                      "</caption>\n<thead><tr><th scope=\"col\">Day</th>";
  for (const CountColumn& column : countColumns)
    table += "<th scope=\"col\" class=\"n\">" + std::string(column.label) + "</th>";
  table += "</tr></thead>\n<tbody>\n";
  std::int64_t last = DayNumber(today);
  // Walks day numbers, not the entries of the window, so the table has `count` rows even when days
  // are missing from the history, and month ends need no care.
  for (std::int64_t number = last - count + 1; number <= last; ++number) {
    const HistoryDay* day = DayOn(window, number);
    table += "<tr><th scope=\"row\">" + Html(DayLabel(DateOfDayNumber(number))) + "</th>";
    for (const CountColumn& column : countColumns) {
      std::string figure;
      // A day not kept leaves its cell empty, even in a hidden column; "N/A" is for a day that is
      // kept but whose figure the settings hide.
      if (day != nullptr) figure = HiddenColumn(column, settings) ? "N/A" : IntToText(day->counters.*column.counter);
      table += "<td class=\"n\">" + figure + "</td>";
    }
    table += "</tr>\n";
  }
  table += "</tbody>\n<tfoot>\n";
  // Both foot rows are built in one pass over the columns, so the totals of a column are worked
  // out once for the two.
  std::string total = "<tr><th scope=\"row\">Total</th>";
  std::string average = "<tr><th scope=\"row\">Average</th>";
  for (const CountColumn& column : countColumns) {
    ColumnTotals totals = TotalsOf(window, column);
    bool hidden = HiddenColumn(column, settings);
    total += "<td class=\"n\">" + (hidden ? std::string("N/A") : IntToText(totals.sum)) + "</td>";
    average += "<td class=\"n\">" + (hidden ? std::string("N/A") : RealToText(totals.mean, 0, 1)) + "</td>";
  }
  table += total + "</tr>\n" + average + "</tr>\n</tfoot>\n</table>\n</div>\n";
  PutOutput(out, table);
}

// The calls of each day as bars across, a row a day, scaled to the
// busiest; each bar with its value after it and its <title>.
void PutDaysChart(HistoryOutput& out, std::span<const HistoryDay> window, const CalendarDate& today, int count) {
  constexpr double width = 480, left = 80, right = 40, row = 20, top = 8, axis = 28;
  // 480 less the margins of 80 and 40 leaves 360 units for the longest bar.
  const double full = width - left - right;
  std::int64_t busiest = 0;
  for (const HistoryDay& day : window) busiest = std::max(busiest, day.counters.totalCalls);
  // The drawing grows with the days: 7 of them give 8 + 140 + 28 = 176 units, 31 give 656.
  double height = top + row * count + axis;
  std::string svg = "<h2>Calls of each day</h2>\n<svg class=\"chart\" viewBox=\"0 0 " + Units(width) + " " +
                    Units(height) + "\" role=\"img\" aria-label=\"Calls of each day\">\n";
  std::int64_t last = DayNumber(today);
  for (int k = 0; k < count; ++k) {
    // k = 0 is the oldest day and k = count - 1 is `today`, so the rows run in the same order as
    // the table's.
    CalendarDate date = DateOfDayNumber(last - count + 1 + k);
    const HistoryDay* day = DayOn(window, DayNumber(date));
    std::int64_t calls = day != nullptr ? day->counters.totalCalls : 0;
    double y = top + row * k;
    double length = BarLength(calls, busiest, full);
    std::string label = Html(DayLabel(date));
    svg += "<text x=\"" + Units(left - 6) + "\" y=\"" + Units(y + 14) + "\" text-anchor=\"end\">" + label + "</text>";
    // The bar is 14 units high in a row of 20, with 3 free on either side. A day not kept has a
    // bar of no length, as a day without calls has, so the title tells the two apart.
    svg += "<rect class=\"bar\" x=\"" + Units(left) + "\" y=\"" + Units(y + 3) + "\" width=\"" + Units(length) +
           "\" height=\"" + Units(row - 6) + "\"><title>" + label + ": " +
           (day != nullptr ? Calls(calls) : std::string("not kept")) + "</title></rect>";
    // A kept day without calls shows a 0 here, and a day not kept shows no number.
    if (day != nullptr) {
      // The value starts 4 units past the bar's end; for the busiest day that is x = 444, inside
      // the right margin kept for it.
      svg += "<text x=\"" + Units(left + length + 4) + "\" y=\"" + Units(y + 14) + "\">" + IntToText(calls) + "</text>";
    }
    svg += "\n";
  }
  double base = top + row * count;
  svg += "<line class=\"axis\" x1=\"" + Units(left) + "\" y1=\"" + Units(top) + "\" x2=\"" + Units(left) + "\" y2=\"" +
         Units(base) + "\"/><line class=\"axis\" x1=\"" + Units(left) + "\" y1=\"" + Units(base) + "\" x2=\"" +
         Units(left + full) + "\" y2=\"" + Units(base) + "\"/>\n";
  svg += "<text x=\"" + Units(left) + "\" y=\"" + Units(base + 14) + "\" text-anchor=\"middle\">0</text>";
  // The right end of the axis stands for the busiest day's calls, since a bar of that many calls
  // fills the full width.
  svg += "<text x=\"" + Units(left + full) + "\" y=\"" + Units(base + 14) + "\" text-anchor=\"middle\">" +
         IntToText(busiest) + "</text>";
  svg +=
      "<text x=\"" + Units(left + full / 2) + "\" y=\"" + Units(base + 24) + "\" text-anchor=\"middle\">Calls</text>\n";
  PutOutput(out, svg + "</svg>\n");
}

// The last day's calls in each hour as 24 columns scaled to the busiest
// hour, each with its value above it and its <title>.
void PutHoursChart(HistoryOutput& out, const HistoryDay* day, const CalendarDate& today) {
  constexpr double width = 480, left = 36, column = 18, top = 18, plot = 160, bottom = 36;
  // Stays all zeros when the day is not in the history; the chart is then drawn with its axes and
  // hours but no columns.
  std::array<std::int64_t, 24> hours{};
  if (day != nullptr) hours = day->hours;
  // The array has 24 elements whatever the day, so the iterator never points past the end.
  std::int64_t busiest = *std::max_element(hours.begin(), hours.end());
  double base = top + plot;
  std::string svg = "<h2>Calls by the hour, " + DateText(today) + "</h2>\n<svg class=\"chart\" viewBox=\"0 0 " +
                    Units(width) + " " + Units(base + bottom) + "\" role=\"img\" aria-label=\"Calls by the hour\">\n";
  for (int hour = 0; hour < 24; ++hour) {
    std::int64_t calls = hours[static_cast<std::size_t>(hour)];
    // 24 columns of 18 from x = 36 end at 468, within the width of 480.
    double x = left + column * hour;
    double length = BarLength(calls, busiest, plot);
    std::string hourText = (hour < 10 ? "0" : "") + IntToText(hour);
    // SVG's y grows downwards, so a column starts at base - length and reaches down to the base.
    // With the base at 178, an hour with 10 calls where the busiest has 40 is 40 units high and
    // starts at 138.
    svg += "<rect class=\"bar\" x=\"" + Units(x + 2) + "\" y=\"" + Units(base - length) + "\" width=\"" +
           Units(column - 4) + "\" height=\"" + Units(length) + "\"><title>" + hourText + ":00 to " + hourText +
           ":59: " + Calls(calls) + "</title></rect>";
    // Hours without calls get no number, unlike the chart of the days. The busiest hour's number
    // sits at y = 15, in the 18 units left free at the top.
    if (calls > 0) {
      svg += "<text x=\"" + Units(x + column / 2) + "\" y=\"" + Units(base - length - 3) +
             "\" text-anchor=\"middle\" font-size=\"10\">" + IntToText(calls) + "</text>";
    }
    svg += "<text x=\"" + Units(x + column / 2) + "\" y=\"" + Units(base + 13) +
           "\" text-anchor=\"middle\" font-size=\"10\">" + hourText + "</text>\n";
  }
  svg += "<line class=\"axis\" x1=\"" + Units(left) + "\" y1=\"" + Units(top) + "\" x2=\"" + Units(left) + "\" y2=\"" +
         Units(base) + "\"/><line class=\"axis\" x1=\"" + Units(left) + "\" y1=\"" + Units(base) + "\" x2=\"" +
         Units(left + column * 24) + "\" y2=\"" + Units(base) + "\"/>\n";
  svg += "<text x=\"" + Units(left - 4) + "\" y=\"" + Units(base) + "\" text-anchor=\"end\">0</text>";
  svg += "<text x=\"" + Units(left - 4) + "\" y=\"" + Units(top + 4) + "\" text-anchor=\"end\">" + IntToText(busiest) +
         "</text>";
  svg += "<text x=\"" + Units(left + column * 12) + "\" y=\"" + Units(base + 30) +
         "\" text-anchor=\"middle\">Hour of the day</text>\n";
  PutOutput(out, svg + "</svg>\n");
}

// The callers of the day, each row written as it is read; the node's
// column only when line 1 names the logs with a wildcard.
void PutCallers(HistoryOutput& out, DayCallers& callers, const CalendarDate& today) {
  // Decides both the header cell and the cell of each row, which must agree or the columns would
  // shift.
  bool nodes = callers.nodes;
  PutOutput(out, "<h2>The callers of " + DateText(today) +
                     "</h2>\n<div class=\"scroll\">\n<table>\n<caption>Each call, as the log ended it</caption>\n"
                     "<thead><tr><th scope=\"col\">Time</th><th scope=\"col\">Caller</th><th scope=\"col\">From</th>"
                     "<th scope=\"col\" class=\"n\">Speed</th><th scope=\"col\" class=\"n\">Minutes</th>"
                     "<th scope=\"col\">Ended</th>" +
                     std::string(nodes ? "<th scope=\"col\">Node</th>" : "") + "</tr></thead>\n<tbody>\n");
  // One object serves the whole loop, so that NextDayCall can reuse the storage of its texts from
  // call to call.
  DayCall call;
  while (NextDayCall(callers, call)) {
    // Piece by piece into the output, so that a call makes no new texts.
    PutOutput(out, "<tr>");
    // Pointers rather than copies, as copying the three texts would make new strings for each
    // call.
    const std::string* cells[] = {&call.time, &call.name, &call.place};
    for (const std::string* cell : cells) {
      PutOutput(out, "<td>");
      PutHtml(out, *cell);
      PutOutput(out, "</td>");
    }
    PutOutput(out, "<td class=\"n\">");
    PutHtml(out, call.speed);
    PutOutput(out, "</td><td class=\"n\">");
    PutHtml(out, call.minutes);
    PutOutput(out, "</td><td>");
    bool first = true;
    // A call may bear several marks, which are joined in the order of callMarks, as in "new user,
    // time exceeded"; one without marks leaves the cell empty. The words go out unconverted
    // because they are fixed plain text without markup characters.
    for (const CallMark& mark : callMarks) {
      if (!(call.*mark.flag)) continue;
      if (!first) PutOutput(out, ", ");
      PutOutput(out, mark.words);
      first = false;
    }
    PutOutput(out, "</td>");
    if (nodes) {
      PutOutput(out, "<td>");
      PutHtml(out, call.node);
      PutOutput(out, "</td>");
    }
    PutOutput(out, "</tr>\n");
  }
  PutOutput(out, "</tbody>\n</table>\n</div>\n");
}

}  // namespace

void WriteHistoryHtml(HistoryOutput& output, const AnalyserSettings& settings, const std::vector<HistoryDay>& window,
                      const CalendarDate& today, int count, DayCallers* callers) {
  // Leaves the main, body and html elements open; the last output below closes them, so the
  // sections have to come between the two.
  PutHead(output, settings, today, count);
  PutDayTable(output, settings, window, today, count);
  PutDaysChart(output, window, today, count);
  // Null when the day is not in the window, as may happen with --no-record; PutHoursChart allows
  // for that.
  const HistoryDay* last = DayOn(window, DayNumber(today));
  PutHoursChart(output, last, today);
  if (callers != nullptr) PutCallers(output, *callers, today);
  PutOutput(output, "</main>\n<footer>Tolvane " + std::string(productVersion) +
                        ", TVNHIST: kept day by day from the BBS's activity log</footer>\n</body>\n</html>\n");
}
