/*
 * Shows the twelve values of a configuration file as a form and writes them back only when the
 * form is left with F1. RunEditor answers the information options first and otherwise runs the
 * form between ConsoleStart and ConsoleEnd. One ConfigValues carries the data: it is loaded from
 * the file, changed by the form and then saved. The table of configuration lines gives each field
 * its type, width, label and help, so form and file share one numbering.
 */
#include "editor/config_editor.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/system.h"
#include "platform/terminal/cells.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"
#include "screen/form_editor.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "settings/command_line.h"
#include "settings/config_file.h"
#include "settings/config_lines.h"

namespace {

constexpr std::int16_t fieldCount = 12;
constexpr std::int16_t exitOnEscape = 0;
constexpr std::int16_t exitOnSave = keyF1;

// The labels start at column 2, which leaves them columns 2 to 17.
constexpr int fieldColumn = 18;

// The layout of line `line`'s field: on the form's row of that number, in
// capitals unless the line keeps the case as typed.
FieldLayout FieldOf(int line) {
  const ConfigLine& entry = ConfigLineAt(line);
  return {.type = entry.type,
          .row = line,
          .column = fieldColumn,
          .width = entry.width,
          .upperCase = entry.type == 'S' && !entry.keepsCase};
}

std::array<FieldLayout, fieldCount> FormFields() {
  std::array<FieldLayout, fieldCount> fields;
  for (int line = 1; line <= fieldCount; ++line) fields[line - 1] = FieldOf(line);
  return fields;
}

constexpr std::string_view helpLines =
    "TVNCONFG - the Tolvane configuration editor\n"
    "A full-screen form of the twelve values of a configuration file: F1 (or\n"
    "Ctrl+S, where the terminal keeps F1 for itself) saves the file, Esc leaves\n"
    "it as it was. Without a terminal the keys are read from standard input.\n"
    "\n"
    "Usage: TVNCONFG TOLVAN1.CFG      edit that file (created on saving when new)\n"
    "       TVNCONFG --help | -h      this text\n"
    "       TVNCONFG --version | -V   the version\n"
    "\n";

constexpr std::string_view exitCodes = "   0  done: saved, left with Esc, or the usage shown\n";

// The editor reads no log and keeps line 4 as text.
constexpr std::string_view errorCodes =
    "   3  path not found         5  access denied\n"
    " 100  disk read error      101  disk write error\n";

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
  for (int line = 1; line <= fieldCount; ++line) WriteAt(line + 1, 2, ConfigLineAt(line).label, 0x1E);
  for (const ConfigLine& entry : configLines) WriteAt(entry.helpRow, entry.helpColumn, entry.help, 0x1A);
}

// Edits the form until Esc or F1; gives the key that ended it.
std::int16_t EditUntilDone(ConfigValues& values) {
  FormPlace place{.field = 1, .exitKey = exitOnEscape};
  const std::array<FieldLayout, fieldCount> fields = FormFields();
  do {
    // The returned place goes back in, so after any other exit key the form goes on from there
    // with the values edited so far.
    place = EditForm(fields, values, fieldCount, place, true, 0x5F, 0x1B);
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
  // Comes before the message that the file is saved, so a run-time stop here leaves that message
  // unshown.
  SaveConfigFile(path, values);
  WriteCentredInWindow(1, "File " + pathText + " saved!");
  Pause(2000);
  // Blanks the box's 60 columns less its two frame columns. The credit has 54 characters, so the
  // message for a path longer than 42 would otherwise show on both sides of it.
  WriteCentredInWindow(1, std::string(58, ' '));
  WriteCentredInWindow(1, saveCredit);
  Pause(2000);
  CloseWindow();
  CursorOn();
}

// The run on the form's screen.
int EditOnScreen(int argc, const char* const* argv) {
  ToolkitInit();
  ClearScreen();
  if (ArgumentMissing(argc, argv)) {
    ShowUsage();
    return 0;
  }
  // Read only once ArgumentMissing has ruled out a run without a file name.
  std::string_view path = argv[1];
  DrawForm();
  ConfigValues values;
  LoadConfigFile(path, values);
  // After Esc nothing is written. The saving box closes itself before the form's window is closed
  // below.
  if (EditUntilDone(values) == exitOnSave) SaveWithMessages(path, values);
  CloseWindow();
  return 0;
}

}  // namespace

int RunEditor(int argc, const char* const* argv) {
  // Comes before ConsoleStart, so these answers need neither the console nor a file name.
  if (AnswerInformationOption(argc, argv, helpLines, exitCodes, errorCodes)) return 0;
  ConsoleStart();
  int code = EditOnScreen(argc, argv);
  ConsoleEnd();
  return code;
}
