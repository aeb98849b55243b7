// The day's counters, and the one table of them that every page, the
// history file and the JSON document read: a new counter is a member and
// a line of the table, and the table's static_assert holds the two
// together.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/config_file.h"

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
  std::int64_t otherSpeeds = 0;  // logons at speeds without a column of their own, summed into totalCalls
};

// A counter as everything that shows it names it: its name in the history
// file's header and in the JSON document (which stays as it is from
// version to version), its cell in the statistics block (twelve
// characters, the label with the blanks that place it), and its heading
// on the history pages (empty where they give it no column).
struct CounterField {
  std::int64_t DailyCounters::*counter;
  std::string_view name;
  std::string_view statisticsCell;
  std::string_view pageLabel;
};

// The 24 counters in the order of the statistics table and of the
// history file's columns.
inline constexpr std::array<CounterField, 24> counterFields = {{
    {&DailyCounters::baud300, "baud300", "  300 Baud  ", ""},
    {&DailyCounters::baud1200, "baud1200", "  1200 Baud ", ""},
    {&DailyCounters::baud2400, "baud2400", "  2400 Baud ", ""},
    {&DailyCounters::baud4800, "baud4800", "  4800 Baud ", ""},
    {&DailyCounters::baud9600, "baud9600", "  9600 Baud ", ""},
    {&DailyCounters::baud14400, "baud14400", " 14400 Baud ", ""},
    {&DailyCounters::baud16800, "baud16800", " 16800 Baud ", ""},
    {&DailyCounters::baud19200, "baud19200", " 19200 Baud ", ""},
    {&DailyCounters::baud38400, "baud38400", " 38400 Baud ", ""},
    {&DailyCounters::baud57600, "baud57600", " 57600 Baud ", ""},
    {&DailyCounters::localLogons, "localLogons", "Local Logons", "Local"},
    {&DailyCounters::totalCalls, "totalCalls", "Total Calls ", "Calls"},
    {&DailyCounters::carrierDrops, "carrierDrops", "Carrier Drop", "Drops"},
    {&DailyCounters::exceededTime, "exceededTime", "Exceed Time ", ""},
    {&DailyCounters::sleepers, "sleepers", "  Sleepers  ", ""},
    {&DailyCounters::newUsers, "newUsers", " New Users  ", "New"},
    {&DailyCounters::newsReads, "newsReads", " Read News  ", ""},
    {&DailyCounters::bulletins, "bulletins", " Bulletins  ", ""},
    {&DailyCounters::uploads, "uploads", "  Uploads   ", "Up"},
    {&DailyCounters::downloads, "downloads", " Downloads  ", "Down"},
    {&DailyCounters::statsViews, "statsViews", "Stats Viewed", ""},
    {&DailyCounters::fastLogons, "fastLogons", "Fast Logons ", ""},
    {&DailyCounters::doorsRun, "doorsRun", " Doors Ran  ", ""},
    {&DailyCounters::birthdays, "birthdays", " Birthdays  ", ""},
}};

namespace daily_counters_detail {
// Every counter of the table is a member of its own, none is otherSpeeds,
// and every cell of the statistics block is twelve characters.
constexpr bool TableFitsTheCounters() {
  for (std::size_t i = 0; i < counterFields.size(); ++i) {
    if (counterFields[i].counter == &DailyCounters::otherSpeeds) return false;
    if (counterFields[i].statisticsCell.size() != 12) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (counterFields[i].counter == counterFields[j].counter) return false;
    }
  }
  return true;
}
}  // namespace daily_counters_detail

// The table names every member but otherSpeeds, each once: a member added
// without its line stops the build here.
static_assert(sizeof(DailyCounters) == (counterFields.size() + 1) * sizeof(std::int64_t));
static_assert(daily_counters_detail::TableFitsTheCounters());

// The table's line of a counter (the counter must be in the table).
constexpr const CounterField& FieldOf(std::int64_t DailyCounters::*counter) {
  for (const CounterField& field : counterFields) {
    if (field.counter == counter) return field;
  }
  return counterFields[0];
}

// True when line 8 of the configuration ("N", or "n" read in capitals)
// leaves the local logons out of the statistics.
inline bool LocalsHidden(const AnalyserSettings& settings) { return settings.showLocals == 'N'; }
