// TVNHIST: the day's figures out of the log as the analyser counts them,
// the history file kept from run to run, its damaged lines refused, and
// the page and JSON document made of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "analyser/run_state.h"
#include "daily/log_lines.h"
#include "history/day_callers.h"
#include "history/day_scan.h"
#include "history/history_file.h"
#include "history/history_json.h"
#include "history/history_output.h"
#include "history/history_page.h"
#include "history/history_run.h"
#include "platform/files/directory_lock.h"
#include "platform/system/test_platform.h"
#include "platform/text/text.h"
#include "settings/config_file.h"
#include "tests/test_support.h"

namespace {

// The tests use bare file names inside a work directory of their own, so the fixtures are reached
// through the source directory that the build passes in.
const std::string fixture = std::string(TOLVANE_SOURCE_DIR) + "/tests/fixtures/history/";

// The fourth member is the day of the week with 0 for Sunday; the page tests show this date as
// "Sunday, March 5th, 1995".
constexpr CalendarDate fixtureDay = {1995, 3, 5, 0};

std::string Config(char showLocals) {
  return std::string("ACTIVITY.LOG\r\nTODAY.BBS\r\nTODAY.RIP\r\n1\r\nHDR\\\r\nFjord Test BBS\r\nKari Sysop\r\n") +
         showLocals + "\r\n\r\n\r\n\r\n\r\n";
}

// The run's state of T.CFG as TVNHIST's start makes it, its logs found as
// they stand.
HistoryRun RunOfConfig() {
  HistoryRun run;
  run.configPath = "T.CFG";
  run.settings = ReadSettings("T.CFG");
  run.logNames = ActivityLogNames(run.settings.activityLogPath);
  return run;
}

// The run's state of a configuration of that line 8.
HistoryRun UseSettings(char showLocals) {
  WriteWholeFile("T.CFG", Config(showLocals));
  return RunOfConfig();
}

// Builds a day whose calls are all at 2400 bps, so the total and the speed counters agree. The
// hours stay at zero whatever `calls` is: a test that looks at the hours chart has to fill them
// itself.
HistoryDay Day(CalendarDate date, std::int64_t calls) {
  HistoryDay day;
  // The round trip through the day number works out the weekday afresh, so a caller may pass any
  // fourth member and still get a consistent date.
  day.date = DateOfDayNumber(DayNumber(date));
  day.counters.totalCalls = calls;
  day.counters.baud2400 = calls;
  return day;
}

// The hour is taken only from a time at the line's start: one or two digits, with a leading blank
// allowed, a colon and two digits of minutes. Everything else gives -1, be it an hour past 23, a
// blank within the minutes, a missing colon or an empty line. ScanDay's fallback to a neighbouring
// line's hour depends on telling -1 from hour 0.
TEST(HistoryHours, TheHourIsTheTimeAtTheStartOfTheLine) {
  struct Case {
    const char* line;
    int hour;
  };
  const Case cases[] = {
      {"14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps", 14},
      {"00:00 X", 0},
      {"23:59", 23},
      {" 9:05 X", 9},
      {"9:05 X", 9},
      {"24:00 X", -1},
      {"ab:cd X", -1},
      {"1405 X", -1},
      {"14: 5 X", -1},
      {"", -1},
      {"JOHN DOE [2] - LAKEVIEW at 2400 bps", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(HourOfLine(c.line), c.hour) << c.line;
}

// Each case gives a whole log and the hours expected to hold calls, all other hours being zero.
// The cases fix which lines are calls at all (logons, not events or skipped lines) and which hour
// a call falls in when its own line has no usable time.
TEST(HistoryScan, CountsTheCallsOfEachHourFromTheLogonLines) {
  struct Case {
    const char* what;
    char showLocals;
    std::string log;
    std::int64_t calls;
    std::vector<std::pair<int, std::int64_t>> hours;  // the hours with calls
  };
  // In the stray LF case the LF ends a line, so "at 9600 bps" stands alone: it is the line that
  // counts as the call, and having no time it takes hour 10 from the line before rather than 11
  // from the line after. The two READY FOR CALLS cases differ in order: a logon with EVENT is
  // skipped in the middle of a log but counted as its last line.
  const Case cases[] = {
      {"two calls at nine, one at 23",
       'Y',
       "09:02 A B [1] - X at 2400 bps\r\n09:59 C D [2] - Y at 14400 bps\r\n23:10 E F [3] - Z at 300 bps\r\n"
       "23:11 E F Time Logged: 1 with 5 left\r\n",
       3,
       {{9, 2}, {23, 1}}},
      {"a local logon is a call", 'Y', "14:05 SYSOP [1] - on locally\r\n", 1, {{14, 1}}},
      {"a local logon hidden is none",
       'N',
       "14:05 SYSOP [1] - on locally\r\n10:00 A [1] - B at 9600 bps\r\n",
       1,
       {{10, 1}}},
      {"an unlisted speed is a call", 'Y', "08:00 A [1] - B at 28800 bps\r\n", 1, {{8, 1}}},
      {"a skipped line counts nothing", 'Y', "18:00 A [1] - B at 2400 bps EVENT\r\n18:01 READY FOR CALLS\r\n", 0, {}},
      {"a skip text in a caller's name and place skips nothing",
       'Y',
       "10:00 RUTH LEVENTHAL [20] - EVENTIDE, VA at 14400 bps\r\n10:01 EVENT 1 started\r\n",
       1,
       {{10, 1}}},
      {"the last line is counted even with a skip text",
       'Y',
       "18:01 READY FOR CALLS\r\n18:02 A [1] - B at 2400 bps EVENT",
       1,
       {{18, 1}}},
      // A call on a line without a readable time: at the hour of the
      // nearest line before it with one, else of the first after it, else 00.
      {"a logon line broken by a stray LF", 'Y', "10:00 A [1] - B\nat 9600 bps\r\n11:00 X\r\n", 1, {{10, 1}}},
      {"a time past 23:59", 'Y', "09:00 X\r\n24:05 A [1] - B at 2400 bps\r\n", 1, {{9, 1}}},
      {"no time before the call",
       'Y',
       "A [1] - B at 2400 bps\r\nC [1] - D at 2400 bps\r\n11:00 X\r\n"
       "12:00 E [1] - F at 2400 bps\r\n",
       3,
       {{11, 2}, {12, 1}}},
      {"a log without any time", 'Y', "A [1] - B at 2400 bps\r\n", 1, {{0, 1}}},
      {"an event line is no call", 'Y', "09:00 Off by DROPPING CARRIER\r\n09:00 New user added\r\n", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedWorkDirectory work;
    TestResetPlatform();
    HistoryRun run = UseSettings(c.showLocals);
    WriteWholeFile("ACTIVITY.LOG", c.log);
    HistoryDay day = ScanDay(run, fixtureDay);
    EXPECT_EQ(day.counters.totalCalls, c.calls);
    std::array<std::int64_t, 24> expected{};
    for (auto [hour, calls] : c.hours) expected[static_cast<std::size_t>(hour)] = calls;
    EXPECT_EQ(day.hours, expected);
    // The rule behind the hour fallback: each counted call lands in some hour, so the 24 hours add
    // up to the total even for a log without a single time in it.
    EXPECT_EQ(std::accumulate(day.hours.begin(), day.hours.end(), std::int64_t{0}), day.counters.totalCalls);
    EXPECT_EQ(DayNumber(day.date), DayNumber(fixtureDay));
  }
}

// With a wildcard in line 1 every node's log counts, each as it would
// alone: its last line counted even with a skip text.
TEST(HistoryScan, CountsEveryNodesLogThroughAWildcard) {
  // The logs are written before the configuration is read, since the wildcard is matched at that
  // moment. NODE1's 18:02 line carries EVENT and counts only as the last line of its own log; were
  // the two logs read as one text, it would sit in the middle and be skipped, leaving 3 calls
  // instead of 4.
  ScopedWorkDirectory work;
  TestResetPlatform();
  WriteWholeFile("NODE1.LOG", "09:02 A B [1] - X at 2400 bps\r\n18:02 A [1] - B at 2400 bps EVENT");
  WriteWholeFile("NODE2.LOG", "09:30 C D [2] - Y at 14400 bps\r\n23:10 E F [3] - Z at 300 bps\r\n");
  WriteWholeFile("T.CFG", "NODE?.LOG" + Config('Y').substr(std::string("ACTIVITY.LOG").size()));
  HistoryDay day = ScanDay(RunOfConfig(), fixtureDay);
  EXPECT_EQ(day.counters.totalCalls, 4);
  EXPECT_EQ(day.counters.baud2400, 2);
  std::array<std::int64_t, 24> expected{};
  expected[9] = 2;
  expected[18] = 1;
  expected[23] = 1;
  EXPECT_EQ(day.hours, expected);
}

// Runs the analyser and the history's scan over the same log and compares them counter by counter.
// The scan must agree with the analyser without leaving its work file behind.
TEST(HistoryScan, GivesTheAnalysersFiguresAndWritesNoRows) {
  ScopedWorkDirectory work;
  std::string log;
  for (int call = 0; call < 1000; ++call) {  // rows past the writer's buffer
    log +=
        "10:00 JOHN DOE [2] - LAKEVIEW at 2400 bps\r\n10:01 Off by DROPPING CARRIER\r\n"
        "10:02 JOHN DOE Time Logged: 2 with 58 left\r\n10:03 JOHN DOE downloaded from Files\r\n";
  }
  log += ReadWholeFile(fixture + "activity.log");
  WriteWholeFile("ACTIVITY.LOG", log);
  // The analyser reads the fixture's configuration; UseSettings further down writes T.CFG anew for
  // the scan, so the two runs must stay in this order.
  WriteWholeFile("T.CFG", ReadWholeFile(fixture + "config.cfg"));
  TestResetPlatform();
  AnalyserRun analyser;
  ASSERT_EQ(RunAnalyserWith("T.CFG", analyser), 0) << LastStopReport();
  const DailyCounters& analysers = analyser.counters;
  TestResetPlatform();
  HistoryDay day = ScanDay(UseSettings('Y'), fixtureDay);
  // Walks the table of counters by member pointer, so a counter added to that table is compared
  // here without a change to the test.
  for (const CounterField& field : counterFields) {
    EXPECT_EQ(day.counters.*field.counter, analysers.*field.counter) << field.name;
  }
  // One logon in each of the 1000 rounds above, and 6 more from the fixture's log.
  EXPECT_EQ(day.counters.totalCalls, 1006);
  EXPECT_FALSE(PathExistsForTest("WORK.DAT"));
}

class HistoryProgram : public ::testing::Test {
 protected:
  // Runs after the members are built, so T.CFG is written inside the work directory that `work`
  // sets up.
  void SetUp() override {
    TestResetPlatform();
    WriteWholeFile("T.CFG", Config('Y'));
  }

  // A run on `date` over a log of `calls` calls at 10:00.
  int RunOn(CalendarDate date, int calls, std::vector<std::string> arguments = {"-o", "PAGE.BBS", "T.CFG"}) {
    // The log is written anew on each run, so `calls` is that run's whole day and does not add to
    // an earlier run's calls. Each line counts once in the total, once at 2400 bps and once in
    // hour 10.
    std::string log;
    for (int call = 0; call < calls; ++call) log += "10:00 JOHN DOE [2] - LAKEVIEW at 2400 bps\r\n";
    WriteWholeFile("ACTIVITY.LOG", log);
    TestSetDate(date);
    return RunHistoryWith(arguments);
  }

  // The dates and total calls of the history's lines.
  std::vector<std::string> Kept() {
    std::vector<std::string> kept;
    // Reads the history under its default name only; a run given --history with another name does
    // not show up here. A damaged file stops the read, so this also checks that what a run wrote
    // can be read again.
    for (const HistoryDay& day : ReadHistory(defaultHistoryName)) {
      kept.push_back(DateText(day.date) + " " + IntToText(day.counters.totalCalls));
    }
    return kept;
  }

  // Built before SetUp runs and destroyed after the test body, so each test of this class starts
  // without a history, page or log from another.
  ScopedWorkDirectory work;
};

// A date has at most one line, and the lines stand in date order whatever the order of the runs.
// The second run on March 4th turns 2 calls into 5 instead of adding a line, and the late run for
// the 5th goes between the 4th and the 6th. Days without a run get no line, as the jump to 1996
// shows.
TEST_F(HistoryProgram, KeepsADayALineAndReplacesItsOwnDay) {
  WriteWholeFile(defaultHistoryName, "");  // an empty history has no day yet
  ASSERT_EQ(RunOn({1995, 3, 4, 6}, 2), 0) << LastStopReport();
  EXPECT_EQ(Kept(), (std::vector<std::string>{"1995-03-04 2"}));
  ASSERT_EQ(RunOn({1995, 3, 4, 6}, 5), 0);
  EXPECT_EQ(Kept(), (std::vector<std::string>{"1995-03-04 5"}));
  ASSERT_EQ(RunOn({1995, 3, 6, 1}, 1), 0);
  ASSERT_EQ(RunOn({1995, 3, 5, 0}, 3), 0);  // a clock put back: the day goes in its place
  EXPECT_EQ(Kept(), (std::vector<std::string>{"1995-03-04 5", "1995-03-05 3", "1995-03-06 1"}));
  ASSERT_EQ(RunOn({1996, 2, 29, 4}, 7), 0);
  EXPECT_EQ(Kept().back(), "1996-02-29 7");
  std::vector<std::string> lines = CrLfLines(ReadWholeFile(defaultHistoryName));
  EXPECT_TRUE(lines[0].starts_with("date,baud300,baud1200,")) << lines[0];
  EXPECT_TRUE(
      lines[0].ends_with(",birthdays,hour00,hour01,hour02,hour03,hour04,hour05,hour06,hour07,hour08,hour09,"
                         "hour10,hour11,hour12,hour13,hour14,hour15,hour16,hour17,hour18,hour19,hour20,"
                         "hour21,hour22,hour23"));
  // A line has 49 fields: the date, 24 counters and 24 hours. Counting from 0, the 7 calls show up
  // in field 3 (2400 bps), field 12 (total calls) and field 35, which is hour 10 as the hours
  // begin at field 25.
  EXPECT_EQ(lines.back(),
            "1996-02-29,0,0,7,0,0,0,0,0,0,0,0,7,0,0,0,0,0,0,0,0,0,0,0,0,"
            "0,0,0,0,0,0,0,0,0,0,7,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

// The oldest day goes when a new date would make 401; rewriting a date that is already there drops
// nothing.
TEST_F(HistoryProgram, KeepsAtMost400Days) {
  std::vector<HistoryDay> days;
  // Day k has k calls, so a line's count tells which day it is: "1995-01-02 1" at the front means
  // that exactly day 0 was dropped.
  for (std::int64_t k = 0; k < 400; ++k) days.push_back(Day(DateOfDayNumber(DayNumber({1995, 1, 1, 0}) + k), k));
  WriteHistory(defaultHistoryName, days);
  ASSERT_EQ(Kept().size(), 400u);
  CalendarDate next = DateOfDayNumber(DayNumber({1995, 1, 1, 0}) + 400);
  ASSERT_EQ(RunOn(next, 9), 0) << LastStopReport();
  std::vector<std::string> kept = Kept();
  ASSERT_EQ(kept.size(), 400u);
  EXPECT_EQ(kept.front(), "1995-01-02 1");
  EXPECT_EQ(kept.back(), DateText(next) + " 9");
  ASSERT_EQ(RunOn(next, 4), 0);  // its own day again: nothing more goes
  EXPECT_EQ(Kept().front(), "1995-01-02 1");

  // A longer history is read as its newest 400 days, the older given up
  // on the way.
  for (std::int64_t k = 400; k < 1250; ++k) days.push_back(Day(DateOfDayNumber(DayNumber({1995, 1, 1, 0}) + k), k));
  WriteHistory(defaultHistoryName, days);
  kept = Kept();
  ASSERT_EQ(kept.size(), 400u);
  // Days 0 to 1249 are in the file, and 1250 - 400 = 850 is the oldest one read.
  EXPECT_EQ(kept.front(), DateText(DateOfDayNumber(DayNumber({1995, 1, 1, 0}) + 850)) + " 850");
  EXPECT_EQ(kept.back(), DateText(DateOfDayNumber(DayNumber({1995, 1, 1, 0}) + 1249)) + " 1249");
}

TEST_F(HistoryProgram, RefusesEachDamagedHistoryNamingItsLineAndLeavesIt) {
  // The true header comes from the fixture, so a case that is about a later line gets past the
  // header check.
  const std::string header = CrLfLines(ReadWholeFile(fixture + "history.his"))[0];
  // The 48 fields after the date, two characters each. The cases cut whole fields off the front to
  // make room for a bad one: "1995-03-01,0,-1" replaces two fields, so substr(4) follows and the
  // line still has 49 fields, which leaves field 3 as its only fault.
  const std::string zeros =
      ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
  struct Case {
    const char* what;
    std::string file;
    // Only the middle of the report: the loop puts "Runtime error 106 at " before it and a full
    // stop after it.
    std::string report;
  };
  const Case cases[] = {
      {"another program's file", "Name,Phone\r\nJohn,555\r\n",
       "line 1 of TOLVANE.HIS: the file is no history of TVNHIST (its header differs)"},
      {"a header cut short", header.substr(0, 100) + "\r\n",
       "line 1 of TOLVANE.HIS: the file is no history of TVNHIST (its header differs)"},
      {"a line cut short", header + "\r\n1995-03-01" + zeros + "\r\n1995-03-02,0,0,1\r\n",
       "line 3 of TOLVANE.HIS: the line has 4 fields, not 49"},
      {"a field too many", header + "\r\n1995-03-01" + zeros + ",0\r\n",
       "line 2 of TOLVANE.HIS: the line has 50 fields, not 49"},
      {"a quote inside a field", header + "\r\n1995-03-01,0\"0" + zeros.substr(2) + "\r\n",
       "line 2 of TOLVANE.HIS: field 2 has a double quote that does not enclose it whole"},
      {"a quote unclosed", header + "\r\n\"1995-03-01" + zeros + "\r\n",
       "line 2 of TOLVANE.HIS: field 1 has a double quote that does not enclose it whole"},
      {"a byte order mark past the start",
       header +
           "\r\n\xEF\xBB\xBF"
           "1995-03-01" +
           zeros + "\r\n",
       "line 2 of TOLVANE.HIS: the line holds a byte order mark (EF BB BF), which only the file's start may"},
      {"UTF-16 text", "\xFF\xFE" + header + "\r\n",
       "line 1 of TOLVANE.HIS: the file is UTF-16 text (it begins with a byte order mark FF FE or FE FF), not a "
       "history"},
      {"a date out of order", header + "\r\n1995-03-02" + zeros + "\r\n1995-03-01" + zeros + "\r\n",
       "line 3 of TOLVANE.HIS: the date 1995-03-01 is out of order"},
      {"a date repeated", header + "\r\n1995-03-02" + zeros + "\r\n1995-03-02" + zeros + "\r\n",
       "line 3 of TOLVANE.HIS: the date 1995-03-02 comes twice"},
      {"no date", header + "\r\n03/02/1995" + zeros + "\r\n",
       "line 2 of TOLVANE.HIS: the line begins with no date YYYY-MM-DD"},
      {"a day past its month", header + "\r\n1995-02-29" + zeros + "\r\n",
       "line 2 of TOLVANE.HIS: the line begins with no date YYYY-MM-DD"},
      {"February 29th of a century not a leap year", header + "\r\n1900-02-29" + zeros + "\r\n",
       "line 2 of TOLVANE.HIS: the line begins with no date YYYY-MM-DD"},
      {"February 29th of 2100", header + "\r\n2000-02-29" + zeros + "\r\n2100-02-29" + zeros + "\r\n",
       "line 3 of TOLVANE.HIS: the line begins with no date YYYY-MM-DD"},
      {"a count that is no number", header + "\r\n1995-03-01,0,-1" + zeros.substr(4) + "\r\n",
       "line 2 of TOLVANE.HIS: field 3 is no count"},
      {"a count of 16 digits", header + "\r\n1995-03-01,1234567890123456" + zeros.substr(2) + "\r\n",
       "line 2 of TOLVANE.HIS: field 2 is no count"},
      {"a line longer than any day", header + "\r\n1995-03-01" + zeros + std::string(3000, ' ') + "\r\n",
       "line 2 of TOLVANE.HIS: the line is too long for a day"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(defaultHistoryName, c.file);
    // A page from an earlier run, put there to show that a refused history stops the program
    // before the page is touched.
    WriteWholeFile("PAGE.BBS", "old page\r\n");
    EXPECT_EQ(RunOn(fixtureDay, 1), 106);
    EXPECT_EQ(LastStopReport(), "Runtime error 106 at " + c.report + ".");
    EXPECT_EQ(ReadWholeFile(defaultHistoryName), c.file);
    EXPECT_EQ(ReadWholeFile("PAGE.BBS"), "old page\r\n");
  }
}

// What a spreadsheet's save leaves is read as the same history and the
// file written back in its form: a UTF-8 byte order mark, blank lines
// (passed over), fields in double quotes, LF line ends.
TEST_F(HistoryProgram, ReadsASpreadsheetsSaveAndKeepsItsForm) {
  // The header is built from the table of counters rather than copied, so it follows that table in
  // names and order.
  std::vector<std::string> header = {"date"};
  for (const CounterField& field : counterFields) header.emplace_back(field.name);
  for (int hour = 0; hour < 24; ++hour) header.push_back((hour < 10 ? "hour0" : "hour") + IntToText(hour));
  // A kept day with nothing but zeros, and after it the run's own day; both have the full 49
  // fields.
  std::vector<std::string> kept(49, "0");
  kept[0] = "1995-03-01";
  std::vector<std::string> run(49, "0");  // the run's day: one call at 10:00 at 2400 bps
  run[0] = "1995-03-05";
  // Field 3 is 2400 bps, field 12 the total and field 35 hour 10 (25 + 10).
  run[3] = run[12] = run[35] = "1";
  // One way a saved file may look. The header's quoting is separate from the days' because a
  // spreadsheet may quote text cells only: then the header is quoted whole but a day has quotes
  // around its date alone.
  struct Form {
    const char* what;
    bool mark;
    const char* end;
    bool quoteHeader;
    bool quoteDate;  // the date alone, as text cells are quoted
    bool quoteAll;
    const char* blank;  // after the kept day
  };
  const Form forms[] = {
      {"its own", false, "\r\n", false, false, false, ""},
      {"a blank line at the end", false, "\r\n", false, false, false, "\r\n"},
      {"a byte order mark", true, "\r\n", false, false, false, ""},
      {"text cells quoted", false, "\r\n", true, true, false, ""},
      {"every field quoted", false, "\r\n", true, false, true, ""},
      {"LF line ends", false, "\n", false, false, false, ""},
      {"all at once", true, "\n", true, true, true, "\n\n"},
  };
  // Joins the fields with commas, quoting the first one, all of them or none, and ends the line
  // with `end`.
  auto line = [](const std::vector<std::string>& fields, bool quoteFirst, bool quoteAll, const char* end) {
    std::string text;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      bool quoted = quoteAll || (k == 0 && quoteFirst);
      text += (k > 0 ? "," : "") + (quoted ? "\"" + fields[k] + "\"" : fields[k]);
    }
    return text + end;
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.what);
    // The header gets the same flag for both kinds of quoting, so it is quoted as a whole or not
    // at all. The byte order mark comes before the first quote.
    std::string head = (f.mark ? "\xEF\xBB\xBF" : "") + line(header, f.quoteHeader, f.quoteHeader, f.end);
    std::string first = line(kept, f.quoteDate, f.quoteAll, f.end);
    WriteWholeFile(defaultHistoryName, head + first + f.blank);
    ASSERT_EQ(RunOn(fixtureDay, 1), 0) << LastStopReport();
    // The old lines come back byte for byte and the new day takes their form: the same line end
    // and the same quoting as the kept day, not as the header. The blank lines in `f.blank` are
    // the one thing not written back.
    EXPECT_EQ(ReadWholeFile(defaultHistoryName), head + first + line(run, f.quoteDate, f.quoteAll, f.end));
    EXPECT_EQ(Kept(), (std::vector<std::string>{"1995-03-01 0", "1995-03-05 1"}));
  }
}

// Each wrong command line must end with code 1 before anything is recorded. The list covers the
// number of days (1 to 31, no sign, no leading zeros), options without a value or with an empty
// one, an unknown option, no configuration or two of them, and outputs that exclude each other,
// such as --json with -o.
TEST_F(HistoryProgram, RefusesAWrongCommandLine) {
  WriteWholeFile("ACTIVITY.LOG", "");
  const std::vector<std::vector<std::string>> wrong = {
      {"--days", "0", "T.CFG"},
      {"--days", "32", "T.CFG"},
      {"--days", "x", "T.CFG"},
      {"--days", "-1", "T.CFG"},
      {"--days", "007", "T.CFG"},
      {"T.CFG", "--days"},
      {"--json", "-o", "P.BBS", "T.CFG"},
      {"-x", "T.CFG"},
      {"T.CFG", "U.CFG"},
      {"--days", "7"},
      {""},
      {"--history", "", "T.CFG"},
      {"-o", "", "T.CFG"},
      {"--html", "--json", "T.CFG"},
      {"--json", "--html", "-o", "P.HTM", "T.CFG"},
  };
  for (const std::vector<std::string>& arguments : wrong) {
    EXPECT_EQ(RunHistoryWith(arguments), 1) << arguments[0];
  }
  // Checked after all the wrong command lines at once: none of them got as far as creating a
  // history.
  EXPECT_FALSE(PathExistsForTest(defaultHistoryName));
  // Both ends of the range, 31 and 1, are accepted; the refused 0 and 32 lie just outside.
  EXPECT_EQ(RunHistoryWith({"--days", "31", "-o", "P.BBS", "T.CFG"}), 0) << LastStopReport();
  EXPECT_EQ(RunHistoryWith({"--days", "1", "--history", "NODE2.HIS", "-o", "P.BBS", "T.CFG"}), 0);
  EXPECT_TRUE(PathExistsForTest("NODE2.HIS"));
  // A configuration that does not exist gives the same code 1, but with a message shown after the
  // screen that names the file.
  EXPECT_EQ(RunHistoryWith({"MISSING.CFG"}), 1);
  EXPECT_EQ(TestLinesAfterScreen().back().text, "TOLVANE not configured! Create .CFG File! MISSING.CFG was not found.");
}

// The history may not be one of the files the run reads. The second case writes the
// configuration's name in lower case, and a name that differs only in case is refused like the
// same name. Both files must keep their contents.
TEST_F(HistoryProgram, RefusesToWriteOverItsInputs) {
  WriteWholeFile("ACTIVITY.LOG", "");
  EXPECT_EQ(RunHistoryWith({"--history", "ACTIVITY.LOG", "T.CFG"}), 5);
  EXPECT_EQ(RunHistoryWith({"--history", "t.cfg", "T.CFG"}), 5);
  EXPECT_EQ(ReadWholeFile("T.CFG"), Config('Y'));
  EXPECT_EQ(ReadWholeFile("ACTIVITY.LOG"), "");
}

// Line 1's wildcard names every node's log, and none of them is written
// over, by the page or by the history.
TEST_F(HistoryProgram, RefusesToWriteOverAnyLogOfAWildcard) {
  std::string config = Config('Y');
  config.replace(0, std::string("ACTIVITY.LOG").size(), "NODE?.LOG");
  WriteWholeFile("C.CFG", config);
  const std::string log = "10:00 JOHN DOE [2] - LAKEVIEW at 2400 bps\r\n";
  WriteWholeFile("NODE1.LOG", log);
  WriteWholeFile("NODE2.LOG", log);
  // The page and the history are each aimed at a log, once with the name in lower case. NODE2.LOG
  // shows that the check covers each log the wildcard finds and not just the first.
  const std::vector<std::vector<std::string>> runs = {
      {"-o", "NODE2.LOG", "C.CFG"}, {"--history", "NODE2.LOG", "C.CFG"}, {"-o", "node1.log", "C.CFG"}};
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments[0] + " " + arguments[1]);
    EXPECT_EQ(RunHistoryWith(arguments), 5);
    // The report gives the path as it was typed, "node1.log" included, not the name found on disk.
    EXPECT_TRUE(LastStopReport().starts_with("Runtime error 5 at create of " + arguments[1])) << LastStopReport();
    EXPECT_EQ(ReadWholeFile("NODE1.LOG"), log);
    EXPECT_EQ(ReadWholeFile("NODE2.LOG"), log);
    // Holds for the two -o runs as well: a page that may not be written stops the run before the
    // day is recorded, so no history appears.
    EXPECT_FALSE(PathExistsForTest(defaultHistoryName));
  }
}

// Another run that holds the history's directory for good stalls TVNHIST
// only for the lock's wait limit: then it says why on standard error and
// stops at the lock, with no history written.
TEST_F(HistoryProgram, AWaitForTheHistorysDirectoryEndsAtItsLimit) {
  WriteWholeFile("ACTIVITY.LOG", "10:00 JOHN DOE [2] - LAKEVIEW at 2400 bps\r\n");
  // The test itself plays the other run: it takes the lock first and holds it until the end of the
  // test, so TVNHIST's own attempt cannot succeed.
  DirectoryLock holder;
  ASSERT_TRUE(TryLockDirectoryOf(holder, defaultHistoryName));
  // A short limit set for the test; the run has to use it up completely before it gives in.
  TestSetLockWaitLimit(200);
  EXPECT_EQ(RunHistoryWith({"-o", "PAGE.BBS", "T.CFG"}), 5);
  // The report names the full path of the directory, taken here from the work directory the test
  // runs in.
  EXPECT_EQ(LastStopReport(), "Runtime error 5 at lock of the directory of " + std::string(defaultHistoryName) + " (" +
                                  std::filesystem::canonical(".").string() + ").");
  EXPECT_EQ(TestLinesAfterScreen(),
            (std::vector<LineAfterScreen>{{ConsoleStream::errors, std::string(lockNotFreedLine)}}));
  EXPECT_FALSE(PathExistsForTest(defaultHistoryName));
  EXPECT_FALSE(PathExistsForTest("PAGE.BBS"));
}

// The page over the history is refused before the history is written, with
// a history there or none yet.
TEST_F(HistoryProgram, RefusesThePageOverTheHistoryBeforeWritingIt) {
  const std::string kept = ReadWholeFile(fixture + "history.his");
  const std::vector<std::vector<std::string>> runs = {
      {"-o", "TOLVANE.HIS", "T.CFG"}, {"-o", "tolvane.his", "T.CFG"}, {"--history", "N.HIS", "-o", "N.HIS", "T.CFG"}};
  for (const std::vector<std::string>& arguments : runs) {
    for (bool historyThere : {true, false}) {
      SCOPED_TRACE(arguments[1] + (historyThere ? ", a history there" : ", none yet"));
      // The file the run would record into: the one named by --history, else the default. In all
      // three command lines the page is aimed at that same file.
      const std::string history = arguments[0] == "--history" ? arguments[1] : defaultHistoryName;
      if (historyThere) {
        WriteWholeFile(history, kept);
      } else {
        // An earlier round leaves a history behind, so it is removed to get the case without one.
        std::remove(history.c_str());
      }
      EXPECT_EQ(RunOn(fixtureDay, 2, arguments), 5);
      // The last argument is the configuration, so the one before it is the name given to -o, in
      // the spelling that the report must repeat.
      EXPECT_TRUE(LastStopReport().starts_with("Runtime error 5 at create of " + arguments[arguments.size() - 2]))
          << LastStopReport();
      if (historyThere) {
        EXPECT_EQ(ReadWholeFile(history), kept);
      } else {
        // The refusal also holds when there is no file yet to compare with, and the refused run
        // does not create it.
        EXPECT_FALSE(PathExistsForTest(history));
      }
    }
  }
}

// Plain --json gives every kept day; with --days the document is cut to the days the page would
// show. On March 5th a window of 2 days is the 4th and the 5th, so the days of January 2nd and
// March 3rd must be missing, though both stay in the history.
TEST_F(HistoryProgram, WritesTheKeptDaysAsJsonOrWithDaysThoseOfThePage) {
  ASSERT_EQ(RunOn({1995, 1, 2, 1}, 1), 0);  // older than any page's window
  ASSERT_EQ(RunOn({1995, 3, 3, 5}, 2), 0);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--json", "T.CFG"}, std::vector<std::string>{"--days", "2", "--json", "T.CFG"}}) {
    testing::internal::CaptureStdout();
    int code = RunOn({1995, 3, 5, 0}, 1, arguments);
    // The captured output is fetched before the first assertion: an ASSERT that left the test
    // earlier would leave standard output captured for the tests after it.
    std::string json = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0) << LastStopReport();
    bool window = arguments[0] == "--days";
    // `!window` is the expected presence: the older days are found in the full document and absent
    // from the one limited by --days.
    EXPECT_EQ(json.find("\"date\": \"1995-01-02\"") != std::string::npos, !window) << json;
    EXPECT_EQ(json.find("\"date\": \"1995-03-03\"") != std::string::npos, !window) << json;
    EXPECT_NE(json.find("\"date\": \"1995-03-05\""), std::string::npos) << json;
  }
  // The second pass records March 5th again and replaces its line, so there are three days and not
  // four.
  EXPECT_EQ(Kept(), (std::vector<std::string>{"1995-01-02 1", "1995-03-03 2", "1995-03-05 1"}));
}

// A 29th of February is kept in a leap year only: 2000, not 1900 or 2100.
TEST_F(HistoryProgram, KeepsTheLeapDayOfACenturyDivisibleBy400) {
  const std::string zeros =
      ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
  const std::string header = CrLfLines(ReadWholeFile(fixture + "history.his"))[0];
  WriteWholeFile(defaultHistoryName, header + "\r\n2000-02-29" + zeros + "\r\n");
  EXPECT_EQ(Kept(), (std::vector<std::string>{"2000-02-29 0"}));
}

// The fixture's history and today's log, and the files they give.
TEST_F(HistoryProgram, WritesThePageAndTheHistoryOfTheFixture) {
  // Replaces the configuration written by SetUp. The page and the new history are compared byte
  // for byte with the expected files, so any change to the page's layout or the file's form needs
  // these fixtures updated.
  WriteWholeFile("T.CFG", ReadWholeFile(fixture + "config.cfg"));
  WriteWholeFile("ACTIVITY.LOG", ReadWholeFile(fixture + "activity.log"));
  WriteWholeFile(defaultHistoryName, ReadWholeFile(fixture + "history.his"));
  TestSetDate(fixtureDay);
  ASSERT_EQ(RunHistoryWith({"-o", "WEEK.BBS", "T.CFG"}), 0) << LastStopReport();
  EXPECT_EQ(ReadWholeFile("WEEK.BBS"), ReadWholeFile(fixture + "expected.bbs"));
  EXPECT_EQ(ReadWholeFile(defaultHistoryName), ReadWholeFile(fixture + "expected.his"));
  // The same limit of 46 lines that the pause test sets for a page of the default number of days.
  EXPECT_LE(CrLfLines(ReadWholeFile("WEEK.BBS")).size(), 46u);
}

// The lines of a page without their colour codes.
std::vector<std::string> Shown(const std::vector<std::string>& page) {
  std::vector<std::string> shown;
  for (const std::string& line : page) {
    std::string text;
    for (std::size_t k = 0; k < line.size(); ++k) {
      // A colour code is four characters, an @ at each end, so the third character after an @
      // decides. "@0A@12" becomes "12", while "@PAUSE@" stays whole because its fourth character
      // is U. The length test keeps the look ahead inside the line.
      if (line[k] == '@' && k + 3 < line.size() && line[k + 3] == '@') {
        k += 3;
      } else {
        text += line[k];
      }
    }
    shown.push_back(text);
  }
  return shown;
}

// The table's rows of a page: the day cell, the six counts, the bar.
struct TableRow {
  std::string day;
  std::vector<std::string> counts;
  std::string bar;
};

// Each row of the page's day table, its colour codes left out.
std::vector<TableRow> TableRows(const std::vector<std::string>& page) {
  // Picks the rows by shape: 79 characters once the codes are out, with a border at 0 and at 13.
  // Besides the days this matches the head, the total and the average, so a page of 7 days gives
  // 10 rows, with the first day at index 1.
  std::vector<TableRow> rows;
  for (const std::string& shown : Shown(page)) {
    if (shown.size() != 79 || shown[0] != '\xBA' || shown[13] != '\xBA') continue;
    TableRow row;
    row.day = std::string(TrimTrailingBlanks(shown.substr(1, 12)));
    for (int column = 0; column < 6; ++column) {
      // Six cells of 6 characters at 14, 21, 28 and so on up to 49, each followed by one character
      // of border; the bar's 22 characters begin at 56.
      std::string cell(TrimTrailingBlanks(shown.substr(14 + static_cast<std::size_t>(column) * 7, 6)));
      // Takes off the blanks before a right-aligned figure. In an empty cell nothing is found, and
      // the smaller value, the cell's length, makes the result an empty string instead of an
      // out-of-range error.
      row.counts.push_back(cell.substr(std::min(cell.find_first_not_of(' '), cell.size())));
    }
    row.bar = shown.substr(56, 22);
    rows.push_back(row);
  }
  return rows;
}

// The expected bar cell, filled with blanks to 22 characters. The full blocks and the half one
// together must not exceed 22, or the unsigned subtraction wraps round and the string cannot be
// built.
std::string Bar(int blocks, bool half) {
  std::string bar = RepeatChar(blocks, '\xDB') + (half ? "\xDD" : "");
  return bar + std::string(22 - bar.size(), ' ');
}

// A day after the run's (kept by a clock that was ahead) is in the history
// but not on the page or in the JSON of its days.
TEST_F(HistoryProgram, LeavesADayAfterTheRunsOutOfThePage) {
  // The first run has the clock four days ahead of the last one. Its 5 calls must be left out of
  // the page's rows and out of the total, which is 2 + 1 = 3.
  ASSERT_EQ(RunOn({1995, 3, 9, 4}, 5), 0);
  ASSERT_EQ(RunOn({1995, 3, 4, 6}, 2), 0);
  ASSERT_EQ(RunOn({1995, 3, 5, 0}, 1), 0);
  std::vector<TableRow> rows = TableRows(CrLfLines(ReadWholeFile("PAGE.BBS")));
  ASSERT_EQ(rows.size(), 10u);
  std::int64_t sum = 0;
  // Rows 1 to 7 are the days; those without a record have an empty cell, which stoll would throw
  // on, so it counts as 0 here.
  for (std::size_t k = 1; k <= 7; ++k) sum += rows[k].counts[0].empty() ? 0 : std::stoll(rows[k].counts[0]);
  EXPECT_EQ(sum, 3);
  EXPECT_EQ(rows[8].counts[0], "3");  // the total
  testing::internal::CaptureStdout();
  int code = RunOn({1995, 3, 5, 0}, 1, {"--json", "--days", "7", "T.CFG"});
  std::string json = testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, 0);
  EXPECT_EQ(json.find("1995-03-09"), std::string::npos) << json;
  EXPECT_NE(json.find("1995-03-04"), std::string::npos) << json;
  // The day ahead is only left out of what is shown; it stays in the history and will appear once
  // a page's window reaches it.
  EXPECT_EQ(Kept().back(), "1995-03-09 5");
}

// --date: a run just after midnight records the rotated log as the day
// before, and its page ends on that day.
TEST_F(HistoryProgram, RecordsTheDayOfDateAndEndsThePageOnIt) {
  TestSetDate({1995, 3, 6, 1});
  // The clock says March 6th but the calls go under the 5th, and both of the page's headings
  // follow the date given, not the clock.
  ASSERT_EQ(RunOn({1995, 3, 6, 1}, 2, {"--date", "1995-03-05", "-o", "PAGE.BBS", "T.CFG"}), 0) << LastStopReport();
  EXPECT_EQ(Kept(), (std::vector<std::string>{"1995-03-05 2"}));
  std::string page = ReadWholeFile("PAGE.BBS");
  EXPECT_NE(page.find("The Last 7 Days up to Sunday, March 5th, 1995"), std::string::npos);
  EXPECT_NE(page.find("Calls by the Hour For Sunday, March 5th, 1995"), std::string::npos);
  ASSERT_EQ(RunOn({1995, 3, 6, 1}, 3, {"--date", "1995-03-06", "-o", "PAGE.BBS", "T.CFG"}), 0);  // today
  EXPECT_EQ(Kept(), (std::vector<std::string>{"1995-03-05 2", "1995-03-06 3"}));
  // Refused with code 1: dates after the clock's day, days that do not exist, other ways of
  // writing a date, and an empty one. The first is just one day ahead, while the run above shows
  // that today itself is accepted.
  for (const char* wrong : {"1995-03-07", "2027-01-01", "1995-02-29", "1900-02-29", "1995-3-05", "05.03.1995", ""}) {
    EXPECT_EQ(RunOn({1995, 3, 6, 1}, 1, {"--date", wrong, "T.CFG"}), 1) << wrong;
  }
  EXPECT_EQ(Kept(), (std::vector<std::string>{"1995-03-05 2", "1995-03-06 3"}));
}

// --no-record: the page or JSON of the history as it stands, the logs not
// read (here there is none), the history not written and its directory's
// lock not waited for.
TEST_F(HistoryProgram, NoRecordShowsTheHistoryAsItStands) {
  ASSERT_EQ(RunOn({1995, 3, 3, 5}, 2), 0);
  ASSERT_EQ(RunOn({1995, 3, 4, 6}, 4), 0);
  const std::string history = ReadWholeFile(defaultHistoryName);
  // With the log gone and the lock taken by the test, code 0 is only possible if the run needs
  // neither.
  std::remove("ACTIVITY.LOG");
  DirectoryLock holder;
  ASSERT_TRUE(TryLockDirectoryOf(holder, defaultHistoryName));
  TestSetLockWaitLimit(200);
  testing::internal::CaptureStdout();
  int code = RunHistoryWith({"--no-record", "--json", "T.CFG"});
  std::string json = testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, 0) << LastStopReport();
  EXPECT_NE(json.find("\"date\": \"1995-03-03\", \"baud300\": 0, \"baud1200\": 0, \"baud2400\": 2"), std::string::npos)
      << json;
  EXPECT_NE(json.find("\"date\": \"1995-03-04\""), std::string::npos) << json;
  EXPECT_EQ(json.find("1995-03-05"), std::string::npos) << json;
  // With --date the page ends on that day, here March 4th, and 2 days make 5 rows: head, two days,
  // total and average.
  ASSERT_EQ(RunHistoryWith({"--no-record", "--date", "1995-03-04", "--days", "2", "-o", "PAGE.BBS", "T.CFG"}), 0)
      << LastStopReport();
  std::vector<TableRow> rows = TableRows(CrLfLines(ReadWholeFile("PAGE.BBS")));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1].counts[0], "2");
  EXPECT_EQ(rows[2].counts[0], "4");
  EXPECT_EQ(ReadWholeFile(defaultHistoryName), history);
  // Without any history --no-record still succeeds and makes a page, and it does not create the
  // file.
  std::remove(defaultHistoryName);
  ASSERT_EQ(RunHistoryWith({"--no-record", "-o", "PAGE.BBS", "T.CFG"}), 0) << LastStopReport();
  EXPECT_FALSE(PathExistsForTest(defaultHistoryName));
}

// The bar has 22 blocks, so the busiest day is 44 half blocks long and the others in proportion.
// With 4 calls the busiest, 1 call is 11 half blocks, or 5 blocks and a half; with 10 the busiest,
// 1 call is 4.4 and shows as 2 full blocks. A day with calls gets at least a half block, and when
// all days are zero there is no bar at all.
TEST(HistoryPage, ScalesEachDaysBarToTheBusiestDay) {
  ScopedWorkDirectory work;
  TestResetPlatform();
  HistoryRun run = UseSettings('Y');
  struct Case {
    std::vector<std::int64_t> calls;  // of the days up to today, oldest first
    std::vector<std::string> bars;
  };
  const Case cases[] = {
      {{10, 5, 0, 1}, {Bar(22, false), Bar(11, false), Bar(0, false), Bar(2, false)}},
      {{1, 2, 4}, {Bar(5, true), Bar(11, false), Bar(22, false)}},
      {{1000, 1}, {Bar(22, false), Bar(0, true)}},  // a call shows, however few
      {{0, 0}, {Bar(0, false), Bar(0, false)}},
  };
  for (const Case& c : cases) {
    std::vector<HistoryDay> window;
    auto count = static_cast<int>(c.calls.size());
    for (int k = 0; k < count; ++k) {
      window.push_back(
          Day(DateOfDayNumber(DayNumber(fixtureDay) - count + 1 + k), c.calls[static_cast<std::size_t>(k)]));
    }
    std::vector<TableRow> rows = TableRows(HistoryPageLines(run.settings, window, fixtureDay, count));
    ASSERT_EQ(rows.size(), c.calls.size() + 3);  // the head, the days, total and average
    for (std::size_t k = 0; k < c.calls.size(); ++k) {
      EXPECT_EQ(rows[k + 1].counts[0], IntToText(c.calls[k]));
      EXPECT_EQ(rows[k + 1].bar, c.bars[k]) << k;
    }
  }
}

// Tells a day with a record of zero calls from a day with no record: the first shows zeros, the
// second empty cells. With locals hidden their column reads N/A in all rows, although today's
// record holds 2 of them.
TEST(HistoryPage, ShowsDaysWithoutARecordEmptyAndLocalsHiddenAsNA) {
  ScopedWorkDirectory work;
  TestResetPlatform();
  HistoryRun run = UseSettings('N');
  HistoryDay today = Day(fixtureDay, 3);
  today.counters.localLogons = 2;
  HistoryDay before = Day(DateOfDayNumber(DayNumber(fixtureDay) - 2), 0);
  std::vector<TableRow> rows = TableRows(HistoryPageLines(run.settings, {before, today}, fixtureDay, 3));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].day, "     Day");
  EXPECT_EQ(rows[1].day, " Fri Mar  3");
  EXPECT_EQ(rows[1].counts, (std::vector<std::string>{"0", "N/A", "0", "0", "0", "0"}));
  EXPECT_EQ(rows[2].day, " Sat Mar  4");  // no record
  EXPECT_EQ(rows[2].counts, (std::vector<std::string>{"", "", "", "", "", ""}));
  EXPECT_EQ(rows[2].bar, Bar(0, false));
  EXPECT_EQ(rows[3].counts, (std::vector<std::string>{"3", "N/A", "0", "0", "0", "0"}));
  EXPECT_EQ(rows[4].day, "    Total");
  EXPECT_EQ(rows[4].counts, (std::vector<std::string>{"3", "N/A", "0", "0", "0", "0"}));
  EXPECT_EQ(rows[5].day, "   Average");  // of the days with a record
  // Two of the three days have a record, so 3 calls average 3 / 2 = 1.5; dividing by the page's 3
  // days would give 1.0.
  EXPECT_EQ(rows[5].counts, (std::vector<std::string>{"1.5", "N/A", "0.0", "0.0", "0.0", "0.0"}));
}

// Each hour's column of the chart from the bottom up: F a full block, H a
// lower half block, as far as it goes; and the scale's figure.
struct Chart {
  std::vector<std::string> columns;
  std::string scale;
};

// Reads the chart back from the page, finding it by its title. The eight rows begin two lines
// below the title, and the topmost carries the scale's figure in its characters 1 to 4.
Chart ChartOf(const std::vector<std::string>& page) {
  std::vector<std::string> shown = Shown(page);
  std::size_t title = 0;
  while (title < shown.size() && shown[title].find("Calls by the Hour") == std::string::npos) ++title;
  Chart chart;
  // A page that ends before the chart is complete gives a chart without columns, so the comparison
  // fails instead of reading past the last line.
  if (title + 10 >= shown.size()) return chart;
  chart.scale = shown[title + 2].substr(1, 4);
  chart.columns.resize(24);
  for (std::size_t hour = 0; hour < 24; ++hour) {
    // Goes from the bottom row up. `row` is unsigned but cannot wrap, since the loop ends at title
    // + 1, which is at least 1.
    for (std::size_t row = title + 9; row >= title + 2; --row) {
      // An hour takes 3 characters, a gap and a piece two wide: hour 0 is at 6 and 7, hour 23 at
      // 75 and 76.
      std::string piece = shown[row].substr(5 + 3 * hour + 1, 2);
      if (piece == "\xDB\xDB") {
        chart.columns[hour] += 'F';
      } else if (piece == "\xDC\xDC") {
        chart.columns[hour] += 'H';
      } else {
        // A blank piece is the top of the column. Anything else that is not a block is marked with
        // a ? so that the comparison fails rather than passing it over as blank.
        if (piece != "  ") chart.columns[hour] += '?';
        break;
      }
    }
  }
  return chart;
}

// A cell holds 6 characters. A count that needs more is shown as stars, since a cut figure would
// look like a real, smaller one. An average first gives up its tenth: 35802 / 2 is 17901.0, one
// character too many, and shows as 17901, while 5000.0 just fits.
TEST(HistoryPage, MarksAFigureTooWideForItsCellRatherThanCutIt) {
  ScopedWorkDirectory work;
  TestResetPlatform();
  HistoryRun run = UseSettings('Y');
  struct Case {
    std::vector<std::int64_t> calls;   // of the days up to today, oldest first
    std::vector<std::string> figures;  // the calls of each day, the total, the average
  };
  const Case cases[] = {
      {{999999, 1}, {"999999", "1", "******", "500000"}},
      {{1000000, 0}, {"******", "0", "******", "500000"}},
      {{12345, 23457}, {"12345", "23457", "35802", "17901"}},  // no room for the tenth
      {{9999, 1}, {"9999", "1", "10000", "5000.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figures[0]);
    std::vector<HistoryDay> window = {Day(DateOfDayNumber(DayNumber(fixtureDay) - 1), c.calls[0]),
                                      Day(fixtureDay, c.calls[1])};
    std::vector<std::string> figures;
    for (const TableRow& row : TableRows(HistoryPageLines(run.settings, window, fixtureDay, 2)))
      figures.push_back(row.counts[0]);
    // The head row passes through the same filter, hence "Calls" before the days, the total and
    // the average.
    EXPECT_EQ(figures, (std::vector<std::string>{"Calls", c.figures[0], c.figures[1], c.figures[2], c.figures[3]}));
  }
  HistoryDay busy = Day(fixtureDay, 12345);
  // The chart is scaled by the hours and not by the day's total, so the hour has to be set as
  // well. The scale has room for 4 characters, one less than 12345 needs.
  busy.hours[3] = 12345;
  EXPECT_EQ(ChartOf(HistoryPageLines(run.settings, {busy}, fixtureDay, 1)).scale, "****");
}

// Eight rows of two half blocks make 16 steps for the busiest hour, and the others are rounded to
// the nearest step. With 3 calls the busiest, 1 call is 5 steps, "FFH", and 2 calls are 11 steps,
// "FFFFFH". An hour with calls gets at least one step.
TEST(HistoryPage, DrawsEachHoursCallsInHalfBlockStepsOfTheBusiestHour) {
  ScopedWorkDirectory work;
  TestResetPlatform();
  HistoryRun run = UseSettings('Y');
  struct Case {
    std::vector<std::pair<int, std::int64_t>> hours;   // the hours with calls
    std::vector<std::pair<int, std::string>> columns;  // their columns
    std::string scale;
  };
  const Case cases[] = {
      // 16 calls the whole height: a call a half block.
      {{{0, 16}, {1, 1}, {2, 2}, {3, 3}, {9, 15}, {23, 9}},
       {{0, "FFFFFFFF"}, {1, "H"}, {2, "F"}, {3, "FH"}, {9, "FFFFFFFH"}, {23, "FFFFH"}},
       "  16"},
      // 3 the busiest: 1 is 5.3 half blocks, 2 is 10.7.
      {{{10, 3}, {11, 1}, {12, 2}}, {{10, "FFFFFFFF"}, {11, "FFH"}, {12, "FFFFFH"}}, "   3"},
      // A call shows, however few beside the busiest.
      {{{5, 1000}, {6, 1}}, {{5, "FFFFFFFF"}, {6, "H"}}, "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    HistoryDay today = Day(fixtureDay, 0);
    for (auto [hour, calls] : c.hours) today.hours[static_cast<std::size_t>(hour)] = calls;
    // Hours that a case does not list stay empty strings, so a block drawn for an hour without
    // calls fails the comparison too.
    std::vector<std::string> expected(24);
    for (const auto& [hour, column] : c.columns) expected[static_cast<std::size_t>(hour)] = column;
    Chart chart = ChartOf(HistoryPageLines(run.settings, {today}, fixtureDay, 1));
    EXPECT_EQ(chart.columns, expected);
    EXPECT_EQ(chart.scale, c.scale);
  }
}

// A caller's screen of 24 rows as a BBS pages it: each line a row, the
// @PAUSE@ line the prompt's; after the prompt the page goes on below it.
TEST(HistoryPage, EndsEachScreenFullWithAPauseAndNeverCutsTheHoursChart) {
  ScopedWorkDirectory work;
  TestResetPlatform();
  HistoryRun run = UseSettings('Y');
  // Tried for each length a page may have, because every added day moves the chart down and
  // changes where the screen's end falls.
  for (int count = 1; count <= maxPageDays; ++count) {
    SCOPED_TRACE(count);
    std::vector<std::string> page = HistoryPageLines(run.settings, {Day(fixtureDay, 1)}, fixtureDay, count);
    // A screen ended early by empty lines only where the next block (the
    // chart with its parting line, 13 lines; the foot, 2) does not fit.
    for (std::size_t k = 0; k + 1 < page.size(); ++k) {
      if (page[k] != "@PAUSE@") continue;
      std::size_t filler = 0;
      while (filler < k && page[k - 1 - filler].empty()) ++filler;
      std::size_t next = page[k + 1].find("Calls by the Hour") != std::string::npos ? 13 : 2;
      EXPECT_TRUE(filler == 0 || filler < next) << filler << " empty lines before the pause of line " << k;
    }
    std::size_t row = 0;
    std::size_t chartRow = 0;
    for (std::size_t k = 0; k < page.size(); ++k) {
      // The pause counts as a row too: at most 23 lines of the page and the pause as the 24th.
      // After it the count starts again at 0.
      ++row;
      if (page[k].find("Calls by the Hour") != std::string::npos) chartRow = row;
      if (page[k] == "@PAUSE@") {
        // The page's last pause is exempt, as the last screen may end before it is full.
        if (k + 1 < page.size()) {
          EXPECT_EQ(row, 24u) << "a pause before its screen is full, line " << k;
        }
        row = 0;
      } else {
        EXPECT_LE(row, 23u) << "a screen of more than 23 rows before line " << k;
      }
    }
    EXPECT_EQ(page.back(), "@PAUSE@");
    EXPECT_GT(chartRow, 0u);
    // The chart is 12 rows with its title, so the title may stand no lower than row 12 of its
    // screen: 12 + 11 = 23.
    EXPECT_LE(chartRow + 11, 23u) << "the chart's 12 rows cut by a screen's end";
    if (count == defaultPageDays) {
      EXPECT_LE(page.size(), 46u);
    }
  }
}

TEST(HistoryJson, GivesTheDaysWithTheirCountersByNameAndTheirHours) {
  ScopedWorkDirectory work;
  TestResetPlatform();
  // A small n hides the local logons just as the capital does.
  HistoryRun run = UseSettings('n');
  HistoryDay day = Day({1995, 3, 4, 6}, 2);
  day.counters.birthdays = 1;
  day.hours[0] = 1;
  day.hours[23] = 1;
  // The text breaks off before the value of the last counter, so both days can use it: the first
  // adds a 1 for its birthday, the second a 0. The local logons keep their key even when they are
  // hidden; only localLogonsShown tells the reader.
  const std::string counts =
      "\"baud300\": 0, \"baud1200\": 0, \"baud2400\": 2, \"baud4800\": 0, \"baud9600\": 0, "
      "\"baud14400\": 0, \"baud16800\": 0, \"baud19200\": 0, \"baud38400\": 0, "
      "\"baud57600\": 0, \"localLogons\": 0, \"totalCalls\": 2, \"carrierDrops\": 0, "
      "\"exceededTime\": 0, \"sleepers\": 0, \"newUsers\": 0, \"newsReads\": 0, "
      "\"bulletins\": 0, \"uploads\": 0, \"downloads\": 0, \"statsViews\": 0, "
      "\"fastLogons\": 0, \"doorsRun\": 0, \"birthdays\": ";
  EXPECT_EQ(HistoryJson({day, Day({1995, 3, 5, 0}, 2)}, LocalsHidden(run.settings)),
            "{\n  \"localLogonsShown\": false,\n  \"days\": [\n"
            "    {\"date\": \"1995-03-04\", " +
                counts +
                "1, \"hours\": [1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]},\n"
                "    {\"date\": \"1995-03-05\", " +
                counts +
                "0, \"hours\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}\n  ]\n}\n");
  run = UseSettings('Y');
  // Without any days the list is written as [] on one line.
  EXPECT_EQ(HistoryJson({}, LocalsHidden(run.settings)), "{\n  \"localLogonsShown\": true,\n  \"days\": []\n}\n");
}

// The calls of the stream as "time|name|place|speed|minutes|marks|node",
// the marks by the colour page's letters.
std::vector<std::string> StreamedCalls(const HistoryRun& run) {
  DayCallers callers;
  OpenDayCallers(callers, run);
  std::vector<std::string> calls;
  DayCall call;
  // One DayCall is filled again on each round, so its texts are put into the result before the
  // next call is asked for. The callers have to be opened first and closed after the last call.
  while (NextDayCall(callers, call)) {
    std::string marks;
    // The letters follow the order of callMarks, so a mark added or moved there needs its letter
    // here at the same place. Marks not set give a blank, which the next line takes out: a dropped
    // carrier and exceeded time give "CX".
    for (std::size_t k = 0; k < std::size(callMarks); ++k) marks += call.*callMarks[k].flag ? "NCSX"[k] : ' ';
    marks.erase(std::remove(marks.begin(), marks.end(), ' '), marks.end());
    calls.push_back(call.time + "|" + call.name + "|" + call.place + "|" + call.speed + "|" + call.minutes + "|" +
                    marks + "|" + call.node);
  }
  CloseDayCallers(callers);
  return calls;
}

// The time and name cells of the colour page's rows, without colour codes
// and trailing blanks.
std::vector<std::string> ColourPageCallers(const std::string& page) {
  const std::string separator(columnSeparator);
  std::vector<std::string> callers;
  for (const std::string& line : CrLfLines(page)) {
    // Only the rows of callers begin with a column separator and this colour code; the page's
    // other lines are passed over.
    if (!line.starts_with(separator + "@0A@")) continue;
    std::vector<std::string> cells;
    // Each cell lies between one separator and the next. The last separator has none after it and
    // gives an empty cell, which does no harm as only the first two cells, time and name, are
    // used. A row must therefore have at least two separators.
    for (std::size_t at = 0; (at = line.find(separator, at)) != std::string::npos; at += separator.size()) {
      std::size_t end = line.find(separator, at + separator.size());
      std::string cell = line.substr(at + separator.size(), end == std::string::npos ? 0 : end - at - separator.size());
      std::string text;
      for (std::size_t k = 0; k < cell.size(); ++k) {
        if (cell[k] == '@' && k + 3 < cell.size() && cell[k + 3] == '@') {
          k += 3;
        } else {
          text += cell[k];
        }
      }
      cells.emplace_back(TrimTrailingBlanks(text));
    }
    callers.push_back(cells[0] + "|" + cells[1]);
  }
  return callers;
}

// The calls of the day out of the logs, one at a time, the rows and the
// order of the colour page: its exclusions, its locals, its merge of the
// node logs by time (on equal times the log first in name order).
TEST(HistoryCallers, GivesTheColourPagesRowsOneCallAtATime) {
  // Each case is checked twice: against the calls written out here, and against the rows of the
  // colour page that the analyser makes from the same logs and configuration. The second check
  // keeps the two programs from drifting apart in what they list and in what order.
  struct Case {
    const char* what;
    std::string line1;
    char showLocals;
    std::string exclude;
    std::vector<std::pair<std::string, std::string>> logs;
    std::vector<std::string> calls;
  };
  // A whole call from logon to logoff, reused by several cases: 28 minutes, with the mark N
  // because of the new user line between the two.
  const std::string a =
      "09:02 ANNA BELL [1] - OSLO at 2400 bps\r\n09:05 New user added\r\n"
      "09:30 ANNA BELL Time Logged: 28 with 2 left\r\n";
  // A local logon has no place and no speed, so the call comes out with the page's words for an
  // unknown place and "Local" as its speed.
  const std::string sysop = "10:00 KARI SYSOP [1] - on locally\r\n10:09 KARI SYSOP Time Logged: 9 with 51 left\r\n";
  const Case cases[] = {
      {"one log, the marks of each call",
       "ACTIVITY.LOG",
       'Y',
       "",
       {{"ACTIVITY.LOG", a + "11:00 BO CAT [1] - at 28800 bps\r\n11:02 Off by DROPPING CARRIER\r\n"
                             "11:03 EXCEEDED their time\r\n11:03 BO CAT Time Logged: 3 with 0 left\r\n"
                             "12:00 DOT [1] - RENO at 300 bps\r\n12:20 Auto logoff for NO ACTIVITY\r\n"
                             "12:20 DOT Time Logged: 20 with 1 left"}},
       {"09:02|ANNA BELL|OSLO|2400|28|N|", "11:00|BO CAT|<A Distant Planet>|28800|3|CX|", "12:00|DOT|RENO|300|20|S|"}},
      {"hidden locals still listed, an excluded caller not",
       "ACTIVITY.LOG",
       'N',
       "ANNA",
       {{"ACTIVITY.LOG", a + sysop}},
       {"10:00|KARI SYSOP|<A Distant Planet>|Local|9||"}},
      {"a row before any logon, an EVENT line skipped",
       "ACTIVITY.LOG",
       'Y',
       "",
       {{"ACTIVITY.LOG", "08:00 X Time Logged: 5 with 1 left\r\n08:01 EVENT Time Logged: 6\r\n" + a}},
       {"||||5||", "09:02|ANNA BELL|OSLO|2400|28|N|"}},
      {"node logs merged by time, ties to the first",
       "NODE?.LOG",
       'Y',
       "",
       {{"NODE2.LOG", "09:02 EVE [2] - RIGA at 9600 bps\r\n09:10 EVE Time Logged: 8 with 1 left\r\n" + sysop},
        {"NODE1.LOG", a}},
       {"09:02|ANNA BELL|OSLO|2400|28|N|NODE1", "09:02|EVE|RIGA|9600|8||NODE2",
        "10:00|KARI SYSOP|<A Distant Planet>|Local|9||NODE2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedWorkDirectory work;
    TestResetPlatform();
    // The logs come first, as both the analyser and RunOfConfig look for the wildcard's files when
    // they start.
    for (const auto& [name, text] : c.logs) WriteWholeFile(name, text);
    WriteWholeFile("T.CFG", c.line1 + "\r\nTODAY.BBS\r\nTODAY.RIP\r\n1\r\nHDR\\\r\nB\r\nS\r\n" + c.showLocals + "\r\n" +
                                c.exclude + "\r\n\r\n\r\n\r\n");
    ASSERT_EQ(RunAnalyserWith("T.CFG"), 0) << LastStopReport();
    std::vector<std::string> page = ColourPageCallers(ReadWholeFile("TODAY.BBS"));
    std::vector<std::string> calls = StreamedCalls(RunOfConfig());
    EXPECT_EQ(calls, c.calls);
    std::vector<std::string> timesAndNames;
    // Cuts a call at its second bar, which leaves "time|name", the form ColourPageCallers gives.
    for (const std::string& call : calls) timesAndNames.push_back(call.substr(0, call.find('|', call.find('|') + 1)));
    EXPECT_EQ(timesAndNames, page);
  }
}

// The JSON document with the callers: each text of the log in UTF-8 and
// escaped, the marks by name, the node null without a wildcard.
TEST(HistoryJson, GivesTheCallersOfTheDayAfterTheDays) {
  ScopedWorkDirectory work;
  TestResetPlatform();
  HistoryRun run = UseSettings('Y');
  // The name and place hold characters that need care. As the expected text shows, the quote and
  // the backslash are escaped while &, ' and < stay as they are, the @ of a name comes out as a
  // Greek alpha, byte 84 as a with two dots in UTF-8, and byte 7F leaves nothing behind.
  WriteWholeFile("ACTIVITY.LOG",
                 "09:02 \"&'\\<b>@x [1] - M\x84LAR\x7F at 2400 bps\r\n09:05 New user added\r\n"
                 "09:06 Off by DROPPING CARRIER\r\n09:30 X Time Logged: 28 with 2 left\r\n");
  DayCallers callers;
  OpenDayCallers(callers, run);
  HistoryOutput output;
  OpenHistoryOutput(output, "OUT.JSN");
  // The callers are passed in open and not yet read: the calls are drawn from the log while the
  // document is being written, so both must stay open until this returns.
  WriteHistoryJson(output, {}, LocalsHidden(run.settings), fixtureDay, &callers);
  // The output is closed before the comparison reads the file back, so the whole document is
  // there.
  CloseHistoryOutput(output);
  CloseDayCallers(callers);
  EXPECT_EQ(
      ReadWholeFile("OUT.JSN"),
      "{\n  \"localLogonsShown\": true,\n  \"days\": [],\n  \"callers\": {\"date\": \"1995-03-05\", \"calls\": [\n"
      "    {\"time\": \"09:02\", \"name\": \"\\\"&'\\\\<b>\xCE\xB1x\", \"place\": \"M\xC3\xA4LAR\", "
      "\"speed\": \"2400\", \"minutes\": \"28\", \"marks\": [\"newUser\", \"droppedCarrier\"], \"node\": null}\n"
      "  ]}\n}\n");
}

// Day numbers count from January 1st, 1970 as 0, a Thursday, and go below zero before it. Each
// case is turned into a number and back again. The day before, -1, must come out as a Wednesday,
// which a plain remainder of a negative number would get wrong.
TEST(HistoryDates, CountDaysAndWeekdaysAcrossMonthsAndLeapYears) {
  struct Case {
    CalendarDate date;
    std::int64_t number;
  };
  const Case cases[] = {
      {{1970, 1, 1, 4}, 0},     {{1995, 3, 5, 0}, 9194},    {{1996, 2, 29, 4}, 9555},
      {{2000, 3, 1, 3}, 11017}, {{2026, 12, 24, 4}, 20811}, {{1969, 12, 31, 3}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumber(c.date), c.number) << DateText(c.date);
    CalendarDate back = DateOfDayNumber(c.number);
    EXPECT_EQ(DateText(back), DateText(c.date));
    EXPECT_EQ(back.dayOfWeek, c.date.dayOfWeek) << DateText(c.date);
  }
}

}  // namespace
