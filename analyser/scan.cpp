#include "analyser/scan.h"

#include <string_view>

#include "daily/caller_rows.h"
#include "daily/classify.h"
#include "daily/log_lines.h"
#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "platform/terminal/cells.h"
#include "platform/terminal/console.h"
#include "screen/primitives.h"

namespace {

// The spinner characters of the five progress styles.
constexpr std::string_view spinnerSets[] = {
    "\xB3/\xC4\\\xB3/\xC4\\", "\xB0\xB1\xB2\xDB", "\xF0= ", "\xDF\xDE\xDC\xDD", "\xC9\xBB\xBC\xC8",
};

// The spinner characters of a progress style.
std::string_view SpinnerSet(std::int16_t style) { return spinnerSets[style >= 1 && style <= 5 ? style - 1 : 0]; }

// The spinner's character of the set at the current step, which starts
// again at 1 past the set's last.
char SpinnerCharacter(std::string_view set, std::int16_t& step) {
  if (step > static_cast<int>(set.size())) step = 1;
  return set[static_cast<std::size_t>(step - 1)];
}

// The spinner's set and its two cells, found once before the scan's loop:
// nothing else draws on rows 7 and 8 while it runs, and they lie outside
// the text window, so their cells stay where they are.
struct Spinner {
  std::string_view set;
  ScreenCell* top;
  ScreenCell* bottom;
};

Spinner SpinnerOf(std::int16_t style) {
  ScreenCell* cells = CellsOfRows(7, 8);
  return {SpinnerSet(style), &cells[CellIndex(7, 14)], &cells[CellIndex(8, 14)]};
}

// Done for every line of the log: the two cells written. The change is
// noted with the line's echo, one change a line (see ScanLog).
void SetSpinnerCells(const Spinner& spinner, std::int16_t& step) {
  auto character = static_cast<std::uint8_t>(SpinnerCharacter(spinner.set, step));
  *spinner.top = {character, MakeAttribute(15, 1)};
  *spinner.bottom = {character, MakeAttribute(10, 1)};
}

constexpr int echoWidth = 75;

// The line shown in the log window. It is held where it stands, in the
// reader's buffer or its kept line, until something looks at the screen
// (a presentation) or NextEchoedLine reads past that place.
void EchoLine(std::string_view line) { WriteLineInPlace(line.substr(0, echoWidth)); }

// NextLogLine that copies the echoed lines still in view before the reader
// fills its buffer anew or replaces its kept line. A log's last line is
// always read so (it ends the buffer's bytes): nothing held points into the
// buffer when the next log is read into it.
bool NextEchoedLine(LogLines& lines) {
  lines.line = NextTextLineInBuffer(lines.log, maxTextLength);
  if (lines.line.data() == nullptr) {
    KeepHeldLines();
    lines.line = NextTextLine(lines.log, maxTextLength);
  }
  return !TextAtEnd(lines.log);
}

// The line's findings counted and taken into the row, which a call's last
// line writes; false when the line is skipped.
[[gnu::always_inline]] inline bool TakeFindingsOf(AnalyserRun& run, std::string_view line, const LineFindings& findings,
                                                  bool localsHidden) {
  if (findings.skipped) return false;
  CountFindings(run.counters, findings, localsHidden);
  TakeFindings(run.callerRow, line, findings);
  if (findings.timeLogged) WriteCallerRow(run.workFile, run.callerRow);
  return true;
}

// A line with a logon, "Time Logged:" or a skip text classified, counted
// and taken; false when it is skipped.
[[gnu::noinline]] bool TakeOtherLine(AnalyserRun& run, std::string_view line, std::uint32_t found, bool skipping,
                                     bool localsHidden) {
  return TakeFindingsOf(run, line, ClassifyOther(line, found, skipping), localsHidden);
}

// A call's last line with no logon and no skip text (see OnlyTimeLogged):
// its minutes and marks taken and the row written. A path of its own, so
// that its findings stay in registers; such a line counts no logon, and
// the show-locals setting is not passed. Every call in it is compiled in
// (flatten) but the minutes' search: the row is put together and written
// with the minutes still in registers, its buffer on this call's stack.
[[gnu::noinline, gnu::flatten]] void TakeTimeLoggedLine(AnalyserRun& run, std::string_view line, std::uint32_t found) {
  LineFindings findings = ClassifyTimeLogged(line, found);
  CountFindings(run.counters, findings, /*localsHidden*/ false);
  TakeFindings(run.callerRow, line, findings);
  WriteCallerRow(run.workFile, run.callerRow);
}

// A logon line with no "Time Logged:" and no skip text (see OnlyLogon):
// counted and its cells taken, on a path of its own, as is a call's last
// line above.
[[gnu::noinline]] void TakeLogonLine(AnalyserRun& run, std::string_view line, std::uint32_t found, bool localsHidden) {
  LineFindings findings = ClassifyLogon(line, found);
  CountFindings(run.counters, findings, localsHidden);
  TakeFindings(run.callerRow, line, findings);
}

// A line that only counts or marks (see OnlyCountsOrMarks), the most of
// the lines with a phrase: counted and its marks taken. Out of line, as
// is TakeOtherLine: the lines without a phrase, the most of a log, stay in
// the scan's loop. Compiled apart from the other lines with a phrase, so
// that its findings stay in registers and its path saves none. Such
// findings hold no logon and no minutes: neither the line's text nor the
// show-locals setting is read, and neither is passed.
[[gnu::noinline]] void TakeCountedLine(AnalyserRun& run, std::uint32_t found) {
  LineFindings findings = CountedAndMarked(found);
  CountFindings(run.counters, findings, /*localsHidden*/ false);
  TakeFindings(run.callerRow, /*line*/ {}, findings);
}

// The line classified, counted and taken; false when it is skipped.
[[gnu::always_inline]] inline bool TakeLine(AnalyserRun& run, std::string_view line, bool skipping, bool localsHidden) {
  std::uint32_t found = FindLinePhrases(line);
  if (found == 0) return true;
  if (OnlyCountsOrMarks(found)) {
    TakeCountedLine(run, found);
  } else if (OnlyTimeLogged(found)) {
    TakeTimeLoggedLine(run, line, found);
  } else if (OnlyLogon(found)) {
    TakeLogonLine(run, line, found, localsHidden);
  } else {
    return TakeOtherLine(run, line, found, skipping, localsHidden);
  }
  return true;
}

// Every line of one log classified and echoed, its rows going to the work
// file, as a run over that log alone would have it: the caller row starts
// afresh and the log's last line has its own step. The counters and the
// spinner go on from the logs before.
void ScanLog(AnalyserRun& run, TextReader& log) {
  run.callerRow = CallerRow{};
  run.logRowsBegin.push_back(TextWriterSize(run.workFile));
  LogLines lines = FirstLogLine(log);
  if (run.logRowsBegin.size() == 1)
    ShowProgress(run.progressStyle, run.progressStep);  // once, at the first log's first line
  Spinner spinner = SpinnerOf(run.progressStyle);
  bool localsHidden = LocalsHidden(run.settings);
  if (ConsoleOnTerminal()) {
    do {
      SetSpinnerCells(spinner, run.progressStep);
      if (TakeLine(run, lines.line, /*skipping*/ true, localsHidden)) {
        EchoLine(lines.line);  // which notes the change, the spinner's with it
        ++run.progressStep;
      } else {
        NoteScreenChanged();
      }
    } while (NextEchoedLine(lines));
  } else {
    // Without a terminal (a run from cron) nobody sees the spinner or the
    // echoed lines: the lines are only classified.
    do {
      TakeLine(run, lines.line, /*skipping*/ true, localsHidden);
    } while (NextLogLine(lines));
  }
  // The line read last, apart (see LogLines).
  TakeLine(run, lines.line, /*skipping*/ false, localsHidden);
}

// Every log in turn, each read to the end it has when its turn comes, the
// first one already open; then the end marked on screen and the files
// closed.
void ScanIntoWorkFile(AnalyserRun& run, TextReader& log) {
  ScanLog(run, log);
  for (std::size_t next = 1; next < run.logNames.size(); ++next) {
    CloseTextReader(log);
    OpenActivityLog(log, run.logNames[next], run.settings.activityLogPath);
    ScanLog(run, log);
  }
  WriteAt(7, 3, "Scanning Complete...", MakeAttribute(142, 1));
  WriteAt(8, 3, "Creation Complete...", MakeAttribute(143, 1));
  CloseTextReader(log);
  CloseTextWriterToRead(run.workFile, run.workRows);
  run.workRows.ownWorkFile = true;  // its rows are read back with no Ctrl-Z looked for
}

}  // namespace

void ShowProgress(std::int16_t style, std::int16_t& step) {
  char character = SpinnerCharacter(SpinnerSet(style), step);
  std::string_view spinner(&character, 1);
  std::uint8_t yellow = MakeAttribute(14, 1);
  std::uint8_t white = MakeAttribute(15, 1);
  std::uint8_t green = MakeAttribute(10, 1);
  WriteAt(7, 3, "Scanning..", yellow);
  WriteAt(7, 13, "(", white);
  WriteAt(7, 14, spinner, white);
  WriteAt(7, 15, ")", white);
  WriteAt(8, 3, "Creating..", green);
  WriteAt(8, 13, "(", yellow);
  WriteAt(8, 14, spinner, green);
  WriteAt(8, 15, ")", yellow);
}

void TurnSpinner(std::int16_t style, std::int16_t& step) {
  SetSpinnerCells(SpinnerOf(style), step);
  NoteScreenChanged();
}

void ScanActivityLog(AnalyserRun& run, TextReader& log) {
  CreateNewTextWriter(run.workFile, workFileName);
  ScanIntoWorkFile(run, log);
}
