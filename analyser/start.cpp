#include "analyser/start.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "analyser/bulletin.h"
#include "analyser/rip.h"
#include "analyser/run_state.h"
#include "analyser/scan.h"
#include "analyser/screen.h"
#include "platform/files/directory_lock.h"
#include "platform/files/dos_paths.h"
#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "platform/system/runtime_error.h"
#include "platform/system/system.h"
#include "platform/terminal/cells.h"
#include "platform/terminal/console.h"
#include "platform/text/text.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "settings/command_line.h"
#include "settings/config_file.h"

namespace {

constexpr std::string_view helpLines =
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

// A run without its configuration file is a failure that a script must see.
constexpr int notConfiguredExit = 1;

// Every variable starts at zero, as the entry made the run, then takes the
// run's starting values.
void SetStartingValues(AnalyserRun& run) {
  run.progressStyle = static_cast<std::int16_t>(std::max(RandomBelow(6), 1));
  run.progressStep = 1;
  run.versionText = productVersion;
  run.fillLine = RepeatChar(78, '\xB0');
}

// The usage, on the screen and as plain lines for after it.
void ShowUsage() {
  constexpr std::string_view usage[] = {
      ".CFG file name not passed on command line!",
      "USAGE: TOLVAN30 TOLVAN%WCNODEID%.CFG      ",
      "OR...: TOLVAN30 TOLVAN1.CFG etc...        ",
  };
  WriteCentred(5, 2, 78, usage[0], 0x4F);
  WriteCentred(7, 2, 78, usage[1], 0x1F);
  WriteCentred(8, 2, 78, usage[2], 0x1F);
  for (std::string_view line : usage) WriteAfterScreen(TrimTrailingBlanks(line), ConsoleStream::output);
  Pause(5000);
  CloseAnalyserScreen(4, 0);
  Pause(50);
  CursorOn();
}

// The alert box; the plain line after it names the file that is missing.
void ShowNotConfigured(const std::string& configPath) {
  OpenAlertBox();
  WriteCentredInWindow(1, notConfiguredText);
  WriteAfterScreen(NotConfiguredLine(configPath), ConsoleStream::errors);
  Pause(4000);
  CursorOn();
  CloseAnalyserScreen(5, 200);
}

// A header number from 1 to the count (a count below 1 counts as 1); a
// number of 10 or more uses no header.
void DrawHeader(AnalyserRun& run) {
  int count = std::max<int>(run.settings.headerCount, 1);
  run.headerNumber = static_cast<std::int16_t>(1 + RandomBelow(count));
  if (run.headerNumber <= 9) {
    run.headerPath = LimitText(run.settings.headerDirectory + "TOLVAN" + IntToText(run.headerNumber) + ".HDR");
  }
}

void ShowSettingsInUse(const AnalyserRun& run) {
  const AnalyserSettings& settings = run.settings;
  WriteAt(9, 3, LimitText("Random Header: " + run.headerPath + " used"), 0x1D);
  WriteAt(3, 2, LimitText(" RIP Output File.....: " + settings.ripOutputPath + " "), 0x1B);
  WriteAt(2, 3, LimitText("Activity Log In Use.: " + settings.activityLogPath), 0x1A);
  WriteAt(4, 3, LimitText("@Color Output File..: " + settings.colorOutputPath), 0x1E);
  WriteAt(5, 3, LimitText("Excluding Names.....: " + settings.excludeNames[0]), 0x1C);
  WriteAt(6, 25, settings.excludeNames[1], 0x1C);
  WriteAt(7, 25, settings.excludeNames[2], 0x1C);
  WriteAt(8, 25, settings.excludeNames[3], 0x1C);
}

// Runs in one directory take turns with its work file: while another node
// holds the directory, the activity window says so, shown at once, and the
// run waits, for a limited time: a node that hangs, or anybody who may read
// the directory, could hold it for ever.
void TakeTurnInWorkDirectory(DirectoryLock& turn) {
  if (TryLockDirectoryOf(turn, workFileName)) return;
  WriteLine("Waiting for another node...");
  PresentScreen();
  if (WaitForDirectoryLock(turn)) return;
  WriteLine(lockNotFreedLine);
  StopAtLockNotFreed(turn);
}

// The log scanned into the work file and the two display files written
// from it. Whatever stops the run on the way, its work file goes with it
// while the directory is still the run's: half a one is nobody's, and a
// whole one is of use to no later run.
void WriteDisplayFiles(AnalyserRun& run, TextReader& log) {
  try {
    ScanActivityLog(run, log);
    TextReader colourPage;
    WriteColourPage(run, colourPage);
    WriteRipPage(run, colourPage);
  } catch (const RuntimeStop&) {
    DiscardNewTextWriter(run.workFile);
    throw;
  }
}

// The run's work once its settings are shown: the log scanned into the work
// file and the two display files written, while the directory is this
// run's; then a pause over the finished screen, which is taken down.
void AnalyseLog(AnalyserRun& run) {
  // The analyser's screen is complete: shown now, not at the presenter's
  // next turn in the long work that follows.
  PresentScreen();
  run.logNames = ActivityLogNames(run.settings.activityLogPath);
  TextReader log;
  OpenActivityLog(log, run.logNames.front(), run.settings.activityLogPath);
  DirectoryLock turn;
  TakeTurnInWorkDirectory(turn);
  WriteDisplayFiles(run, log);
  UnlockDirectory(turn);
  Pause(4000);
  CursorOn();
  CloseAnalyserScreen(4, 0);
}

// The run on the analyser's screen.
int AnalyseOnScreen(AnalyserRun& run, int argc, const char* const* argv) {
  ToolkitInit();
  SeedRandom();
  SetStartingValues(run);
  ClearScreen();
  CursorOff();
  OpenAnalyserScreen(run);
  if (ArgumentMissing(argc, argv)) {
    ShowUsage();
    return 0;
  }
  std::string argument = argv[1];
  run.configPath = argument;
  if (ConfigurationThere(argument)) run.settings = ReadSettings(argument);
  if (!ConfigurationThere(argument)) {
    ShowNotConfigured(argument);
    return notConfiguredExit;
  }
  DrawHeader(run);
  ShowSettingsInUse(run);
  AnalyseLog(run);
  return 0;
}

}  // namespace

int RunAnalyser(AnalyserRun& run, int argc, const char* const* argv) {
  if (AnswerInformationOption(argc, argv, helpLines, exitCodes)) return 0;
  ConsoleStart();
  int code = AnalyseOnScreen(run, argc, argv);
  ConsoleEnd();
  return code;
}
