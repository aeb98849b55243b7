// The cells of the callers-table row taken out of the log line, and the
// row written to the work file.
#pragma once
#include <string>
#include <string_view>

// Takes time, name and place out of the logon line into the caller row.
// The place starts after "] -" and ends just before position `placeEnd`
// (from 1), which the classifier finds from the line's speed phrase.
void ParseLogonLine(std::string_view line, int placeEnd);

// Takes the minutes between "Time Logged:" and "with" into the caller row.
void TakeMinutes(std::string_view line);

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
