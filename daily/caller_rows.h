// The callers-table row: its cells taken out of the log lines, its marks
// and colours set by the call's events, and the row written to the work
// file. The classifier says what happened; everything about the row is
// here.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "daily/classify.h"
#include "platform/files/text_writer.h"
#include "settings/config_file.h"

// The bar between two cells of a table row, in the callers table and the
// statistics block alike.
inline constexpr std::string_view columnSeparator = "@01@\xBA@0F@";

// The row's cells and marks; the marks and the name colour go back to
// these defaults after every row written.
inline constexpr std::string_view defaultNameColor = "@0B@";
inline constexpr std::string_view defaultNewUserMark = "@0B@*@0F@";
inline constexpr std::string_view defaultCarrierMark = "@09@*@0F@";
inline constexpr std::string_view defaultSleeperMark = "@0C@*@0F@";
inline constexpr std::string_view defaultExceededMark = "@0F@*@0F@";

// A cell of the row: the characters a log line gave it, at most its width
// (none before any line has). Each cell is a fixed array, so that the row
// is put together by copies of known size.
struct RowCell {
  static constexpr std::size_t room = 32;  // more than the widest cell
  std::array<char, room> characters{};
  std::size_t length = 0;
  std::string_view Text() const { return {characters.data(), length}; }
};

// The callers-table row being built.
struct CallerRow {
  RowCell time;
  RowCell name;
  RowCell from;
  RowCell baud;
  RowCell minutes;
  // The colour and the marks are always one of the program's constant texts.
  std::string_view nameColor = defaultNameColor;
  std::string_view newUserMark = defaultNewUserMark;
  std::string_view carrierMark = defaultCarrierMark;
  std::string_view sleeperMark = defaultSleeperMark;
  std::string_view exceededMark = defaultExceededMark;
};

// What each call event sets: its mark, the mark's text and the colour of
// the name and the place; in the order of CallEvent.
struct EventMark {
  std::string_view CallerRow::*mark;
  std::string_view markText;
  std::string_view nameColor;
};

inline constexpr EventMark eventMarks[] = {
    {&CallerRow::exceededMark, "@8C@X@0F@", "@0C@"},
    {&CallerRow::sleeperMark, "@DE@S@0F@", "@5E@"},
    {&CallerRow::newUserMark, "@9F@N@0F@", "@1F@"},
    {&CallerRow::carrierMark, "@CF@C@0F@", "@4F@"},
};
static_assert(std::size(eventMarks) == callEventCount);

// The logon's cells: its time, name and place and its speed
// (right-aligned in the speed cell; the place starts after "] -" and ends
// just before the findings' placeEnd).
void TakeLogon(CallerRow& row, std::string_view line, int placeEnd, std::string_view speedText);

// The minutes of the call's last line, which completes the row.
void TakeMinutes(CallerRow& row, std::string_view minutes);

// What the line held taken into the row: the logon, the minutes, then
// each event's mark and colour for the name and the place (the last
// event's colour wins). The cells go first, while their texts are still
// in registers; they and the marks are apart, so the order changes no
// row. The marks are set here, in every reader: a logon or a call's last
// line is one of several.
inline void TakeFindings(CallerRow& row, std::string_view line, const LineFindings& findings) {
  if (findings.logons) TakeLogon(row, line, findings.placeEnd, findings.speedText);
  if (findings.timeLogged) TakeMinutes(row, findings.minutes);
  for (std::uint32_t events = findings.events; events != 0;) {
    const EventMark& marked = eventMarks[TakeLowestBit(events)];
    row.*marked.mark = marked.markText;
    row.nameColor = marked.nameColor;
  }
}

// Appends the complete row to the work file and puts back its marks and
// colour.
void WriteCallerRow(TextWriter& workFile, CallerRow& row);

// The row as WriteCallerRow writes it, into `text`, for a program that
// keeps no work file; EndCallerRow then puts back the marks and colour.
void CallerRowText(const CallerRow& row, std::string& text);
void EndCallerRow(CallerRow& row);

// True when an exclude name of the settings occurs in the row (as
// WriteCallerRow writes it, colour codes included): the row is left out.
bool IsExcluded(const AnalyserSettings& settings, std::string_view row);

// True when the settings name anyone to leave out.
bool AnyoneExcluded(const AnalyserSettings& settings);

// The length of the shortest row WriteCallerRow writes, every cell empty.
// No row holds a CR or an LF before its end: the cells are disarmed.
extern const std::size_t shortestRowLength;
// The length of the longest, every cell full, less than twice the shortest.
extern const std::size_t longestRowLength;

// The time cell of a row as WriteCallerRow wrote it: the time as the row
// holds it, empty for a row made before any logon line.
std::string_view TimeCellOf(std::string_view row);

// Sets the cell to the text fitted to the width (at most RowCell::room):
// blanks added after (before) it, then cut to its first `width`
// characters. As the text goes in it is disarmed, the last step of every
// cell taken from a log line: the BBS's code characters become look-alikes
// it does not act on ('@' the CP437 alpha 224, '|' the bar 179) and control
// bytes (below 32, and 127) blanks, so that a caller's name or place cannot
// give the BBS or a terminal orders.
void LeftAlignText(RowCell& cell, std::string_view text, int width);
void RightAlignText(RowCell& cell, std::string_view text, int width);
