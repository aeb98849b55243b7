// Classification of activity log lines into the day's counters, telling
// the caller row what each line holds for it.
#pragma once
#include <cstddef>
#include <string_view>

// The texts that make the scan skip a line, case-sensitive, anywhere in it
// but in a logon line's name and place (from position 7 up to its first
// logon phrase, "on locally" or "at " + digits + " bps"): there they are a
// caller's own words.
inline constexpr std::string_view skipTexts[] = {"READY FOR CALLS", "EVENT"};

// Searches the line for every phrase, counts what it finds, parses logon
// lines and writes the caller row on "Time Logged:".
void ClassifyLine(std::string_view line);

// The scan's step for a line: false, and nothing done, when the line holds
// a skip text; otherwise ClassifyLine and true. One search of the line
// answers both.
bool ClassifyUnlessSkipped(std::string_view line);

// The counting of ClassifyUnlessSkipped (or, with `skipping` false, of
// ClassifyLine) for a program that keeps no callers table: the counters
// move the same, but no row is written on "Time Logged:".
bool CountPhrases(std::string_view line, bool skipping);

// The classification of CountPhrases for a program that keeps the rows
// itself: true when the line ended a call ("Time Logged:"), its minutes
// taken into the caller row, which is then complete, not written and not
// put back (see CallerRowText and EndCallerRow).
bool ClassifyIntoRow(std::string_view line, bool skipping);

// Position (from 1) of the "at" of the speed phrase "at " + digits + " "
// that ends just before position `bpsPosition` (from 1); 0 when none.
int SpeedPhraseBefore(std::string_view line, int bpsPosition);

// The index of the first " bps" in the line at or after index `from`, or
// npos. Looks for "bps" and then at the blank before it: a search for the
// blank first would stop at every word.
std::size_t FindBlankBps(std::string_view line, std::size_t from);
