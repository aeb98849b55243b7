// The callers-table row being built, and the work file of finished rows.
#pragma once
#include <string>
#include <string_view>

#include "platform/files.h"

inline constexpr std::string_view columnSeparator = "@01@\xBA@0F@";
inline constexpr std::string_view timeColor = "@0A@";
inline constexpr std::string_view cellEndColor = "@0B@";
inline constexpr std::string_view baudColor = "@0E@";
inline constexpr std::string_view minutesColor = "@0F@";

// The row's cells and marks; the marks and the name colour go back to
// these defaults after every row written.
struct CallerRow {
  std::string timeText;
  std::string nameText;
  std::string fromText;
  std::string baudText;
  std::string minutesText;
  std::string nameColor = "@0B@";
  std::string newUserMark = "@0B@*@0F@";
  std::string carrierMark = "@09@*@0F@";
  std::string sleeperMark = "@0C@*@0F@";
  std::string exceededMark = "@0F@*@0F@";
};

extern CallerRow callerRow;

// WORK.DAT in the current directory, open for writing during the scan.
inline constexpr const char* workFileName = "WORK.DAT";
extern TextWriter workFile;

// Takes time, name and place out of the logon line in run.currentLine.
void ParseLogonLine();

// Appends the row to the work file and puts back the marks and colour.
void WriteCallerRow();

// The text fitted to the width: blanks added after (before), then cut to
// its first `width` characters.
std::string LeftAlignText(std::string_view text, int width);
std::string RightAlignText(std::string_view text, int width);

// Position (from 1) of the "at" of the speed phrase "at " + digits + " "
// that ends just before position `bpsPosition` (from 1); 0 when none.
int SpeedPhraseBefore(std::string_view line, int bpsPosition);
