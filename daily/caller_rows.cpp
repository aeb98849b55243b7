#include "daily/caller_rows.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "platform/text/byte_scan.h"
#include "platform/text/text.h"

namespace {

// The colours of the row's cells; the name and the place take the colour of
// the call's last event, or the default.
constexpr std::string_view timeColor = "@0A@";
constexpr std::string_view cellEndColor = "@0B@";
constexpr std::string_view baudColor = "@0E@";
constexpr std::string_view minutesColor = "@0F@";

// The widths of the row's pieces. A colour code is four characters and a
// mark nine (a colour code, its letter, "@0F@"): every text the row may
// hold is checked against them here, and each cell is fitted to its width
// as a line sets it, so the row never outgrows its buffer.
constexpr int colorWidth = 4;
constexpr int markWidth = 9;
constexpr int timeWidth = 5;
constexpr int nameWidth = 29;
constexpr int fromWidth = 24;
constexpr int baudWidth = 6;
constexpr int minutesWidth = 4;

constexpr bool AllOfWidth(std::initializer_list<std::string_view> texts, int width) {
  return std::all_of(texts.begin(), texts.end(),
                     [width](std::string_view text) { return text.size() == static_cast<std::size_t>(width); });
}

constexpr bool PiecesFitTheirWidths() {
  bool fit = AllOfWidth({timeColor, cellEndColor, baudColor, minutesColor, defaultNameColor}, colorWidth) &&
             AllOfWidth({defaultNewUserMark, defaultCarrierMark, defaultSleeperMark, defaultExceededMark}, markWidth);
  for (const EventMark& event : eventMarks) {
    fit = fit && AllOfWidth({event.markText}, markWidth) && AllOfWidth({event.nameColor}, colorWidth);
  }
  return fit;
}
static_assert(PiecesFitTheirWidths());
static_assert(nameWidth <= static_cast<int>(RowCell::room), "the widest cell fits into a cell's room");

// Seven separators, seven colour codes, the five cells and the four marks:
// 195 characters.
constexpr int separatorWidth = static_cast<int>(columnSeparator.size());
constexpr int rowLength =
    7 * separatorWidth + 7 * colorWidth + timeWidth + nameWidth + fromWidth + baudWidth + minutesWidth + 4 * markWidth;

}  // namespace

const std::size_t shortestRowLength = rowLength - (timeWidth + nameWidth + fromWidth + baudWidth + minutesWidth);
const std::size_t longestRowLength = rowLength;
static_assert(rowLength < 2 * (rowLength - (timeWidth + nameWidth + fromWidth + baudWidth + minutesWidth)));

namespace {

// The text disarmed into the cell's characters from `at` on, blanks before
// and after it, as `length` characters.
void FillCell(RowCell& cell, std::size_t at, std::string_view text, std::size_t length) {
  cell.characters.fill(' ');
  CopyDisarmed(cell.characters.data() + at, text.data(), text.size());
  cell.length = length;
}

// LeftAlignText and RightAlignText, always compiled into the logon's and
// the minutes' takers here, each cell set by a few moves and the copy.
[[gnu::always_inline]] inline void FitLeft(RowCell& cell, std::string_view text, int width) {
  auto room = std::min(static_cast<std::size_t>(std::max(width, 0)), RowCell::room);
  FillCell(cell, 0, text.substr(0, room), room);
}

[[gnu::always_inline]] inline void FitRight(RowCell& cell, std::string_view text, int width) {
  auto room = std::min(static_cast<std::size_t>(std::max(width, 0)), RowCell::room);
  std::size_t length = std::min(room, text.size());
  FillCell(cell, room - length, text.substr(0, length), room);
}

// Appends the piece, exactly `width` characters, at `end`. Always compiled
// into its caller, so that the copy, whose length is known there, is a few
// moves (the compiler's own memcpy: the library's checks the room left at
// run time, in a call for each piece).
template <std::size_t width>
[[gnu::always_inline]] inline void Put(char*& end, std::string_view piece) {
  __builtin_memcpy(end, piece.data(), width);
  end += width;
}

// Appends the cell at `end`: all its room is copied, a copy of known size,
// and `end` moves on by its length, so that what follows is put over the
// rest.
[[gnu::always_inline]] inline void Put(char*& end, const RowCell& cell) {
  __builtin_memcpy(end, cell.characters.data(), RowCell::room);
  end += cell.length;
}

}  // namespace

void LeftAlignText(RowCell& cell, std::string_view text, int width) { FitLeft(cell, text, width); }

void RightAlignText(RowCell& cell, std::string_view text, int width) { FitRight(cell, text, width); }

// Out of line, a logon line being one of several.
[[gnu::noinline]] void TakeLogon(CallerRow& row, std::string_view line, int placeEnd, std::string_view speedText) {
  std::string_view time = TakePiece(line, 1, timeWidth);
  FitLeft(row.time, time, static_cast<int>(time.size()));  // as long as the line gives it
  std::string_view name = TakePiece(line, 7, FindText(line, "[") - 7);
  int p = FindText(line, "] -");
  std::string_view from = TakePiece(line, p + 4, placeEnd - p - 4);
  if (from.empty() || from == " ") from = "<A Distant Planet>";
  FitLeft(row.name, name, nameWidth);
  FitLeft(row.from, from, fromWidth);
  FitRight(row.baud, speedText, baudWidth);
}

void TakeMinutes(CallerRow& row, std::string_view minutes) { FitRight(row.minutes, minutes, minutesWidth); }

namespace {

// The row made in `row` (rowLength + RowCell::room characters), each piece
// of its width (a cell as long as a line made it); the room after the row
// takes the last cell's copy. Gives the row's length.
[[gnu::always_inline]] inline std::size_t ComposeRow(const CallerRow& r, char* row) {
  char* end = row;
  Put<separatorWidth>(end, columnSeparator);
  Put<colorWidth>(end, timeColor);
  Put(end, r.time);
  Put<separatorWidth>(end, columnSeparator);
  Put<colorWidth>(end, r.nameColor);
  Put(end, r.name);
  Put<colorWidth>(end, cellEndColor);
  Put<separatorWidth>(end, columnSeparator);
  Put<colorWidth>(end, r.nameColor);
  Put(end, r.from);
  Put<colorWidth>(end, cellEndColor);
  Put<separatorWidth>(end, columnSeparator);
  Put<colorWidth>(end, baudColor);
  Put(end, r.baud);
  Put<separatorWidth>(end, columnSeparator);
  Put<colorWidth>(end, minutesColor);
  Put(end, r.minutes);
  Put<separatorWidth>(end, columnSeparator);
  Put<markWidth>(end, r.newUserMark);
  Put<markWidth>(end, r.carrierMark);
  Put<markWidth>(end, r.sleeperMark);
  Put<markWidth>(end, r.exceededMark);
  Put<separatorWidth>(end, columnSeparator);
  return static_cast<std::size_t>(end - row);
}

}  // namespace

// Left to the compiler: a call's last line (see the scan) compiles it in.
// The row is made in the work file's buffer where it has the room, else
// apart and written as a line.
void WriteCallerRow(TextWriter& workFile, CallerRow& row) {
  char apart[rowLength + RowCell::room];
  char* room = LineRoom(workFile, sizeof apart);
  std::size_t length = ComposeRow(row, room != nullptr ? room : apart);
  if (room != nullptr) {
    WriteLineInRoom(workFile, length);
  } else {
    WriteTextLine(workFile, std::string_view(apart, length));
  }
  EndCallerRow(row);
}

void CallerRowText(const CallerRow& row, std::string& text) {
  char made[rowLength + RowCell::room];
  text.assign(made, ComposeRow(row, made));
}

void EndCallerRow(CallerRow& row) {
  row.sleeperMark = defaultSleeperMark;
  row.exceededMark = defaultExceededMark;
  row.carrierMark = defaultCarrierMark;
  row.newUserMark = defaultNewUserMark;
  row.nameColor = defaultNameColor;
}

bool IsExcluded(const AnalyserSettings& settings, std::string_view row) {
  for (const std::string& name : settings.excludeNames) {
    if (!name.empty() && row.find(name) != std::string_view::npos) return true;
  }
  return false;
}

bool AnyoneExcluded(const AnalyserSettings& settings) {
  for (const std::string& name : settings.excludeNames) {
    if (!name.empty()) return true;
  }
  return false;
}

std::string_view TimeCellOf(std::string_view row) {
  // After the separator and the time's colour, up to the next colour code:
  // the time is disarmed, so it holds no "@".
  std::string_view cell =
      row.substr(std::min(row.size(), static_cast<std::size_t>(separatorWidth + colorWidth)), timeWidth);
  std::size_t length = 0;
  while (length < cell.size() && cell[length] != '@') ++length;  // a call of memchr costs more, for five bytes
  return cell.substr(0, length);
}
