#include "analyser/caller_rows.h"

#include <algorithm>
#include <cstring>

#include "analyser/run_state.h"
#include "platform/text.h"

void LeftAlignText(std::string& cell, std::string_view text, int width) {
  auto room = static_cast<std::size_t>(std::max(width, 0));
  cell.assign(text.substr(0, room));
  cell.append(room - cell.size(), ' ');
}

void RightAlignText(std::string& cell, std::string_view text, int width) {
  auto room = static_cast<std::size_t>(std::max(width, 0));
  cell.assign(room - std::min(room, text.size()), ' ');
  cell.append(text.substr(0, room));
}

void DisarmCallerText(std::string& cell) {
  for (char& character : cell) {
    auto byte = static_cast<unsigned char>(character);
    if (byte == '@') {
      character = '\xE0';
    } else if (byte == '|') {
      character = '\xB3';
    } else if (byte < 32 || byte == 127) {
      character = ' ';
    }
  }
}

void ParseLogonLine(std::string_view line, int placeEnd) {
  callerRow.timeText.assign(TakePiece(line, 1, 5));
  std::string_view name = TakePiece(line, 7, FindText(line, "[") - 7);
  int p = FindText(line, "] -");
  std::string_view from = TakePiece(line, p + 4, placeEnd - p - 4);
  if (from.empty() || from == " ") from = "<A Distant Planet>";
  LeftAlignText(callerRow.nameText, name, 29);
  LeftAlignText(callerRow.fromText, from, 24);
  DisarmCallerText(callerRow.timeText);
  DisarmCallerText(callerRow.nameText);
  DisarmCallerText(callerRow.fromText);
}

void TakeMinutes(std::string_view line) {
  int logged = FindText(line, "Time Logged:");
  int with = FindText(line, "with");
  RightAlignText(callerRow.minutesText, TakePiece(line, logged + 13, with - logged - 14), 4);
  DisarmCallerText(callerRow.minutesText);
}

void WriteCallerRow() {
  // Made in place: the cells have their widths (time at most 5) and the
  // marks and colours are the constant texts, so a row is at most 202
  // characters; the room is checked all the same.
  char row[256];
  char* end = row;
  auto put = [&row, &end](std::string_view piece) {
    std::size_t length = std::min(piece.size(), static_cast<std::size_t>(std::end(row) - end));
    std::memcpy(end, piece.data(), length);
    end += length;
  };
  put(columnSeparator); put(timeColor); put(callerRow.timeText);
  put(columnSeparator); put(callerRow.nameColor); put(callerRow.nameText); put(cellEndColor);
  put(columnSeparator); put(callerRow.nameColor); put(callerRow.fromText); put(cellEndColor);
  put(columnSeparator); put(baudColor); put(callerRow.baudText);
  put(columnSeparator); put(minutesColor); put(callerRow.minutesText);
  put(columnSeparator); put(callerRow.newUserMark); put(callerRow.carrierMark);
  put(callerRow.sleeperMark); put(callerRow.exceededMark); put(columnSeparator);
  WriteTextLine(workFile, std::string_view(row, static_cast<std::size_t>(end - row)));
  callerRow.sleeperMark = defaultSleeperMark;
  callerRow.exceededMark = defaultExceededMark;
  callerRow.carrierMark = defaultCarrierMark;
  callerRow.newUserMark = defaultNewUserMark;
  callerRow.nameColor = defaultNameColor;
}
