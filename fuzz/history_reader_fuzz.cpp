// The history reader over a file of the fuzzed bytes: it gives days in
// strictly rising date order or stops with error 106 at a line of the
// file; the days it gives are written back in the file's form (CR LF or
// LF, a byte order mark, quotes) and read back as the same days in the same
// form, and the page made of them has lines of at most 79 columns; their
// HTML page is whole, with no control byte but its line ends.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "history/history_file.h"
#include "history/history_html.h"
#include "history/history_output.h"
#include "history/history_page.h"
#include "platform/system/runtime_error.h"
#include "tests/test_support.h"

namespace {

bool SameDays(const std::vector<HistoryDay>& a, const std::vector<HistoryDay>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (DateText(a[k].date) != DateText(b[k].date) || a[k].hours != b[k].hours) return false;
    for (const CounterField& field : counterFields) {
      if (a[k].counters.*field.counter != b[k].counters.*field.counter) return false;
    }
  }
  return true;
}

// The columns a line of the page shows: its characters less its @XY@ codes.
std::size_t ShownWidth(const std::string& line) {
  std::size_t width = 0;
  for (std::size_t k = 0; k < line.size(); ++k) {
    if (line[k] == '@' && k + 3 < line.size() && line[k + 3] == '@' && line != "@PAUSE@") {
      k += 3;
    } else {
      ++width;
    }
  }
  return width;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterScratchDirectory();
  ClearScratchDirectory();
  WriteWholeFile("TOLVANE.HIS", std::string(BytesAsText(data, size)));
  std::vector<HistoryDay> days;
  HistoryForm form;
  try {
    days = ReadHistory("TOLVANE.HIS", &form);
  } catch (const RuntimeStop& stop) {
    Require(stop.number == invalidNumericFormat && stop.location.starts_with("line ") &&
                stop.location.find(" of TOLVANE.HIS: ") != std::string::npos,
            "a damaged history stops with 106 at a line of the file");
    Require(ReadWholeFile("TOLVANE.HIS") == std::string(BytesAsText(data, size)),
            "a damaged history is left as it was");
    return 0;
  }
  for (std::size_t k = 1; k < days.size(); ++k) {
    Require(DayNumber(days[k - 1].date) < DayNumber(days[k].date), "the days rise in date order");
  }
  WriteHistory("AGAIN.HIS", days, form);
  std::string written = ReadWholeFile("AGAIN.HIS");
  Require(form.lfAlone || LinesEndInCrLf(written), "the history is written in CR LF lines unless it had LF ones");
  Require(form.byteOrderMark == written.starts_with("\xEF\xBB\xBF"), "a byte order mark is kept, none added");
  HistoryForm again;
  Require(SameDays(ReadHistory("AGAIN.HIS", &again), days), "the days written read back as they were");
  // An empty file has no form of its own: it is written in the plain one.
  bool hadHeader = !form.headerQuoted.empty();
  Require(
      !hadHeader || (again.byteOrderMark == form.byteOrderMark && again.lfAlone == form.lfAlone &&
                     again.headerQuoted == form.headerQuoted && (days.empty() || again.dayQuoted == form.dayQuoted)),
      "the file is written back in its own form");
  if (days.empty()) return 0;
  AnalyserSettings settings;  // of an empty configuration
  const CalendarDate& last = days.back().date;
  for (const std::string& line : HistoryPageLines(settings, DaysUpTo(days, last, maxPageDays), last, maxPageDays)) {
    Require(ShownWidth(line) <= 79, "each line of the page fits 79 columns");
  }
  HistoryOutput output;
  OpenHistoryOutput(output, "DAYS.HTM");
  WriteHistoryHtml(output, settings, DaysUpTo(days, last, maxPageDays), last, maxPageDays, nullptr);
  CloseHistoryOutput(output);
  std::string html = ReadWholeFile("DAYS.HTM");
  Require(html.ends_with("</html>\n"), "the HTML page is whole");
  Require(
      std::none_of(html.begin(), html.end(), [](char c) { return static_cast<unsigned char>(c) < 32 && c != '\n'; }),
      "the HTML page holds no control byte but its line ends");
  return 0;
}
