// The callers-table row: its cells taken out of the log lines, its marks
// and colours set by the call's events, and the row written to the work
// file. The classifier says what happened; everything about the row is
// here.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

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

extern CallerRow callerRow;

// Puts the row back as a run begins it: no cells, the default marks and
// colour.
void StartCallerRows();

// The call events that mark the row written next, each with its own mark
// and the colour of the caller's name and place.
enum class CallEvent { exceededTime, sleeper, newUser, droppedCarrier };

// Takes time, name and place out of the logon line into the caller row,
// and the speed (its text right-aligned in the speed cell). The place
// starts after "] -" and ends just before position `placeEnd` (from 1),
// which the classifier finds from the line's speed phrase.
void TakeLogon(std::string_view line, int placeEnd, std::string_view speedText);

// Sets the event's mark, and its colour for the name and the place.
void MarkRow(CallEvent event);

// Takes the minutes between "Time Logged:" and "with" into the caller row.
void TakeMinutes(std::string_view line);

// Appends the row to the work file and puts back the marks and colour.
void WriteCallerRow();

// The row as WriteCallerRow writes it, into `row`, for a program that
// keeps no work file; EndCallerRow then puts back the marks and colour.
void CallerRowText(std::string& row);
void EndCallerRow();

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
