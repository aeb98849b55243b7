/*
 * Turns the lines of a display file into attributed cells and cuts them into screen rows. OpenPage
 * resets the colour and the start flag, then ReadPageLine reads one line at a time and hands it to
 * TakeLineApart, which carries the colour in force from line to line through the reader. RowCount
 * and RowCells then view the finished line as rows.
 */
#include "viewer/page.h"

#include <algorithm>

#include "platform/text/text.h"

namespace {

// The attribute of the colour code at the start of `text`, or -1 when none
// stands there. Background 8-F is background 0-7 blinking, the PC's bit 7.
int ColourCodeAt(std::string_view text) {
  if (text.size() < 4 || text[0] != '@' || text[3] != '@') return -1;
  int background = HexDigitValue(text[1]);
  int foreground = HexDigitValue(text[2]);
  if (background < 0 || foreground < 0) return -1;
  // "@1F@" gives 1 * 16 + 15 = 31, which is 0x1F: white on blue.
  return background * 16 + foreground;
}

// The form-feed line and the RIPscrip lines that open a RIP page.
bool RipHeaderLine(std::string_view text) { return text == "\x0C" || text.starts_with("!|"); }

}  // namespace

void OpenPage(PageReader& reader, std::string_view dosPath) {
  OpenTextReader(reader.text, dosPath, InputKind::namedByUser);  // `TVNVIEW <(...)` too
  reader.attribute = pageStartAttribute;
  reader.atStart = true;
}

bool ReadPageLine(PageReader& reader, PageLine& line) {
  do {
    // Tested before each read, so a file of nothing but header lines ends here without yielding a
    // line.
    if (TextAtEnd(reader.text)) return false;
    ReadTextLine(reader.text, reader.line, pageLineCapacity);
  } while (reader.atStart && RipHeaderLine(reader.line));
  reader.atStart = false;
  TakeLineApart(reader.line, reader.attribute, line);
  return true;
}

void ClosePage(PageReader& reader) { CloseTextReader(reader.text); }

void TakeLineApart(std::string_view text, std::uint8_t& attribute, PageLine& line) {
  constexpr std::string_view pauseCode = "@PAUSE@";
  line.cells.clear();
  line.pauses.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    std::string_view rest = text.substr(at);
    int code = ColourCodeAt(rest);
    if (code >= 0) {
      attribute = static_cast<std::uint8_t>(code);
      at += 4;
    } else if (rest.starts_with(pauseCode)) {
      // "AB@PAUSE@C" notes 2, the pause falling between B and C.
      line.pauses.push_back(line.cells.size());
      at += pauseCode.size();
    } else {
      line.cells.push_back(ScreenCell{static_cast<std::uint8_t>(text[at]), attribute});
      ++at;
    }
  }
}

std::size_t RowCount(const PageLine& line) {
  // Rounds up: 81 cells give (81 + 79) / 80 = 2 rows.
  return line.cells.empty() ? 1 : (line.cells.size() + pageColumns - 1) / pageColumns;
}

std::span<const ScreenCell> RowCells(const PageLine& line, std::size_t row) {
  std::span<const ScreenCell> cells(line.cells);
  std::size_t first = row * pageColumns;
  // Also the way out for row 0 of an empty line, which RowCount still counts.
  if (first >= cells.size()) return {};
  return cells.subspan(first, std::min(pageColumns, cells.size() - first));
}
