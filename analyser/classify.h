// Classification of activity log lines into the day's counters and the
// state of the caller row being built.
#pragma once
#include <cstdint>
#include <string_view>

// The day's counters, in the order the statistics table prints them.
struct DailyCounters {
  std::int64_t baud300 = 0;
  std::int64_t baud1200 = 0;
  std::int64_t baud2400 = 0;
  std::int64_t baud4800 = 0;
  std::int64_t baud9600 = 0;
  std::int64_t baud14400 = 0;
  std::int64_t baud16800 = 0;
  std::int64_t baud19200 = 0;
  std::int64_t baud38400 = 0;
  std::int64_t baud57600 = 0;
  std::int64_t localLogons = 0;
  std::int64_t totalCalls = 0;
  std::int64_t carrierDrops = 0;
  std::int64_t exceededTime = 0;
  std::int64_t sleepers = 0;
  std::int64_t newUsers = 0;
  std::int64_t newsReads = 0;
  std::int64_t bulletins = 0;
  std::int64_t uploads = 0;
  std::int64_t downloads = 0;
  std::int64_t statsViews = 0;
  std::int64_t fastLogons = 0;
  std::int64_t doorsRun = 0;
  std::int64_t birthdays = 0;
  std::int64_t otherSpeeds = 0;  // logons at speeds without a column of their own
};

extern DailyCounters counters;

// The texts that make the scan skip a line, case-sensitive, anywhere in it.
inline constexpr std::string_view skipTexts[] = {"READY FOR CALLS", "EVENT"};

// Searches run.currentLine for every phrase, counts what it finds, parses
// logon lines and writes the caller row on "Time Logged:".
void ClassifyLine();

// The scan's step for a line: false, and nothing done, when run.currentLine
// holds a skip text; otherwise ClassifyLine and true. One search of the
// line answers both.
bool ClassifyUnlessSkipped();
