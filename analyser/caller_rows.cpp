#include "analyser/caller_rows.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

#include "analyser/run_state.h"
#include "platform/text.h"

CallerRow callerRow;

void StartCallerRows() { callerRow = CallerRow{}; }

// The cells are fitted in place: a cell keeps its width from row to row,
// so its characters are only written over.
void LeftAlignText(std::string& cell, std::string_view text, int width) {
  auto room = static_cast<std::size_t>(std::max(width, 0));
  cell.resize(room);
  auto end = std::copy_n(text.begin(), std::min(room, text.size()), cell.begin());
  std::fill(end, cell.end(), ' ');
}

void RightAlignText(std::string& cell, std::string_view text, int width) {
  auto room = static_cast<std::size_t>(std::max(width, 0));
  std::size_t length = std::min(room, text.size());
  cell.resize(room);
  std::fill_n(cell.begin(), room - length, ' ');
  std::copy_n(text.begin(), length, cell.end() - static_cast<std::ptrdiff_t>(length));
}

namespace {

// The colours of the row's cells; the name and the place take the colour of
// the call's last event, or the default.
constexpr std::string_view timeColor = "@0A@";
constexpr std::string_view cellEndColor = "@0B@";
constexpr std::string_view baudColor = "@0E@";
constexpr std::string_view minutesColor = "@0F@";

// What each call event sets: its mark, the mark's text and the colour of
// the name and the place; in the order of CallEvent.
struct EventMark {
  std::string_view CallerRow::*mark;
  std::string_view markText;
  std::string_view nameColor;
};

constexpr EventMark eventMarks[] = {
    {&CallerRow::exceededMark, "@8C@X@0F@", "@0C@"},
    {&CallerRow::sleeperMark, "@DE@S@0F@", "@5E@"},
    {&CallerRow::newUserMark, "@9F@N@0F@", "@1F@"},
    {&CallerRow::carrierMark, "@CF@C@0F@", "@4F@"},
};
static_assert(std::size(eventMarks) == static_cast<std::size_t>(CallEvent::droppedCarrier) + 1);

// The widths of the row's pieces. A colour code is four characters and a
// mark nine (a colour code, its letter, "@0F@"): every text the row may
// hold is checked against them here, and each piece is cut to its width as
// it is put in, so the row never outgrows its buffer.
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

// Seven separators, seven colour codes, the five cells and the four marks:
// 195 characters.
constexpr int separatorWidth = static_cast<int>(columnSeparator.size());
constexpr int rowLength =
    7 * separatorWidth + 7 * colorWidth + timeWidth + nameWidth + fromWidth + baudWidth + minutesWidth + 4 * markWidth;

// Each byte as DisarmCallerText leaves it.
constexpr std::array<char, 256> disarmedBytes = [] {
  std::array<char, 256> bytes{};
  for (int byte = 0; byte < 256; ++byte) {
    bytes[static_cast<std::size_t>(byte)] = byte == '@'                  ? '\xE0'
                                            : byte == '|'                ? '\xB3'
                                            : byte < 32 || byte == 127 ? ' '
                                                                         : static_cast<char>(byte);
  }
  return bytes;
}();

// Appends at most the first `width` characters of the piece at `end`.
// Always compiled into its caller, so that the copy of a constant piece,
// whose length is known there, is a few moves.
[[gnu::always_inline]] inline void Put(char*& end, std::string_view piece, int width) {
  end = std::copy_n(piece.begin(), std::min(piece.size(), static_cast<std::size_t>(width)), end);
}

// DisarmCallerText of the cell's first `count` characters.
void DisarmFirst(std::string& cell, std::size_t count) {
  for (char& character : std::span(cell.data(), std::min(count, cell.size()))) {
    character = disarmedBytes[static_cast<unsigned char>(character)];
  }
}

}  // namespace

void DisarmCallerText(std::string& cell) { DisarmFirst(cell, cell.size()); }

void TakeLogon(std::string_view line, int placeEnd, std::string_view speedText) {
  callerRow.timeText.assign(TakePiece(line, 1, 5));
  std::string_view name = TakePiece(line, 7, FindText(line, "[") - 7);
  int p = FindText(line, "] -");
  std::string_view from = TakePiece(line, p + 4, placeEnd - p - 4);
  if (from.empty() || from == " ") from = "<A Distant Planet>";
  LeftAlignText(callerRow.nameText, name, nameWidth);
  LeftAlignText(callerRow.fromText, from, fromWidth);
  // The blanks that fill a cell out need no disarming.
  DisarmCallerText(callerRow.timeText);
  DisarmFirst(callerRow.nameText, name.size());
  DisarmFirst(callerRow.fromText, from.size());
  RightAlignText(callerRow.baudText, speedText, baudWidth);
}

void MarkRow(CallEvent event) {
  const EventMark& marked = eventMarks[static_cast<std::size_t>(event)];
  callerRow.*marked.mark = marked.markText;
  callerRow.nameColor = marked.nameColor;
}

void TakeMinutes(std::string_view line) {
  int logged = FindText(line, "Time Logged:");
  int with = FindText(line, "with");
  RightAlignText(callerRow.minutesText, TakePiece(line, logged + 13, with - logged - 14), minutesWidth);
  DisarmCallerText(callerRow.minutesText);
}

void WriteCallerRow() {
  // Made in place, each piece cut to its width.
  char row[rowLength];
  char* end = row;
  const CallerRow& r = callerRow;
  Put(end, columnSeparator, separatorWidth); Put(end, timeColor, colorWidth); Put(end, r.timeText, timeWidth);
  Put(end, columnSeparator, separatorWidth); Put(end, r.nameColor, colorWidth); Put(end, r.nameText, nameWidth);
  Put(end, cellEndColor, colorWidth);
  Put(end, columnSeparator, separatorWidth); Put(end, r.nameColor, colorWidth); Put(end, r.fromText, fromWidth);
  Put(end, cellEndColor, colorWidth);
  Put(end, columnSeparator, separatorWidth); Put(end, baudColor, colorWidth); Put(end, r.baudText, baudWidth);
  Put(end, columnSeparator, separatorWidth); Put(end, minutesColor, colorWidth); Put(end, r.minutesText, minutesWidth);
  Put(end, columnSeparator, separatorWidth); Put(end, r.newUserMark, markWidth); Put(end, r.carrierMark, markWidth);
  Put(end, r.sleeperMark, markWidth); Put(end, r.exceededMark, markWidth); Put(end, columnSeparator, separatorWidth);
  WriteTextLine(workFile, std::string_view(row, static_cast<std::size_t>(end - row)));
  callerRow.sleeperMark = defaultSleeperMark;
  callerRow.exceededMark = defaultExceededMark;
  callerRow.carrierMark = defaultCarrierMark;
  callerRow.newUserMark = defaultNewUserMark;
  callerRow.nameColor = defaultNameColor;
}

std::string_view TimeCellOf(std::string_view row) {
  // After the separator and the time's colour, up to the next colour code:
  // the time is disarmed, so it holds no "@".
  std::string_view cell = row.substr(std::min(row.size(), static_cast<std::size_t>(separatorWidth + colorWidth)));
  return cell.substr(0, std::min<std::size_t>(cell.find('@'), timeWidth));
}
