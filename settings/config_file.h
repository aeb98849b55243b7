// The configuration file: twelve DOS text lines, which TVNCONFG edits,
// TOLVAN30 and TVNHIST read, and TVNVIEW reads for --config.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The analyser's record of the twelve values (texts of at most 255).
struct AnalyserSettings {
  std::string activityLogPath;
  std::string colorOutputPath;
  std::string ripOutputPath;
  std::int16_t headerCount = 0;
  std::string headerDirectory;
  std::string bbsName;
  std::string sysopName;
  char showLocals = 0;  // 0 when line 8 is empty or missing
  std::array<std::string, 4> excludeNames;
};

// The editor's twelve values (texts of at most 255), in line order.
using ConfigValues = std::array<std::string, 12>;

// A copy with a to z turned into capitals; every other byte kept.
std::string UpperCaseText(std::string_view text);

// True when the configuration is there for the analyser: anything but a
// directory that the path finds, through its links; what is no regular
// file (a FIFO, say) is then refused by ReadSettings with error 5.
bool ConfigurationThere(std::string_view path);

// Reads the file for the analyser; a line 4 that holds no number stops
// with error 106.
AnalyserSettings ReadSettings(std::string_view path);

// Fills the values from the file when it exists; otherwise all stay empty.
// A directory of that name stops with error 5.
void LoadConfigFile(std::string_view path, ConfigValues& values);

// Writes the twelve normalised values (normalising them in place); the old
// file is replaced only once the new one is complete.
void SaveConfigFile(std::string_view path, ConfigValues& values);
