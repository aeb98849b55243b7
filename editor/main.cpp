/*
 * Answers an information option first, and otherwise runs the editor between ConsoleStart and
 * ConsoleEnd and returns its exit code. A RuntimeStop thrown on the way skips the remaining steps,
 * and EndAfterStop turns it into the exit code.
 */
#include "editor/config_editor.h"
#include "platform/console.h"
#include "platform/runtime_error.h"
#include "settings/command_line.h"

namespace {

constexpr std::string_view usageLines =
    "TVNCONFG - the Tolvane configuration editor\n"
    "A full-screen form of the twelve values of a configuration file: F1 (or\n"
    "Ctrl+S, where the terminal keeps F1 for itself) saves the file, Esc leaves\n"
    "it as it was. Without a terminal the keys are read from standard input.\n"
    "\n"
    "Usage: TVNCONFG TOLVAN1.CFG      edit that file (created on saving when new)\n"
    "       TVNCONFG --help | -h      this text\n"
    "       TVNCONFG --version | -V   the version\n"
    "\n";

// RunEditor returns 0 on all three paths, so a calling script cannot tell from the code whether
// the file was saved.
constexpr std::string_view exitCodes = "   0  done: saved, left with Esc, or the usage shown\n";

// The editor reads no log and keeps line 4 as text.
constexpr std::string_view errorCodes =
    "   3  path not found         5  access denied\n"
    " 100  disk read error      101  disk write error\n";

}  // namespace

int main(int argc, char** argv) {
  try {
    if (AnswerInformationOption(argc, argv, usageLines, exitCodes, errorCodes)) return 0;
    ConsoleStart();
    int code = RunEditor(argc, argv);
    ConsoleEnd();
    return code;
  } catch (const RuntimeStop& stop) {
    return EndAfterStop(stop);
  }
}
