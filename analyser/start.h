// The analyser's entry and the state of one run.
#pragma once
#include <cstdint>
#include <string>

#include "settings/command_line.h"
#include "settings/config_file.h"

// One run of the analyser with the program's arguments; returns the exit
// code (0, or 1 when the configuration file is not there), or throws
// RuntimeStop on a failed file operation.
int RunAnalyser(int argc, const char* const* argv);

// Decimal text of a signed 64-bit number, "-" before a negative one.
std::string IntToText(std::int64_t value);

// Process-wide state of the run, owned by the start module.
struct AnalyserRun {
  std::string configPath;  // as named on the command line
  AnalyserSettings settings;
  std::int16_t progressStyle = 0;
  std::int16_t progressStep = 0;
  std::int16_t headerNumber = 0;
  std::string headerPath;
  std::string versionText;
  std::string fillLine;
  std::string currentLine;
};

extern AnalyserRun run;

// The product's own words about itself, on screen and in the display files.
inline constexpr const char* bannerCredit = " - BBS Activity Log Analyser";
inline constexpr const char* bannerSecondCredit = "Today's callers and statistics for your BBS";
inline constexpr const char* footerCredit = "Compiled by the Tolvane activity log analyser";
inline constexpr const char* footerSecondCredit = "Callers, speeds and events from today's activity log";
inline constexpr const char* ripBannerCredit = "BBS Activity Log Analyser";
