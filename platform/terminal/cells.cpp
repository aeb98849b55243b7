#include "platform/terminal/cells.h"

#include <algorithm>
#include <iterator>

unsigned screenChangesNoted = 0;

namespace {

ScreenCell screenCells[screenCellCount];

struct TextDriver {
  TextWindow window{1, 1, screenColumns, screenRows};
  // The window's size, kept with it: every echoed line asks for both.
  int width = screenColumns;
  int height = screenRows;
  int column = 1;  // within the window, from 1
  int row = 1;
  std::uint8_t attribute = 0x07;
  // How far the window's rows are turned: its row 1 is kept in screen row
  // top + ringTurn, the rows below it follow round the window. 0 when the
  // rows stand in order.
  int ringTurn = 0;
};

TextDriver driver;

// Lines written by WriteLine and not yet put into the cells: the last
// window-height of them, in a ring, in the driver's attribute. Each is seen
// in its slot's text, or, from WriteLineInPlace until KeepHeldLines, where
// its writer keeps it.
struct HeldLines {
  std::string_view line[screenRows];
  char text[screenRows][screenColumns];
  int next = 0;     // the slot of the next line
  int written = 0;  // since the cells last got them, counted up to three window-heights
};

HeldLines held;

int WindowWidth() { return driver.width; }
int WindowHeight() { return driver.height; }

ScreenCell* CellAt(int screenRow, int screenColumn) {
  return &screenCells[(screenRow - 1) * screenColumns + (screenColumn - 1)];
}

// The screen row that holds row `row` of the window (counted from 1).
int ScreenRowOf(int row) {
  int turned = row - 1 + driver.ringTurn;
  return driver.window.top + (turned < WindowHeight() ? turned : turned - WindowHeight());
}

// Blanks the window's part of the row in the current attribute. The blanks
// are copied from a row made once per attribute: filling the cells one by
// one is several times slower, and the scan blanks a row for every line.
void BlankRow(int screenRow) {
  static ScreenCell blanks[screenColumns];
  if (blanks[0].character != ' ' || blanks[0].attribute != driver.attribute) {
    std::fill(std::begin(blanks), std::end(blanks), ScreenCell{' ', driver.attribute});
  }
  std::copy_n(blanks, WindowWidth(), CellAt(screenRow, driver.window.left));
}

// Puts the window's rows back in order.
void SettleRing() {
  if (driver.ringTurn == 0) return;
  ScreenCell ordered[screenRows][screenColumns];
  auto width = static_cast<std::size_t>(WindowWidth());
  for (int row = 1; row <= WindowHeight(); ++row) {
    std::copy_n(CellAt(ScreenRowOf(row), driver.window.left), width, ordered[row - 1]);
  }
  driver.ringTurn = 0;
  for (int row = 1; row <= WindowHeight(); ++row) {
    std::copy_n(ordered[row - 1], width, CellAt(ScreenRowOf(row), driver.window.left));
  }
}

// The top row leaves the window and the others move up one: the ring turns
// on by one row, and the row that was on top comes back blank at the bottom.
void ScrollWindowUp() {
  driver.ringTurn = driver.ringTurn + 1 < WindowHeight() ? driver.ringTurn + 1 : 0;
  BlankRow(ScreenRowOf(WindowHeight()));
}

void NextRow() {
  driver.column = 1;
  if (driver.row < WindowHeight()) {
    ++driver.row;
  } else {
    ScrollWindowUp();
  }
}

// WriteText without the note of the change.
void PutText(std::string_view text) {
  while (!text.empty()) {
    auto room = static_cast<std::size_t>(WindowWidth() - driver.column + 1);
    std::size_t count = std::min(room, text.size());
    ScreenCell* cell = CellAt(ScreenRowOf(driver.row), driver.window.left + driver.column - 1);
    std::uint8_t attribute = driver.attribute;  // a local, so that the loop is not held back by aliasing
    for (std::size_t i = 0; i < count; ++i) cell[i] = {static_cast<std::uint8_t>(text[i]), attribute};
    text.remove_prefix(count);
    if (count < room) {
      driver.column += static_cast<int>(count);
    } else {
      NextRow();
    }
  }
}

// Puts the held lines into the cells, as WriteText and NextRow would have
// when WriteLine was called. Each held line fills one row from column 1,
// and a line followed by window-height more has scrolled out of the window
// with its row: of those only the row ends count. Two window-heights of row
// ends from anywhere leave the window blank and the cursor on its bottom
// row, as any more would, so the count of lines stops there.
void PutHeldLines() {
  if (held.written == 0) return;
  int height = WindowHeight();
  int kept = std::min(held.written, height);
  for (int k = held.written - kept; k > 0; --k) NextRow();
  for (int k = kept; k > 0; --k) {
    int slot = (held.next - k + height) % height;
    PutText(held.line[slot]);
    NextRow();
  }
  held.written = 0;
  held.next = 0;
}

}  // namespace

ScreenCell* CellsOfRows(int top, int bottom) {
  if (top <= driver.window.bottom && bottom >= driver.window.top) {
    PutHeldLines();
    SettleRing();
  }
  return screenCells;
}

void SetTextWindow(int left, int top, int right, int bottom) {
  PutHeldLines();
  SettleRing();
  driver.window = {std::clamp(left, 1, screenColumns), std::clamp(top, 1, screenRows),
                   std::clamp(right, 1, screenColumns), std::clamp(bottom, 1, screenRows)};
  driver.width = driver.window.right - driver.window.left + 1;
  driver.height = driver.window.bottom - driver.window.top + 1;
  driver.column = 1;
  driver.row = 1;
  NoteScreenChanged();
}

TextWindow CurrentTextWindow() { return driver.window; }

void ClearTextWindow() {
  PutHeldLines();
  for (int row = driver.window.top; row <= driver.window.bottom; ++row) BlankRow(row);
  driver.ringTurn = 0;  // blank rows stand in any order
  driver.column = 1;
  driver.row = 1;
  NoteScreenChanged();
}

void ClearScreen() {
  SetTextWindow(1, 1, screenColumns, screenRows);
  ClearTextWindow();
}

void MoveCursor(int column, int row) {
  PutHeldLines();
  if (column < 1 || row < 1 || column > WindowWidth() || row > WindowHeight()) return;
  driver.column = column;
  driver.row = row;
  NoteScreenChanged();
}

int CursorColumn() {
  PutHeldLines();
  return driver.column;
}

int CursorRow() {
  PutHeldLines();
  return driver.row;
}

int CursorCellIndex() {
  PutHeldLines();
  return (driver.window.top + driver.row - 2) * screenColumns + driver.window.left + driver.column - 2;
}

void SetTextAttribute(std::uint8_t attribute) {
  PutHeldLines();
  driver.attribute = attribute;
}
std::uint8_t CurrentTextAttribute() { return driver.attribute; }

void WriteText(std::string_view text) {
  PutHeldLines();
  PutText(text);
  NoteScreenChanged();
}

void WriteLineEnd() {
  PutHeldLines();
  NextRow();
  NoteScreenChanged();
}

void WriteConsoleLine(std::string_view text) {
  WriteText(text);
  WriteLineEnd();
  WriteAfterScreen(text, ConsoleStream::output);
}

namespace {

// Whether WriteLine may hold the line rather than write it at once.
bool Holdable(std::string_view text) {
  return driver.column == 1 && text.size() < static_cast<std::size_t>(WindowWidth());
}

// Holds the line, seen where `text` stands, as the newest of the ring.
void HoldLine(std::string_view text) {
  held.line[held.next] = text;
  held.next = held.next + 1 < WindowHeight() ? held.next + 1 : 0;
  if (held.written < 3 * WindowHeight()) ++held.written;
  NoteScreenChanged();
}

}  // namespace

void WriteLine(std::string_view text) {
  if (!Holdable(text)) {
    WriteText(text);
    WriteLineEnd();
    return;
  }
  char* copy = held.text[held.next];
  std::copy(text.begin(), text.end(), copy);
  HoldLine(std::string_view(copy, text.size()));
}

void WriteLineInPlace(std::string_view text) {
  if (!Holdable(text)) return WriteLine(text);
  HoldLine(text);
}

void KeepHeldLines() {
  int height = WindowHeight();
  for (int k = std::min(held.written, height); k > 0; --k) {
    int slot = (held.next - k + height) % height;
    std::string_view line = held.line[slot];
    if (line.data() == held.text[slot]) continue;
    std::copy(line.begin(), line.end(), held.text[slot]);
    held.line[slot] = std::string_view(held.text[slot], line.size());
  }
}
