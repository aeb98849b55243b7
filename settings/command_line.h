// The command line both programs share: one argument, the configuration
// file's name, or an option asking for the usage or the version.
#pragma once
#include <string>
#include <string_view>

// The product version shown on screen, in the display files and by --version.
inline constexpr const char* productVersion = "v3.03";

// The argument counts as missing when it is absent, empty or one blank.
bool ArgumentMissing(int argc, const char* const* argv);

// What a program says when its configuration file is not there.
inline constexpr std::string_view notConfiguredText = "TOLVANE not configured! Create .CFG File!";

// The plain line of it for standard error, naming the file not found.
std::string NotConfiguredLine(std::string_view configPath);

// The version line: "Tolvane v3.03 (build N.N.N)".
std::string VersionText();

// With --help (-h) or --version (-V) as the only argument, writes on
// standard output the usage (the program's own lines, the configuration's
// twelve lines, the exit codes with the program's own first) or the
// version, and gives true; any other command line gives false.
bool AnswerInformationOption(int argc, const char* const* argv, std::string_view programLines,
                             std::string_view programExitCodes);
