/*
 * Draws framed text windows with shadows and keeps them as a linked stack, in which each record
 * owns the one below and holds the cells its window covered. OpenWindow saves those cells before
 * it draws, pushes the record and sets the text window; CloseWindow puts them back and pops it, so
 * windows close in the opposite order to opening. ToolkitInit or CreateBaseWindow must run first,
 * because the other calls use the top record without a null test. windowStack and
 * toolkit.currentWindow change together, the second being a plain pointer to what the first owns.
 */
#include "screen/windows.h"

#include <algorithm>

#include "platform/system/system.h"
#include "screen/primitives.h"

// WindowLook::border picks the row, so it must lie in 0 to 16, and FrameSlot picks the column.
const std::uint8_t borderTable[borderStyleCount][6] = {
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20}, {0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4}, {0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xB3, 0xCD}, {0xD6, 0xB7, 0xD3, 0xBD, 0xBA, 0xC4}, {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0}, {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1}, {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},
    {0xC2, 0xC2, 0xC0, 0xD9, 0xB3, 0xC4}, {0xCB, 0xCB, 0xC8, 0xBC, 0xBA, 0xCD}, {0xD1, 0xD1, 0xD4, 0xBE, 0xB3, 0xCD},
    {0xD2, 0xD2, 0xD3, 0xBD, 0xBA, 0xC4}, {0xC3, 0xB4, 0xC0, 0xD9, 0xB3, 0xC4}, {0xCC, 0xB9, 0xC8, 0xBC, 0xBA, 0xCD},
    {0xC6, 0xB5, 0xD4, 0xBE, 0xB3, 0xCD}, {0xC7, 0xB6, 0xD3, 0xBD, 0xBA, 0xC4},
};

namespace {

// The stack's top record owns the records below it.
std::unique_ptr<WindowRecord> windowStack;

// OpenWindow and CloseWindow count this width on both sides as plain numbers (left - 2, width +
// 4), so a change here must reach them too.
constexpr int shadowWidth = 2;

enum FrameSlot { topLeft, topRight, bottomLeft, bottomRight, vertical, horizontal };

// Rows top..bottom and columns left..right of a box being drawn.
struct Box {
  int top, left, bottom, right;
};

struct BoxLook {
  const std::uint8_t* frame;  // six characters of the border table
  int textAttribute;
  int frameAttribute;
};

// The runs between the corners are two cells shorter than the sides: columns 5 to 14 are 10 wide
// and get a run of 8 from column 6.
void DrawFrame(const Box& box, const BoxLook& look) {
  int width = box.right - box.left + 1;
  int height = box.bottom - box.top + 1;
  FillBlock(box.top, box.left, 1, 1, look.frame[topLeft], look.frameAttribute);
  FillBlock(box.top, box.right, 1, 1, look.frame[topRight], look.frameAttribute);
  FillBlock(box.bottom, box.left, 1, 1, look.frame[bottomLeft], look.frameAttribute);
  FillBlock(box.bottom, box.right, 1, 1, look.frame[bottomRight], look.frameAttribute);
  FillBlock(box.top, box.left + 1, 1, width - 2, look.frame[horizontal], look.frameAttribute);
  FillBlock(box.bottom, box.left + 1, 1, width - 2, look.frame[horizontal], look.frameAttribute);
  FillBlock(box.top + 1, box.left, height - 2, 1, look.frame[vertical], look.frameAttribute);
  FillBlock(box.top + 1, box.right, height - 2, 1, look.frame[vertical], look.frameAttribute);
  FillBlock(box.top + 1, box.left + 1, height - 2, width - 2, ' ', look.textAttribute);
}

// Grows the frame from a 3 x 3 box around the centre to the window's size.
void ExplodeBox(const Box& window, const BoxLook& look) {
  // An even size rounds towards the right and the bottom: columns 1 to 10 give 10 - 9 / 2 = 6, so
  // the first box spans 5 to 7.
  int centreColumn = window.right - (window.right - window.left) / 2;
  int centreRow = window.bottom - (window.bottom - window.top) / 2;
  Box box{centreRow - 1, centreColumn - 1, centreRow + 1, centreColumn + 1};
  while (box.top > window.top || box.left > window.left || box.bottom < window.bottom || box.right < window.right) {
    Pause(toolkit.explodeDelay / 100);
    // Rows grow by one and columns by three on each side; the clamps hold a side that has arrived
    // while the others catch up, so the loop ends exactly on the window.
    box = {std::max(box.top - 1, window.top), std::max(box.left - 3, window.left),
           std::min(box.bottom + 1, window.bottom), std::min(box.right + 3, window.right)};
    // Each larger box blanks its interior, which wipes out the smaller frame drawn before it.
    DrawFrame(box, look);
  }
}

// The window's rectangle moved one row down and two columns sideways, less
// the window itself: a side strip and a bottom strip.
void DrawShadow(const Box& box, int shadowAttribute, int shadowType) {
  static const std::uint8_t shadeCharacters[] = {0xDB, 0xB0, 0xB1, 0xB2};
  // Even types fall to the right and odd ones to the left. For columns 10 to 20 a right shadow has
  // its side strip at 21 to 22 and its bottom strip at 12 to 22; a left one has 8 to 9 and 8 to
  // 18.
  bool rightSide = shadowType % 2 == 0;
  int sideColumn = rightSide ? box.right + 1 : box.left - shadowWidth;
  int bottomColumn = rightSide ? box.left + shadowWidth : box.left - shadowWidth;
  int height = box.bottom - box.top + 1;
  int width = box.right - box.left + 1;
  if (shadowType <= 2) {
    PaintBlock(box.top + 1, sideColumn, height, shadowWidth, shadowAttribute);
    PaintBlock(box.bottom + 1, bottomColumn, 1, width, shadowAttribute);
    return;
  }
  // Types 3 to 10 share the four characters in pairs, one for each side: type 6 gives (6 - 3) / 2
  // = 1, the second character.
  std::uint8_t shade = shadeCharacters[(shadowType - 3) / 2];
  FillBlock(box.top + 1, sideColumn, height, shadowWidth, shade, shadowAttribute);
  FillBlock(box.bottom + 1, bottomColumn, 1, width, shade, shadowAttribute);
}

void DrawWindowBox(const Box& box, const BoxLook& look, int shadowAttribute, int shadowType, bool explode) {
  if (explode) ExplodeBox(box, look);
  // Needed even after the growth, since a 3 x 3 window already equals the starting box and
  // ExplodeBox then draws nothing.
  DrawFrame(box, look);
  // The upper bound also keeps the shade index within its four entries.
  if (shadowType >= 1 && shadowType <= 10) DrawShadow(box, shadowAttribute, shadowType);
}

}  // namespace

void CreateBaseWindow() {
  TextWindow area = CurrentTextWindow();
  windowStack = std::make_unique<WindowRecord>();
  WindowRecord& base = *windowStack;
  base.top = static_cast<std::int16_t>(area.top);
  base.left = static_cast<std::int16_t>(area.left);
  // For the base record alone, height and width hold the last row and the last column, not sizes;
  // CloseWindow relies on this.
  base.height = static_cast<std::int16_t>(area.bottom);
  base.width = static_cast<std::int16_t>(area.right);
  base.textAttribute = CurrentTextAttribute();
  base.savedCursorColumn = static_cast<std::int16_t>(CursorColumn());
  base.savedCursorRow = static_cast<std::int16_t>(CursorRow());
  toolkit.currentWindow = windowStack.get();
}

void OpenWindow(WindowPlace place, const WindowLook& look) {
  toolkit.currentWindow->savedCursorColumn = static_cast<std::int16_t>(CursorColumn());
  toolkit.currentWindow->savedCursorRow = static_cast<std::int16_t>(CursorRow());
  auto window = std::make_unique<WindowRecord>();
  window->top = static_cast<std::int16_t>(place.top);
  window->height = static_cast<std::int16_t>(place.height);
  window->left = static_cast<std::int16_t>(place.left);
  window->width = static_cast<std::int16_t>(place.width);
  window->textAttribute = static_cast<std::uint8_t>(look.text);
  // Two columns on either side and one row below make room for a shadow on either side: 5 rows by
  // 20 columns save 6 * 24 = 144 cells.
  window->savedArea.resize(static_cast<std::size_t>((place.width + 4) * (place.height + 1)));
  SaveBlock(place.top, place.left - 2, place.height + 1, place.width + 4, window->savedArea.data());
  // The old stack must move into the new record first; overwriting windowStack before that would
  // destroy the records below.
  window->previous = std::move(windowStack);
  windowStack = std::move(window);
  toolkit.currentWindow = windowStack.get();

  Box box{place.top, place.left, place.top + place.height - 1, place.left + place.width - 1};
  BoxLook boxLook{borderTable[look.border], look.text & 0xFF, look.frame & 0xFF};
  DrawWindowBox(box, boxLook, look.shadow & 0xFF, look.shadowType, look.explode);
  if (look.border == 0) {
    SetTextWindow(box.left, box.top, box.right, box.bottom);
  } else {
    SetTextWindow(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
  }
  SetTextAttribute(static_cast<std::uint8_t>(look.text));
  ClearTextWindow();
}

void CloseWindow() {
  WindowRecord& closing = *windowStack;
  // The base window has no previous record and stays, so windowStack is not emptied here.
  if (!closing.previous) return;
  RestoreBlock(closing.top, closing.left - 2, closing.height + 1, closing.width + 4, closing.savedArea.data());
  // This destroys the closing record, so its cells must be restored before and `closing` must not
  // be used after.
  windowStack = std::move(closing.previous);
  WindowRecord& below = *windowStack;
  toolkit.currentWindow = &below;
  if (!below.previous) {
    SetTextWindow(below.left, below.top, below.width, below.height);
  } else {
    SetTextWindow(below.left, below.top, below.left + below.width - 1, below.top + below.height - 1);
  }
  SetTextAttribute(below.textAttribute);
  MoveCursor(below.savedCursorColumn, below.savedCursorRow);
}

void WriteFrameTitle(int kind, int attribute, std::string_view text) {
  const WindowRecord& window = *toolkit.currentWindow;
  int row = kind <= 3 ? window.top : window.top + window.height - 1;
  int length = static_cast<int>(text.size());
  switch (kind) {
    case 1:
    case 4:
      WriteAt(row, window.left + 2, text, attribute);
      break;
    case 2:
    case 5:
      WriteCentred(row, window.left, window.left + window.width, text, attribute);
      break;
    case 3:
    case 6:
      // With left 10, width 20 and a text of 5, the title starts at column 23 and ends at 27, two
      // short of the edge at 29.
      WriteAt(row, window.left + window.width - length - 2, text, attribute);
      break;
    default:
      break;
  }
}

void ToolkitInit() {
  CreateBaseWindow();
  // ExplodeBox divides this by 100, so each growth step calls Pause(5).
  toolkit.explodeDelay = 500;
  toolkit.mousePresent = static_cast<std::uint8_t>(DetectMouse() & 0xFF);
  toolkit.mouseColumnThreshold = 8;
  toolkit.mouseClickPause = 300;
  toolkit.upperCaseInput = false;
}
