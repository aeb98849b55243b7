#include "editor/config_editor.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cells.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/system.h"
#include "screen/form_editor.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "settings/command_line.h"
#include "settings/config_file.h"

namespace {

constexpr std::int16_t fieldCount = 12;
constexpr std::int16_t exitOnEscape = 0;
constexpr std::int16_t exitOnSave = keyF1;

// The twelve fields in configuration-line order: type, window row,
// column 18, width, capitals ("C") or as typed ("G") or no decimals. So
// "S011860C" is a text field on row 1 at column 18, 60 wide, in capitals,
// and "N041801N" a number on row 4, one digit wide, without decimals.
const std::array<std::string, fieldCount> fieldSpecs = {
    "S011860C", "S021860C", "S031860C", "N041801N", "S051860C", "S061860G",
    "S071830G", "S081801C", "S091845C", "S101845C", "S111845C", "S121845C",
};

constexpr std::string_view fieldLabels[fieldCount] = {
    "Activity Log..:", "@ Output File.:", "RIP Out File..:", "No. of Headers:",
    "Headers Path..:", "BBS Name......:", "SysOp Name....:", "Show Local(YN):",
    "Exclude Name 1:", "Exclude Name 2:", "Exclude Name 3:", "Exclude Name 4:",
};

struct HelpLine {
  int row;
  int column;
  std::string_view text;
};

constexpr HelpLine helpLines[] = {
    {15, 2, "Line  1: COMPLETE Path\\Filename of ACTIVITY Log"},
    {16, 2, "Line  2: COMPLETE Path\\Filename of @Color Output File"},
    {17, 2, "Line  3: COMPLETE Path\\Filename of RIP Output File"},
    {18, 2, "Line  4: Number of External Header files to use"},
    {19, 2, "Line  5: COMPLETE Path of External Headers (end in \\)"},
    {20, 2, "Line  6: The Name of your BBS as you want it displayed"},
    {21, 2, "Line  7: Your Name as you want it displayed"},
    {21, 55, "Line  8: Display Locals?"},
    {22, 2, "Line  9: Name 1 of 4 to exclude from display"},
    {22, 55, "Line 10: Name 2 of 4"},
    {23, 2, "Line 11: Name 3 of 4"},
    {23, 55, "Line 12: Name 4 of 4"},
};

constexpr std::string_view usageLines[] = {
    "You MUST enter the name of the .CFG file to use on the command line!",
    "",
    "Example: TVNCONFG TOLVAN.CFG",
    "",
    "If the file exists, you will be in EDIT mode and can",
    "make any desired changes.  Otherwise, it will be created.",
};

constexpr std::string_view saveCredit = "Tolvane: the settings of the BBS activity log analyser";

void ShowUsage() {
  for (std::string_view line : usageLines) WriteConsoleLine(line);
}

// The form window with its titles, labels and help lines.
void DrawForm() {
  OpenWindow({1, 1, 25, 80}, {.text = 0x1F, .frame = 0x1B, .border = 2});
  WriteFrameTitle(2, 0x1E, "[ Tolvane Configuration Program ]");
  WriteFrameTitle(5, 0x4F, "[ F1 - Save & Exit \xAE\xAF Esc to Abort ]");
  for (int field = 0; field < fieldCount; ++field) WriteAt(field + 2, 2, fieldLabels[field], 0x1E);
  for (const HelpLine& help : helpLines) WriteAt(help.row, help.column, help.text, 0x1A);
}

// Edits the form until Esc or F1; gives the key that ended it.
std::int16_t EditUntilDone(ConfigValues& values) {
  FormPlace place{.field = 1, .exitKey = exitOnEscape};
  do {
    place = EditForm(fieldSpecs, values, fieldCount, place, true, 0x5F, 0x1B);
  } while (place.exitKey != exitOnEscape && place.exitKey != exitOnSave);
  return place.exitKey;
}

// The saving box with its messages and pauses around the save.
void SaveWithMessages(std::string_view path, ConfigValues& values) {
  CursorOff();
  OpenWindow({10, 10, 3, 60}, {.text = 0x4F, .frame = 0x4E, .border = 2, .shadow = 0x04, .shadowType = 2});
  std::string pathText(path);
  WriteCentredInWindow(1, "Saving " + pathText);
  Pause(1000);
  SaveConfigFile(path, values);
  WriteCentredInWindow(1, "File " + pathText + " saved!");
  Pause(2000);
  WriteCentredInWindow(1, std::string(58, ' '));
  WriteCentredInWindow(1, saveCredit);
  Pause(2000);
  CloseWindow();
  CursorOn();
}

}  // namespace

int RunEditor(int argc, const char* const* argv) {
  ToolkitInit();
  ClearScreen();
  if (ArgumentMissing(argc, argv)) {
    ShowUsage();
    return 0;
  }
  std::string_view path = argv[1];
  DrawForm();
  ConfigValues values;
  LoadConfigFile(path, values);
  if (EditUntilDone(values) == exitOnSave) SaveWithMessages(path, values);
  CloseWindow();
  return 0;
}
