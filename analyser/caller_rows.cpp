#include "analyser/caller_rows.h"

#include <algorithm>
#include <array>
#include <span>

#include "analyser/run_state.h"
#include "platform/text.h"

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

// Appends the piece at `end`. Always compiled into its caller, so that the
// copy of a constant piece, whose length is known there, is a few moves.
[[gnu::always_inline]] inline void Put(char*& end, std::string_view piece) {
  end = std::copy(piece.begin(), piece.end(), end);
}

// DisarmCallerText of the cell's first `count` characters.
void DisarmFirst(std::string& cell, std::size_t count) {
  for (char& character : std::span(cell.data(), std::min(count, cell.size()))) {
    character = disarmedBytes[static_cast<unsigned char>(character)];
  }
}

}  // namespace

void DisarmCallerText(std::string& cell) { DisarmFirst(cell, cell.size()); }

void ParseLogonLine(std::string_view line, int placeEnd) {
  callerRow.timeText.assign(TakePiece(line, 1, 5));
  std::string_view name = TakePiece(line, 7, FindText(line, "[") - 7);
  int p = FindText(line, "] -");
  std::string_view from = TakePiece(line, p + 4, placeEnd - p - 4);
  if (from.empty() || from == " ") from = "<A Distant Planet>";
  LeftAlignText(callerRow.nameText, name, 29);
  LeftAlignText(callerRow.fromText, from, 24);
  // The blanks that fill a cell out need no disarming.
  DisarmCallerText(callerRow.timeText);
  DisarmFirst(callerRow.nameText, name.size());
  DisarmFirst(callerRow.fromText, from.size());
}

void TakeMinutes(std::string_view line) {
  int logged = FindText(line, "Time Logged:");
  int with = FindText(line, "with");
  RightAlignText(callerRow.minutesText, TakePiece(line, logged + 13, with - logged - 14), 4);
  DisarmCallerText(callerRow.minutesText);
}

void WriteCallerRow() {
  // Made in place: the marks and colours are the constant texts and each
  // cell is cut to its width (time 5, name 29, place 24, speed 6, minutes
  // 4), so a row is at most 202 characters.
  char row[256];
  char* end = row;
  Put(end, columnSeparator); Put(end, timeColor); Put(end, std::string_view(callerRow.timeText).substr(0, 5));
  Put(end, columnSeparator); Put(end, callerRow.nameColor); Put(end, std::string_view(callerRow.nameText).substr(0, 29));
  Put(end, cellEndColor);
  Put(end, columnSeparator); Put(end, callerRow.nameColor); Put(end, std::string_view(callerRow.fromText).substr(0, 24));
  Put(end, cellEndColor);
  Put(end, columnSeparator); Put(end, baudColor); Put(end, std::string_view(callerRow.baudText).substr(0, 6));
  Put(end, columnSeparator); Put(end, minutesColor); Put(end, std::string_view(callerRow.minutesText).substr(0, 4));
  Put(end, columnSeparator); Put(end, callerRow.newUserMark); Put(end, callerRow.carrierMark);
  Put(end, callerRow.sleeperMark); Put(end, callerRow.exceededMark); Put(end, columnSeparator);
  WriteTextLine(workFile, std::string_view(row, static_cast<std::size_t>(end - row)));
  callerRow.sleeperMark = defaultSleeperMark;
  callerRow.exceededMark = defaultExceededMark;
  callerRow.carrierMark = defaultCarrierMark;
  callerRow.newUserMark = defaultNewUserMark;
  callerRow.nameColor = defaultNameColor;
}
