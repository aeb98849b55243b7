// Framed windows stacked over each other. Each window saves the cells it
// and its shadow cover, and gives them back when it is closed.
#pragma once
#include <cstdint>
#include <string_view>

#include "screen/primitives.h"

// The 17 frame styles: top-left, top-right, bottom-left, bottom-right,
// vertical, horizontal.
constexpr int borderStyleCount = 17;
extern const std::uint8_t borderTable[borderStyleCount][6];

// Prepares the toolkit's state (the window stack with its base window, the
// mouse test, the field editor's settings); runs once at program start.
void ToolkitInit();

// Replaces the window stack by the base window, made from the text-output
// driver's present state, and makes it the current window.
void CreateBaseWindow();

// Where a window's frame stands: its top-left corner and its size.
struct WindowPlace {
  int top;
  int left;
  int height;
  int width;
};

// How a window looks: the attributes of its interior and of its frame, the
// frame's style (an index into borderTable; style 0 is a blank frame that
// the text window takes in too), the shadow's attribute and type (1 to 10,
// any other none), and whether the frame grows from the centre.
struct WindowLook {
  int text = 0;
  int frame = 0;
  int border = 0;
  int shadow = 0;
  int shadowType = 0;
  bool explode = false;
};

// Saves the area, draws frame, interior and shadow and makes the interior
// the text window.
void OpenWindow(WindowPlace place, const WindowLook& look);

// Gives back the cells under the top window and makes the one below
// current; does nothing when only the base window is left.
void CloseWindow();

// Writes a title on the current window's top (kinds 1-3) or bottom (4-6)
// frame line: from the left, centred, or ending two columns from the right.
void WriteFrameTitle(int kind, int attribute, std::string_view text);
