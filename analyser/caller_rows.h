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
inline constexpr std::string_view defaultNameColor = "@0B@";
inline constexpr std::string_view defaultNewUserMark = "@0B@*@0F@";
inline constexpr std::string_view defaultCarrierMark = "@09@*@0F@";
inline constexpr std::string_view defaultSleeperMark = "@0C@*@0F@";
inline constexpr std::string_view defaultExceededMark = "@0F@*@0F@";

struct CallerRow {
  std::string timeText;
  std::string nameText;
  std::string fromText;
  std::string baudText;
  std::string minutesText;
  // The colour and the marks are always one of the program's constant texts.
  std::string_view nameColor = defaultNameColor;
  std::string_view newUserMark = defaultNewUserMark;
  std::string_view carrierMark = defaultCarrierMark;
  std::string_view sleeperMark = defaultSleeperMark;
  std::string_view exceededMark = defaultExceededMark;
};

extern CallerRow callerRow;

// WORK.DAT in the current directory, open for writing during the scan.
inline constexpr const char* workFileName = "WORK.DAT";
extern TextWriter workFile;

// Takes time, name and place out of the logon line in run.currentLine.
void ParseLogonLine();

// Appends the row to the work file and puts back the marks and colour.
void WriteCallerRow();

// The last step of every cell taken from the log line: the BBS's code
// characters become look-alikes it does not act on ('@' the CP437 alpha
// 224, '|' the bar 179) and control bytes (below 32, and 127) blanks, so
// that a caller's name or place cannot give the BBS or a terminal orders.
void DisarmCallerText(std::string& cell);

// Sets the cell to the text fitted to the width: blanks added after
// (before) it, then cut to its first `width` characters.
void LeftAlignText(std::string& cell, std::string_view text, int width);
void RightAlignText(std::string& cell, std::string_view text, int width);

// Position (from 1) of the "at" of the speed phrase "at " + digits + " "
// that ends just before position `bpsPosition` (from 1); 0 when none.
int SpeedPhraseBefore(std::string_view line, int bpsPosition);

// The index of the first " bps" in the line at or after index `from`, or
// npos. Looks for "bps" and then at the blank before it: a search for the
// blank first would stop at every word.
std::size_t FindBlankBps(std::string_view line, std::size_t from);
