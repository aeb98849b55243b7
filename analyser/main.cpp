/*
 * Lets an information option such as --help answer and end the program with 0 before the console
 * is started; any other run goes through RunAnalyser between ConsoleStart and ConsoleEnd, and its
 * result becomes the exit code.
 */
#include "analyser/start.h"
#include "platform/console.h"
#include "platform/runtime_error.h"
#include "settings/command_line.h"

namespace {

constexpr std::string_view usageLines =
    "TOLVAN30 - the Tolvane BBS activity log analyser\n"
    "Reads the BBS's activity log and writes today's callers and statistics as\n"
    "a colour display file (@XY@ codes) and a RIP display file, showing its\n"
    "progress on an 80 x 25 screen when standard output is a terminal.\n"
    "\n"
    "Usage: TOLVAN30 TOLVAN1.CFG      run with that configuration file\n"
    "       TOLVAN30 --help | -h      this text\n"
    "       TOLVAN30 --version | -V   the version\n"
    "\n";

constexpr std::string_view exitCodes =
    "   0  done (also after the usage shown without an argument)\n"
    "   1  not configured: the configuration file is not there, or is a directory\n";

}  // namespace

int main(int argc, char** argv) {
  try {
    if (AnswerInformationOption(argc, argv, usageLines, exitCodes)) return 0;
    ConsoleStart();
    int code = RunAnalyser(argc, argv);
    ConsoleEnd();
    return code;
  } catch (const RuntimeStop& stop) {
    // A stop thrown inside the try block leaves before ConsoleEnd is reached, so EndAfterStop
    // supplies the exit code here.
    return EndAfterStop(stop);
  }
}
