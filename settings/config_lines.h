// What each of the configuration file's twelve lines is: how the editor's
// form shows it and how it is read and saved. The reader, the save and the
// form all take it from here.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

// What the save does to a value beyond dropping its trailing blanks.
enum class SaveRule {
  asTyped,
  oneWhenEmpty,     // the header count: an empty one is saved as 1
  endsInSeparator,  // the headers path: a backslash added unless it ends in one or is empty
};

struct ConfigLine {
  std::string_view label;  // on the form, left of the field
  char type;               // 'S' text, 'N' a whole number
  int width;               // the form's field, in letters
  bool keepsCase;          // otherwise read, typed and saved in capitals
  SaveRule saveRule;
  std::string_view help;  // the help line on the form's lower part
  int helpRow;            // and where it stands in the form's window
  int helpColumn;
};

inline constexpr std::array<ConfigLine, 12> configLines = {{
    {.label = "Activity Log..:",
     .type = 'S',
     .width = 60,
     .keepsCase = false,
     .saveRule = SaveRule::asTyped,
     .help = "Line  1: COMPLETE Path\\Filename of ACTIVITY Log (* ? for every node)",
     .helpRow = 15,
     .helpColumn = 2},
    {.label = "@ Output File.:",
     .type = 'S',
     .width = 60,
     .keepsCase = false,
     .saveRule = SaveRule::asTyped,
     .help = "Line  2: COMPLETE Path\\Filename of @Color Output File",
     .helpRow = 16,
     .helpColumn = 2},
    {.label = "RIP Out File..:",
     .type = 'S',
     .width = 60,
     .keepsCase = false,
     .saveRule = SaveRule::asTyped,
     .help = "Line  3: COMPLETE Path\\Filename of RIP Output File",
     .helpRow = 17,
     .helpColumn = 2},
    {.label = "No. of Headers:",
     .type = 'N',
     .width = 1,
     .keepsCase = true,
     .saveRule = SaveRule::oneWhenEmpty,
     .help = "Line  4: Number of External Header files to use",
     .helpRow = 18,
     .helpColumn = 2},
    {.label = "Headers Path..:",
     .type = 'S',
     .width = 60,
     .keepsCase = false,
     .saveRule = SaveRule::endsInSeparator,
     .help = "Line  5: COMPLETE Path of External Headers (end in \\)",
     .helpRow = 19,
     .helpColumn = 2},
    {.label = "BBS Name......:",
     .type = 'S',
     .width = 60,
     .keepsCase = true,
     .saveRule = SaveRule::asTyped,
     .help = "Line  6: The Name of your BBS as you want it displayed",
     .helpRow = 20,
     .helpColumn = 2},
    {.label = "SysOp Name....:",
     .type = 'S',
     .width = 30,
     .keepsCase = true,
     .saveRule = SaveRule::asTyped,
     .help = "Line  7: Your Name as you want it displayed",
     .helpRow = 21,
     .helpColumn = 2},
    {.label = "Show Local(YN):",
     .type = 'S',
     .width = 1,
     .keepsCase = false,
     .saveRule = SaveRule::asTyped,
     .help = "Line  8: Display Locals?",
     .helpRow = 21,
     .helpColumn = 55},
    {.label = "Exclude Name 1:",
     .type = 'S',
     .width = 45,
     .keepsCase = false,
     .saveRule = SaveRule::asTyped,
     .help = "Line  9: Name 1 of 4 to exclude from display",
     .helpRow = 22,
     .helpColumn = 2},
    {.label = "Exclude Name 2:",
     .type = 'S',
     .width = 45,
     .keepsCase = false,
     .saveRule = SaveRule::asTyped,
     .help = "Line 10: Name 2 of 4",
     .helpRow = 22,
     .helpColumn = 55},
    {.label = "Exclude Name 3:",
     .type = 'S',
     .width = 45,
     .keepsCase = false,
     .saveRule = SaveRule::asTyped,
     .help = "Line 11: Name 3 of 4",
     .helpRow = 23,
     .helpColumn = 2},
    {.label = "Exclude Name 4:",
     .type = 'S',
     .width = 45,
     .keepsCase = false,
     .saveRule = SaveRule::asTyped,
     .help = "Line 12: Name 4 of 4",
     .helpRow = 23,
     .helpColumn = 55},
}};

// The line's entry; `line` counts from 1 as the file's lines do.
constexpr const ConfigLine& ConfigLineAt(int line) { return configLines[static_cast<std::size_t>(line - 1)]; }
