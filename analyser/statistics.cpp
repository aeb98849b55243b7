#include "analyser/statistics.h"

#include <array>
#include <string>

#include "analyser/page_text.h"
#include "analyser/run_state.h"
#include "platform/text/text.h"

namespace {

using CountRow = std::array<std::int64_t DailyCounters::*, 6>;

constexpr std::array<CountRow, 4> countRows = {{
    {&DailyCounters::baud300, &DailyCounters::baud1200, &DailyCounters::baud2400, &DailyCounters::baud4800,
     &DailyCounters::baud9600, &DailyCounters::baud14400},
    {&DailyCounters::baud16800, &DailyCounters::baud19200, &DailyCounters::baud38400, &DailyCounters::baud57600,
     &DailyCounters::localLogons, &DailyCounters::totalCalls},
    {&DailyCounters::carrierDrops, &DailyCounters::exceededTime, &DailyCounters::sleepers,
     &DailyCounters::newUsers, &DailyCounters::newsReads, &DailyCounters::bulletins},
    {&DailyCounters::uploads, &DailyCounters::downloads, &DailyCounters::statsViews, &DailyCounters::fastLogons,
     &DailyCounters::doorsRun, &DailyCounters::birthdays},
}};

constexpr std::array<const char*, 4> labelRows = {
    "\xBA  @0E@300 Baud  @01@\xBA  @0E@1200 Baud @01@\xBA  @0E@2400 Baud @01@\xBA"
    "  @0E@4800 Baud @01@\xBA  @0E@9600 Baud @01@\xBA @0E@14400 Baud @01@\xBA",
    "\xBA @0A@16800 Baud @01@\xBA @0A@19200 Baud @01@\xBA @0A@38400 Baud @01@\xBA @0A@57600 Baud @01@\xBA"
    "@0A@Local Logons@01@\xBA@0A@Total Calls @01@\xBA",
    "\xBA@0C@Carrier Drop@01@\xBA@0C@Exceed Time @01@\xBA  @0C@Sleepers  @01@\xBA @0C@New Users  @01@\xBA"
    " @0C@Read News  @01@\xBA @0C@Bulletins  @01@\xBA",
    "\xBA  @0B@Uploads   @01@\xBA @0B@Downloads  @01@\xBA@0B@Stats Viewed@01@\xBA@0B@Fast Logons @01@\xBA"
    " @0B@Doors Ran  @01@\xBA @0B@Birthdays  @01@\xBA",
};

// The six cells of a count line, twelve characters each.
constexpr int countCellWidths[] = {12, 12, 12, 12, 12, 12};

std::string CountLine(const CountRow& row) {
  std::string line(columnSeparator);
  for (auto counter : row) {
    bool hidden = counter == &DailyCounters::localLogons && LocalsHidden();
    line += CentreText(hidden ? "N/A" : IntToText(counters.*counter), 12);
    line += columnSeparator;
  }
  return line;
}

}  // namespace

void WriteStatisticsBlock(TextWriter& page) {
  WriteTextLine(page, "@0F@" + CentreText("\xB0\xB1\xB2 System Statistics For " + TodayText() + " \xB2\xB1\xB0", 79));
  WriteTextLine(page, FrameLine("@07@@01@", '\xC9', '\xCB', '\xBB', countCellWidths));
  for (std::size_t row = 0; row < countRows.size(); ++row) {
    if (row > 0) WriteTextLine(page, FrameLine("@01@", '\xCC', '\xCE', '\xB9', countCellWidths));
    WriteTextLine(page, labelRows[row]);
    WriteTextLine(page, CountLine(countRows[row]));
  }
  WriteTextLine(page, FrameLine("@01@", '\xC8', '\xCA', '\xBC', countCellWidths));
}
