/*
 * Draws text and rectangles by changing screen cells directly, then notes the change so that it
 * can be shown. Positions become cell indexes, and each index is tested against the screen before
 * its cell is touched. The window-relative writes add the position of the window in the shared
 * toolkit state and use its attribute, so a current window must be set before they are called.
 */
#include "screen/primitives.h"

#include "platform/terminal/console.h"

ToolkitState toolkit;

std::uint8_t MakeAttribute(int foreground, int background) {
  // Foreground 7 on background 1 gives 16 + 7 = 23.
  return static_cast<std::uint8_t>(((background & 0xFF) << 4) + (foreground & 0xFF));
}

void WriteCentred(int row, int leftColumn, int rightColumn, std::string_view text, int attribute) {
  auto halfSpan = static_cast<std::uint16_t>(rightColumn - leftColumn) / 2;
  // Both halves round down: 10 characters between columns 1 and 80 start at 1 + 39 - 5 = 35.
  int start = leftColumn + halfSpan - static_cast<int>(text.size()) / 2;
  WriteAt(row, start, text, attribute);
}

void WriteInWindow(int row, int column, std::string_view text) {
  const WindowRecord& window = *toolkit.currentWindow;
  WriteAt(window.top + row, window.left + column, text, window.textAttribute);
}

void WriteCentredInWindow(int row, std::string_view text) {
  const WindowRecord& window = *toolkit.currentWindow;
  WriteCentred(window.top + row, window.left, window.left + window.width, text, window.textAttribute);
}

void FillBlock(int row, int column, int height, int width, std::uint8_t character, int attribute) {
  ScreenCell* cells = BlockCells(row, column, height, width);
  for (int line = 0; line < height; ++line) {
    int index = CellIndex(row + line, column);
    for (int i = index; i < index + width; ++i) {
      if (OnScreen(i)) cells[i] = {character, static_cast<std::uint8_t>(attribute)};
    }
  }
  NoteScreenChanged();
}

// Changes colours only; the characters in the cells stay.
void PaintBlock(int row, int column, int height, int width, int attribute) {
  ScreenCell* cells = BlockCells(row, column, height, width);
  for (int line = 0; line < height; ++line) {
    int index = CellIndex(row + line, column);
    for (int i = index; i < index + width; ++i) {
      if (OnScreen(i)) cells[i].attribute = static_cast<std::uint8_t>(attribute);
    }
  }
  NoteScreenChanged();
}

void SaveBlock(int row, int column, int height, int width, ScreenCell* buffer) {
  ScreenCell* cells = BlockCells(row, column, height, width);
  for (int line = 0; line < height; ++line) {
    int index = CellIndex(row + line, column);
    // The buffer advances for cells off the screen too, leaving their slots untouched, so that
    // RestoreBlock with the same position and size finds each cell in its place. The buffer must
    // hold height * width cells.
    for (int i = index; i < index + width; ++i, ++buffer) {
      if (OnScreen(i)) *buffer = cells[i];
    }
  }
}

void RestoreBlock(int row, int column, int height, int width, const ScreenCell* buffer) {
  ScreenCell* cells = BlockCells(row, column, height, width);
  for (int line = 0; line < height; ++line) {
    int index = CellIndex(row + line, column);
    for (int i = index; i < index + width; ++i, ++buffer) {
      if (OnScreen(i)) cells[i] = *buffer;
    }
  }
  NoteScreenChanged();
}

void CursorOn() { SetCursorShape(0x0607); }
void CursorOff() { SetCursorShape(0x2000); }
void CursorInsert() { SetCursorShape(0x0407); }

std::int16_t DetectMouse() {
  if (!MouseDriverInstalled()) return 0;
  int buttons = ResetMouseDriver();
  // A driver that reports no buttons counts as no mouse, and the pointer is then not moved.
  if (buttons == 0) return 0;
  SetMousePixelPosition(0, 0);
  return static_cast<std::int16_t>(buttons);
}
