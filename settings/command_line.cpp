/*
 * Builds the texts and makes the checks that several programs share for their command lines. Help
 * and version answers go to standard output and are flushed before returning; a refusal goes to
 * standard error. Nothing here ends the program: callers act on the returned flag or exit code.
 */
#include "settings/command_line.h"

#include <cstdio>
#include <string>

#include "platform/system/standard_output.h"

#ifndef TOLVANE_BUILD_VERSION
// Used when the build does not define the macro, so VersionText ends in "(build unknown)".
#define TOLVANE_BUILD_VERSION "unknown"
#endif

namespace {

// The numbering must match the order in which ReadSettings reads the lines and the entries of
// configLines.
constexpr std::string_view configurationLines =
    "The configuration file: twelve lines of text, one value each.\n"
    "   1  the BBS's activity log, read only (with * or ?: every matching log)\n"
    "   2  the colour display file to write\n"
    "   3  the RIP display file to write\n"
    "   4  how many header files to draw from (1 to 9)\n"
    "   5  the directory of the header files, ending in a backslash (empty:\n"
    "      the current directory)\n"
    "   6  the BBS's name, shown when no header file is used\n"
    "   7  the sysop's name, shown on the page\n"
    "   8  Y to show local logons, N to leave them out of the total calls\n"
    "      (the page shows N/A for them; their callers' rows still show)\n"
    "   9  first name to leave out of the callers table (blank: none)\n"
    "  10  second name to leave out\n"
    "  11  third name to leave out\n"
    "  12  fourth name to leave out\n"
    "\n";

constexpr std::string_view runtimeErrorLine =
    "      (a file error ends the run with \"Runtime error N (meaning) at ...\" on\n"
    "      standard error)\n"
    "\n"
    "The README (README.md in the source, share/doc/tolvane where installed)\n"
    "tells more.\n";

}  // namespace

std::string VersionText() {
  return std::string("Tolvane ") + productVersion + " (build " + TOLVANE_BUILD_VERSION + ")";
}

std::string NotConfiguredLine(std::string_view configPath) {
  return std::string(notConfiguredText) + " " + std::string(configPath) + " was not found.";
}

bool TakeOptionValue(int argc, const char* const* argv, int& index, std::string_view& value) {
  // On failure index and value stay as they were. A next argument that starts with a dash is still
  // taken as the value.
  if (index + 1 >= argc || argv[index + 1][0] == '\0') return false;
  // The view points into argv, and moving index lets the caller's loop step over the value.
  value = argv[++index];
  return true;
}

int RefuseCommandLine(std::string_view reason, std::string_view usage) {
  // Only the reason gets a line end here, so the usage must bring its own.
  std::string text = std::string(reason) + "\n" + std::string(usage);
  std::fwrite(text.data(), 1, text.size(), stderr);
  return 1;
}

std::string ValueMissingReason(std::string_view option) { return std::string(option) + " needs a value"; }

std::string UnknownOptionReason(std::string_view option) { return "there is no option " + std::string(option); }

std::string NotTogetherReason(std::string_view option, std::string_view other) {
  return std::string(option) + " and " + std::string(other) + " do not go together";
}

bool ArgumentMissing(int argc, const char* const* argv) {
  if (argc < 2) return true;
  std::string_view argument = argv[1];
  // Exactly one blank counts as missing; two blanks pass as a file name.
  return argument.empty() || argument == " ";
}

bool AnswerInformationOption(int argc, const char* const* argv, std::string_view programLines,
                             std::string_view programExitCodes, std::string_view errorCodes) {
  // The option must stand alone: "--help" followed by anything else gives false and is left to the
  // caller.
  if (argc != 2) return false;
  std::string_view option = argv[1];
  if (option == "--version" || option == "-V") {
    WriteStandardOutput(VersionText() + "\n");
    FlushStandardOutput();
    return true;
  }
  if (option != "--help" && option != "-h") return false;
  // The literal is wrapped because a braced list in a range loop needs elements of one type. The
  // list's order is the printed order, and runtimeErrorLine carries on from the error codes.
  for (std::string_view text : {programLines, configurationLines, std::string_view("Exit codes:\n"), programExitCodes,
                                errorCodes, runtimeErrorLine}) {
    WriteStandardOutput(text);
  }
  FlushStandardOutput();
  return true;
}
