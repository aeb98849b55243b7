// The cells of the callers-table row taken out of the log line, and the
// row written to the work file.
#pragma once
#include <string>
#include <string_view>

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
