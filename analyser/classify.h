// Classification of activity log lines into the day's counters and the
// state of the caller row being built.
#pragma once
#include <string_view>

// The texts that make the scan skip a line, case-sensitive, anywhere in it.
inline constexpr std::string_view skipTexts[] = {"READY FOR CALLS", "EVENT"};

// Searches run.currentLine for every phrase, counts what it finds, parses
// logon lines and writes the caller row on "Time Logged:".
void ClassifyLine();

// The scan's step for a line: false, and nothing done, when run.currentLine
// holds a skip text; otherwise ClassifyLine and true. One search of the
// line answers both.
bool ClassifyUnlessSkipped();
