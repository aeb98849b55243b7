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
  std::string_view help;   // the help line on the form's lower part
  int helpRow;             // and where it stands in the form's window
  int helpColumn;
};

inline constexpr std::array<ConfigLine, 12> configLines = {{
    {"Activity Log..:", 'S', 60, false, SaveRule::asTyped, "Line  1: COMPLETE Path\\Filename of ACTIVITY Log (* ? for every node)", 15, 2},
    {"@ Output File.:", 'S', 60, false, SaveRule::asTyped, "Line  2: COMPLETE Path\\Filename of @Color Output File", 16, 2},
    {"RIP Out File..:", 'S', 60, false, SaveRule::asTyped, "Line  3: COMPLETE Path\\Filename of RIP Output File", 17, 2},
    {"No. of Headers:", 'N', 1, true, SaveRule::oneWhenEmpty, "Line  4: Number of External Header files to use", 18, 2},
    {"Headers Path..:", 'S', 60, false, SaveRule::endsInSeparator, "Line  5: COMPLETE Path of External Headers (end in \\)", 19, 2},
    {"BBS Name......:", 'S', 60, true, SaveRule::asTyped, "Line  6: The Name of your BBS as you want it displayed", 20, 2},
    {"SysOp Name....:", 'S', 30, true, SaveRule::asTyped, "Line  7: Your Name as you want it displayed", 21, 2},
    {"Show Local(YN):", 'S', 1, false, SaveRule::asTyped, "Line  8: Display Locals?", 21, 55},
    {"Exclude Name 1:", 'S', 45, false, SaveRule::asTyped, "Line  9: Name 1 of 4 to exclude from display", 22, 2},
    {"Exclude Name 2:", 'S', 45, false, SaveRule::asTyped, "Line 10: Name 2 of 4", 22, 55},
    {"Exclude Name 3:", 'S', 45, false, SaveRule::asTyped, "Line 11: Name 3 of 4", 23, 2},
    {"Exclude Name 4:", 'S', 45, false, SaveRule::asTyped, "Line 12: Name 4 of 4", 23, 55},
}};

// The line's entry; `line` counts from 1 as the file's lines do.
constexpr const ConfigLine& ConfigLineAt(int line) { return configLines[static_cast<std::size_t>(line - 1)]; }
