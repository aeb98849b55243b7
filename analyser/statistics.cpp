#include "analyser/statistics.h"

#include <array>
#include <span>
#include <string>

#include "daily/caller_rows.h"
#include "daily/page_text.h"
#include "platform/text/text.h"

namespace {

// The block's four rows of six counters, in the table's order, each row's
// labels in a colour of its own.
constexpr std::size_t rowCells = 6;
constexpr std::array<std::string_view, 4> labelColours = {"@0E@", "@0A@", "@0C@", "@0B@"};
static_assert(labelColours.size() * rowCells == counterFields.size());

// The six cells of a count line, twelve characters each.
constexpr int countCellWidths[] = {12, 12, 12, 12, 12, 12};

// The labels' line: each cell's leading blanks, the row's colour, the rest
// of the cell.
std::string LabelLine(std::span<const CounterField> row, std::string_view colour) {
  std::string line = "\xBA";
  for (const CounterField& field : row) {
    std::string_view cell = field.statisticsCell;
    std::size_t lead = cell.find_first_not_of(' ');
    line.append(cell.substr(0, lead)).append(colour).append(cell.substr(lead)).append("@01@\xBA");
  }
  return line;
}

std::string CountLine(std::span<const CounterField> row, const DailyCounters& counters, bool localsHidden) {
  std::string line(columnSeparator);
  for (const CounterField& field : row) {
    bool hidden = field.counter == &DailyCounters::localLogons && localsHidden;
    line += CentreText(hidden ? "N/A" : IntToText(counters.*field.counter), 12);
    line += columnSeparator;
  }
  return line;
}

}  // namespace

void WriteStatisticsBlock(TextWriter& page, const DailyCounters& counters, const AnalyserSettings& settings) {
  WriteTextLine(page, "@0F@" + CentreText("\xB0\xB1\xB2 System Statistics For " + TodayText() + " \xB2\xB1\xB0", 79));
  WriteTextLine(page, FrameLine("@07@@01@", '\xC9', '\xCB', '\xBB', countCellWidths));
  for (std::size_t row = 0; row < labelColours.size(); ++row) {
    if (row > 0) WriteTextLine(page, FrameLine("@01@", '\xCC', '\xCE', '\xB9', countCellWidths));
    std::span<const CounterField> fields(counterFields.data() + row * rowCells, rowCells);
    WriteTextLine(page, LabelLine(fields, labelColours[row]));
    WriteTextLine(page, CountLine(fields, counters, LocalsHidden(settings)));
  }
  WriteTextLine(page, FrameLine("@01@", '\xC8', '\xCA', '\xBC', countCellWidths));
}
