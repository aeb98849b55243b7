// The state of one run of the analyser, made by the program's entry and
// handed to each stage: the run's settings, the day's counters, the caller
// row being built and the work file of finished rows; with the product's
// own texts.
// It includes no stage, so that every stage may include it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "daily/caller_rows.h"
#include "daily/daily_counters.h"
#include "daily/log_lines.h"
#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "settings/config_file.h"

struct AnalyserRun {
  std::string configPath;  // as named on the command line
  AnalyserSettings settings;
  std::int16_t progressStyle = 0;
  std::int16_t progressStep = 0;
  std::int16_t headerNumber = 0;
  std::string headerPath;
  std::string versionText;
  std::string fillLine;
  std::vector<std::string> logNames;        // the logs that line 1 names, in the order they are read
  std::vector<std::uint64_t> logRowsBegin;  // where each log's rows begin in WORK.DAT, in that order
  DailyCounters counters;
  CallerRow callerRow;  // the row being built, of the log being read
  // WORK.DAT, open for writing during the scan; then its rows, read back
  // from the same descriptor whatever the name comes to mean meanwhile.
  TextWriter workFile;
  TextReader workRows;
};

// The product's own words about itself, on screen and in the display files.
inline constexpr const char* bannerCredit = " - BBS Activity Log Analyser";
inline constexpr const char* bannerSecondCredit = "Today's callers and statistics for your BBS";
inline constexpr const char* footerCredit = "Compiled by the Tolvane activity log analyser";
inline constexpr const char* footerSecondCredit = "Callers, speeds and events from today's activity log";
inline constexpr const char* ripBannerCredit = "BBS Activity Log Analyser";
