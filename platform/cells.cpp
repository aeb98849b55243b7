/*
 * Keeps a text screen in memory as an array of cells and writes characters into a window of it, at
 * a cursor and in a current attribute. The cursor counts from 1 within the window, while CellAt
 * takes screen positions, also from 1. Changes to the window, cells or cursor are reported through
 * NoteScreenChanged.
 */
#include "platform/cells.h"

#include <algorithm>
#include <cstring>

ScreenCell screenCells[screenCellCount];

namespace {

struct TextDriver {
  TextWindow window{1, 1, screenColumns, screenRows};
  int column = 1;  // within the window, from 1
  int row = 1;
  std::uint8_t attribute = 0x07;
};

TextDriver driver;

int WindowWidth() { return driver.window.right - driver.window.left + 1; }
int WindowHeight() { return driver.window.bottom - driver.window.top + 1; }

ScreenCell* CellAt(int screenRow, int screenColumn) {
  return &screenCells[(screenRow - 1) * screenColumns + (screenColumn - 1)];
}

void BlankRow(int screenRow) {
  ScreenCell* cell = CellAt(screenRow, driver.window.left);
  std::fill(cell, cell + WindowWidth(), ScreenCell{' ', driver.attribute});
}

// Copies from the top down, so each row is read before it is overwritten. Cells beside the window
// stay as they are, and the freed bottom row takes the current attribute.
void ScrollWindowUp() {
  for (int row = driver.window.top; row < driver.window.bottom; ++row) {
    std::memmove(CellAt(row, driver.window.left), CellAt(row + 1, driver.window.left),
                 sizeof(ScreenCell) * static_cast<std::size_t>(WindowWidth()));
  }
  BlankRow(driver.window.bottom);
}

void NextRow() {
  driver.column = 1;
  if (driver.row < WindowHeight()) {
    ++driver.row;
  } else {
    ScrollWindowUp();
  }
}

}  // namespace

void SetTextWindow(int left, int top, int right, int bottom) {
  driver.window = {std::clamp(left, 1, screenColumns), std::clamp(top, 1, screenRows),
                   std::clamp(right, 1, screenColumns), std::clamp(bottom, 1, screenRows)};
  // The old position could lie outside the new window, so the cursor goes to its top left.
  driver.column = 1;
  driver.row = 1;
  NoteScreenChanged();
}

TextWindow CurrentTextWindow() { return driver.window; }

void ClearTextWindow() {
  for (int row = driver.window.top; row <= driver.window.bottom; ++row) BlankRow(row);
  driver.column = 1;
  driver.row = 1;
  NoteScreenChanged();
}

void ClearScreen() {
  // Clearing blanks just the current window, so the window must first cover the whole screen.
  SetTextWindow(1, 1, screenColumns, screenRows);
  ClearTextWindow();
}

void MoveCursor(int column, int row) {
  // A position outside the window is ignored and the cursor stays where it was.
  if (column < 1 || row < 1 || column > WindowWidth() || row > WindowHeight()) return;
  driver.column = column;
  driver.row = row;
  NoteScreenChanged();
}

int CursorColumn() { return driver.column; }
int CursorRow() { return driver.row; }

// Index into screenCells, from 0. With the window's top at 5 and left at 10, cursor row 2 and
// column 3 give 5 * screenColumns + 11.
int CursorCellIndex() {
  return (driver.window.top + driver.row - 2) * screenColumns + driver.window.left + driver.column - 2;
}

void SetTextAttribute(std::uint8_t attribute) { driver.attribute = attribute; }
std::uint8_t CurrentTextAttribute() { return driver.attribute; }

void WriteText(std::string_view text) {
  for (char character : text) {
    *CellAt(driver.window.top + driver.row - 1, driver.window.left + driver.column - 1) =
        ScreenCell{static_cast<std::uint8_t>(character), driver.attribute};
    // The cursor wraps as soon as the last column is filled, so a character in the window's bottom
    // right cell scrolls it at once.
    if (driver.column < WindowWidth()) {
      ++driver.column;
    } else {
      NextRow();
    }
  }
  NoteScreenChanged();
}

void WriteLineEnd() {
  NextRow();
  NoteScreenChanged();
}
