// The 80 x 25 screen of cells and the text-output driver that writes into
// it sequentially. Pure memory: shared by the programs and the tests; only
// presenting the cells on a terminal is terminal code (console.h).
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/terminal/console.h"

constexpr int screenRows = 25;
constexpr int screenColumns = 80;
constexpr int screenCellCount = screenRows * screenColumns;

struct ScreenCell {
  std::uint8_t character;  // code page 437
  std::uint8_t attribute;  // background * 16 + foreground
};

// The screen in reading order, index (row - 1) * 80 + (column - 1), with
// rows top to bottom (counted from 1, out-of-range rows allowed) in their
// true order. Scrolling the text window moves no cells: its rows are used
// as a ring, and this puts them back in order first when the rows asked
// for overlap the window, after putting in the lines WriteLine holds.
// Everything outside the driver reaches the cells only through this, for
// reading and for writing, so whoever looks at the cells (the presenter, a
// pause, a window saving what it covers, a test) sees every line written.
ScreenCell* CellsOfRows(int top, int bottom);

// Changes noted since the program started, counted in line by
// NoteScreenChanged.
extern unsigned screenChangesNoted;

// Tells the presenter that cells or the cursor changed. Counted here: on
// every 256th change the presenter looks at the clock, which is far dearer
// than the count.
inline void NoteScreenChanged() {
  if ((++screenChangesNoted & 255) == 0) PresentScreenWhenDue();
}

// The text window of the driver, as screen corners counted from 1.
struct TextWindow {
  int left, top, right, bottom;
};

// Makes the rectangle the text window (corners counted from 1) and puts
// the cursor at its top-left.
void SetTextWindow(int left, int top, int right, int bottom);
TextWindow CurrentTextWindow();

// Fills the text window with blanks in the current attribute; cursor to 1,1.
void ClearTextWindow();

// Text window back to the whole screen, then ClearTextWindow.
void ClearScreen();

// Cursor within the text window, counted from 1.
void MoveCursor(int column, int row);
int CursorColumn();
int CursorRow();

// Cursor as a screen cell index (for the presenter).
int CursorCellIndex();

void SetTextAttribute(std::uint8_t attribute);
std::uint8_t CurrentTextAttribute();

// Writes the characters at the cursor in the current attribute, every byte
// as its glyph; past the window's right edge the cursor goes on at the
// start of the next row, past its bottom the window scrolls up one row.
void WriteText(std::string_view text);

// Ends the line: cursor to column 1 of the next row, scrolling at the bottom.
void WriteLineEnd();

// A plain line of console output, written at the cursor. It stays readable
// after the program has ended: it goes after the screen to standard output
// too (WriteAfterScreen), so that on a terminal it is printed again once the
// terminal is given back.
void WriteConsoleLine(std::string_view text);

// WriteText and WriteLineEnd. A text narrower than the window, written at
// the start of a row, is only held (the last window-height of them): it
// goes into the cells when anything reaches them or the driver's state,
// at most 25 times a second when only the presenter looks.
void WriteLine(std::string_view text);

// WriteLine of a text that stays where it is, unchanged, until
// KeepHeldLines or until anything reaches the cells: only its place is held,
// and it is copied only if it is still in view when its place ends. The
// scan echoes every line of a log this way, from the reader's buffer.
void WriteLineInPlace(std::string_view text);

// Copies the lines that WriteLineInPlace holds and that the window still
// shows: done before the places they stand in are used again.
void KeepHeldLines();
