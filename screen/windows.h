// Framed windows stacked over each other. Each window saves the cells it
// and its shadow cover, and gives them back when it is closed.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/cells.h"

struct WindowRecord {
  std::int16_t top = 0;
  std::int16_t height = 0;  // in the base window: its bottom row
  std::int16_t left = 0;
  std::int16_t width = 0;   // in the base window: its right column
  std::uint8_t textAttribute = 0;
  std::int16_t savedCursorColumn = 1;  // noted when a window was opened over this one
  std::int16_t savedCursorRow = 1;
  std::unique_ptr<WindowRecord> previous;  // none for the base window
  std::vector<ScreenCell> savedArea;       // rows top..bottom+1, columns left-2..right+2
};

// The 17 frame styles: top-left, top-right, bottom-left, bottom-right,
// vertical, horizontal.
constexpr int borderStyleCount = 17;
extern const std::uint8_t borderTable[borderStyleCount][6];

// Replaces the window stack by the base window, made from the text-output
// driver's present state, and makes it the current window.
void CreateBaseWindow();

// Saves the area, draws frame, interior and shadow (growing the frame from
// the centre when explode is 1) and makes the interior the text window.
void OpenWindow(int top, int left, int height, int width, int textAttribute, int frameAttribute,
                int borderStyle, int shadowAttribute, int shadowType, int explode);

// Gives back the cells under the top window and makes the one below
// current; does nothing when only the base window is left.
void CloseWindow();

// Writes a title on the current window's top (kinds 1-3) or bottom (4-6)
// frame line: from the left, centred, or ending two columns from the right.
void WriteFrameTitle(int kind, int attribute, std::string_view text);
