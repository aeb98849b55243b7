// The state of one run of the analyser, shared by its stages: the run's
// settings, the day's counters and the work file of finished rows; with
// the product's own texts.
// It includes no stage, so that every stage may include it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/text_writer.h"
#include "settings/config_file.h"

// Process-wide state of the run, given its starting values by the start.
struct AnalyserRun {
  std::string configPath;  // as named on the command line
  AnalyserSettings settings;
  std::int16_t progressStyle = 0;
  std::int16_t progressStep = 0;
  std::int16_t headerNumber = 0;
  std::string headerPath;
  std::string versionText;
  std::string fillLine;
  std::vector<std::string> logNames;          // the logs that line 1 names, in the order they are read
  std::vector<std::uint64_t> logRowsBegin;    // where each log's rows begin in WORK.DAT, in that order
};

extern AnalyserRun run;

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

// True when line 8 of the configuration ("N", or "n" read in capitals)
// leaves the local logons out of the statistics.
bool LocalsHidden();

// The bar between two cells of a table row, in the callers table and the
// statistics block alike.
inline constexpr std::string_view columnSeparator = "@01@\xBA@0F@";

// WORK.DAT in the current directory, open for writing during the scan;
// then its rows, read back from the same descriptor whatever the name
// comes to mean meanwhile.
inline constexpr const char* workFileName = "WORK.DAT";
extern TextWriter workFile;
extern TextReader workRows;

// The product's own words about itself, on screen and in the display files.
inline constexpr const char* bannerCredit = " - BBS Activity Log Analyser";
inline constexpr const char* bannerSecondCredit = "Today's callers and statistics for your BBS";
inline constexpr const char* footerCredit = "Compiled by the Tolvane activity log analyser";
inline constexpr const char* footerSecondCredit = "Callers, speeds and events from today's activity log";
inline constexpr const char* ripBannerCredit = "BBS Activity Log Analyser";
