// Screen primitives: attributes, writes at absolute and window-relative
// positions, rectangles of cells, cursor shapes and the mouse test. Every
// write goes straight into the cells: the cursor, the current text
// attribute and the text window are left alone, and cells outside the
// screen are skipped.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/terminal/cells.h"

// A window on the stack; the stack itself belongs to the windows.
struct WindowRecord {
  std::int16_t top = 0;
  std::int16_t height = 0;  // in the base window: its bottom row
  std::int16_t left = 0;
  std::int16_t width = 0;  // in the base window: its right column
  std::uint8_t textAttribute = 0;
  std::int16_t savedCursorColumn = 1;  // noted when a window was opened over this one
  std::int16_t savedCursorRow = 1;
  std::unique_ptr<WindowRecord> previous;  // none for the base window
  std::vector<ScreenCell> savedArea;       // rows top..bottom+1, columns left-2..right+2
};

// The toolkit's process-wide state, set by ToolkitInit.
struct ToolkitState {
  WindowRecord* currentWindow = nullptr;  // top of the window stack
  int explodeDelay = 0;                   // pause between explode steps
  std::uint8_t mousePresent = 0;          // non-zero: a mouse can be used
  int mouseColumnThreshold = 0;           // columns from the centre that count as a move
  int mouseClickPause = 0;                // milliseconds after a click
  bool upperCaseInput = false;            // the field being edited turns typed letters into capitals
  bool insertMode = false;                // typing inserts instead of overwriting
};

extern ToolkitState toolkit;

// background * 16 + foreground, in 8 bits (a foreground above 15 carries).
std::uint8_t MakeAttribute(int foreground, int background);

// The index of a screen position in the cells; a position off the screen
// gives an index outside 0 to screenCellCount - 1.
inline int CellIndex(int row, int column) { return (row - 1) * screenColumns + (column - 1); }
inline bool OnScreen(int index) { return index >= 0 && index < screenCellCount; }

// The cells of a block, its rows in their true order. A block runs on by
// cell index: a start left of column 1 reaches into the rows above its
// first, an end past column 80 into the rows below its last.
inline ScreenCell* BlockCells(int row, int column, int height, int width) {
  int rowsAbove = column < 1 ? (screenColumns - column) / screenColumns : 0;
  return CellsOfRows(row - rowsAbove, row + height + std::max(column + width, 0) / screenColumns);
}

// Writes the text from (row, column) on, cell index after cell index.
// Defined here and always compiled into its callers: the scan's spinner
// calls it twice for every line of the log.
[[gnu::always_inline]] inline void WriteAt(int row, int column, std::string_view text, int attribute) {
  int index = CellIndex(row, column);
  ScreenCell* cells = BlockCells(row, column, 1, static_cast<int>(text.size()));
  for (char character : text) {
    if (OnScreen(index)) cells[index] = {static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(attribute)};
    ++index;
  }
  NoteScreenChanged();
}

// Writes the text centred between the two columns.
void WriteCentred(int row, int leftColumn, int rightColumn, std::string_view text, int attribute);

// WriteAt and WriteCentred relative to the current window, in its attribute.
void WriteInWindow(int row, int column, std::string_view text);
void WriteCentredInWindow(int row, std::string_view text);

void FillBlock(int row, int column, int height, int width, std::uint8_t character, int attribute);
void PaintBlock(int row, int column, int height, int width, int attribute);

// Copies height * width cells, row after row, to and from the buffer.
void SaveBlock(int row, int column, int height, int width, ScreenCell* buffer);
void RestoreBlock(int row, int column, int height, int width, const ScreenCell* buffer);

void CursorOn();
void CursorOff();
void CursorInsert();

// The mouse's button count, 0 when there is no mouse.
std::int16_t DetectMouse();
