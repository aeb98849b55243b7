// What the four programs' command lines share: the configuration file's
// name as the argument, an option's value, the options asking for the
// usage or the version, and the version and error lines they give.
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

// The value of the option at argv[index], taken from the next argument
// (index moves on to it); false when there is none or it is empty.
bool TakeOptionValue(int argc, const char* const* argv, int& index, std::string_view& value);

// A wrong command line: the reason, one line that names the option and
// its fault ("--days must be 1 to 31, not 0"), then the usage, on standard
// error; gives the exit code of a wrong command line, 1.
int RefuseCommandLine(std::string_view reason, std::string_view usage);

// The reasons that every program's options share.
std::string ValueMissingReason(std::string_view option);
std::string UnknownOptionReason(std::string_view option);
std::string NotTogetherReason(std::string_view option, std::string_view other);

// The run-time error numbers of a program that reads the configuration and
// the activity log, for its exit codes.
inline constexpr std::string_view logReaderErrorCodes =
    "   2  file not found         3  path not found       4  too many open files\n"
    "   5  access denied        100  disk read error    101  disk write error\n"
    " 106  line 4 is not a number\n";

// With --help (-h) or --version (-V) as the only argument, writes on
// standard output the usage (the program's own lines, the configuration's
// twelve lines, the program's own exit codes, then the run-time errors it
// may stop with) or the version, and gives true; any other command line
// gives false.
bool AnswerInformationOption(int argc, const char* const* argv, std::string_view programLines,
                             std::string_view programExitCodes, std::string_view errorCodes = logReaderErrorCodes);
