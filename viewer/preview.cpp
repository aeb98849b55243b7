#include "viewer/preview.h"

#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "screen/primitives.h"
#include "viewer/page.h"

namespace {

constexpr int pageRows = screenRows - 1;  // the bottom row is the prompt's
constexpr std::uint8_t promptAttribute = 0x0E;
constexpr std::string_view morePrompt = " -- More -- any key goes on, Esc or Q leaves ";
constexpr std::string_view endPrompt = " -- End -- any key leaves ";

struct Preview {
  int row = 1;                    // the row being written; past pageRows when the screen is full
  int column = 0;                 // cells written in it
  bool shownSincePrompt = false;  // cells written since the last prompt
  bool left = false;              // Esc or Q pressed
};

void BlankRows(int top, int count) { FillBlock(top, 1, count, screenColumns, ' ', pageStartAttribute); }

// Shows the prompt on the bottom row and waits for a key; false (and the
// preview left) on Esc or Q.
bool Prompt(Preview& preview, std::string_view text) {
  WriteAt(screenRows, 1, text, promptAttribute);
  preview.shownSincePrompt = false;
  char key = ReadKey();
  if (key == 0) ReadKey();  // the code of a key without a character
  BlankRows(screenRows, 1);
  preview.left = key == 27 || key == 'q' || key == 'Q';
  return !preview.left;
}

// Makes room for a row: when the screen is full, the prompt, then a blank
// screen from its top. A screen the caller has seen whole at a prompt
// already (a @PAUSE@ on its last row) gets no second one.
bool RowReady(Preview& preview) {
  if (preview.row <= pageRows) return true;
  if (preview.shownSincePrompt && !Prompt(preview, morePrompt)) return false;
  BlankRows(1, pageRows);
  preview.row = 1;
  return true;
}

bool ShowCell(Preview& preview, ScreenCell cell) {
  if (preview.column == static_cast<int>(pageColumns)) {
    ++preview.row;
    preview.column = 0;
  }
  if (!RowReady(preview)) return false;
  char character = static_cast<char>(cell.character);
  WriteAt(preview.row, preview.column + 1, std::string_view(&character, 1), cell.attribute);
  ++preview.column;
  preview.shownSincePrompt = true;
  return true;
}

// The line's cells and pauses, then its line end; false once left.
bool ShowLine(Preview& preview, const PageLine& line) {
  std::size_t pause = 0;
  for (std::size_t at = 0; at <= line.cells.size(); ++at) {
    for (; pause < line.pauses.size() && line.pauses[pause] == at; ++pause) {
      // On a full screen the pause is the full screen's prompt.
      if (!Prompt(preview, morePrompt)) return false;
    }
    if (at < line.cells.size() && !ShowCell(preview, line.cells[at])) return false;
  }
  if (!RowReady(preview)) return false;
  ++preview.row;
  preview.column = 0;
  return true;
}

}  // namespace

void PreviewPage(std::string_view dosPath) {
  PageReader reader;
  OpenPage(reader, dosPath);
  ConsoleStart();
  CursorOff();
  BlankRows(1, screenRows);
  Preview preview;
  PageLine line;
  while (!preview.left && ReadPageLine(reader, line)) ShowLine(preview, line);
  ClosePage(reader);
  if (!preview.left && preview.shownSincePrompt) Prompt(preview, endPrompt);
  ConsoleEnd();
}
