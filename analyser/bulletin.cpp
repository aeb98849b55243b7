#include "analyser/bulletin.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "analyser/display_file.h"
#include "analyser/statistics.h"
#include "daily/caller_rows.h"
#include "daily/page_text.h"
#include "platform/files/dos_paths.h"
#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "platform/terminal/console.h"
#include "platform/text/text.h"

namespace {

// The widths of the callers table's six cells, between its frame lines.
constexpr int callerCellWidths[] = {5, 29, 24, 6, 4, 4};

// The drawn header file, or the title box when none was drawn or it is not
// there (a line after the run names the file looked for: a headers path
// without its final separator is the usual cause).
void WriteTitle(const AnalyserRun& run, TextWriter& page) {
  TextReader header;
  // A header that is no regular file, or behind another user's link, is
  // one that is not there.
  if (!FileExists(run.headerPath) || !TryOpenTextReader(header, run.headerPath)) {
    if (!run.headerPath.empty()) {
      WriteAfterScreen("Header file " + run.headerPath + " not found: the title box was used instead",
                       ConsoleStream::errors);
    }
    for (const std::string& line : TitleBoxLines(run.settings.bbsName)) WriteTextLine(page, line);
    return;
  }
  CopyTextFile(header, page);
  CloseTextReader(header);
}

void WriteTableHead(const AnalyserRun& run, TextWriter& page) {
  WriteTextLine(page, "");
  WriteTextLine(page, "@0A@" + CentreText("SysOp: " + run.settings.sysopName, 79));
  WriteTextLine(page, "@0E@" + CentreText("Report for: " + TodayText(), 79));
  WriteTextLine(page, "");
  WriteTextLine(page,
                "    @1F@N@0F@ - New!  @4F@C@0F@ - Dropped Carrier  @0C@X@0F@ - Exceeded Time  "
                "@5E@S@0F@ - Sleep Disconnect");
  WriteTextLine(page, FrameLine("@07@@01@", '\xC9', '\xCB', '\xBB', callerCellWidths));
  WriteTextLine(page,
                "\xBA @0A@On  @01@\xBA          @0B@Caller             @01@\xBA          @0B@From          @01@\xBA"
                "@0E@ Baud @01@\xBA@0F@Mins@01@\xBA@0D@Info@01@\xBA");
  WriteTextLine(page, FrameLine("", '\xCC', '\xCE', '\xB9', callerCellWidths));
}

// A time cell as one number that orders as its bytes do, an empty one
// first: its bytes (at most seven; a time cell has five) from the top, its
// length at the bottom.
std::uint64_t TimeKey(std::string_view cell) {
  std::uint64_t key = 0;
  std::size_t length = std::min<std::size_t>(cell.size(), 7);
  for (std::size_t i = 0; i < length; ++i) key |= std::uint64_t{static_cast<std::uint8_t>(cell[i])} << (56 - 8 * i);
  return key | length;
}

// Above the key of any row: the log has no row left.
constexpr std::uint64_t noRowLeft = UINT64_MAX;

// One log's rows in WORK.DAT, read from where they begin up to where the
// next log's begin.
struct LogRows {
  TextReader own;
  TextReader* reader = &own;
  std::uint64_t left = 0;  // bytes of the log's rows not read yet
  std::string_view row;    // the row to take next, while there is one
};

// The buffer of each log's reader but the first: small, as a run may read
// many logs.
constexpr std::size_t logRowsBufferSize = 1 << 14;

// Reads the log's next row; gives the TimeKey of its time cell, or
// noRowLeft.
std::uint64_t TakeNextRow(LogRows& rows) {
  if (rows.left == 0 || TextAtEnd(*rows.reader)) return noRowLeft;
  rows.row = NextTextLineOfAtLeast(*rows.reader, maxTextLength, shortestRowLength, longestRowLength);
  // Every row is one line ending in CR LF.
  rows.left -= std::min<std::uint64_t>(rows.left, rows.row.size() + 2);
  return TimeKey(TimeCellOf(rows.row));
}

// The rows of several logs, merged: next always the row of the smallest
// time cell (compared byte by byte, an empty one first), on equal times
// the row of the log read first; each log's rows in their own order.
// `first` reads WORK.DAT from its start. Each row's time cell is found
// once, as the row is read, and kept as its TimeKey beside the others'.
void MergeCallerRows(const AnalyserRun& run, TextReader& first, TextWriter& page) {
  const std::vector<std::uint64_t>& begin = run.logRowsBegin;
  std::vector<LogRows> logs(begin.size());
  std::vector<std::uint64_t> times(begin.size());
  for (std::size_t i = 0; i < logs.size(); ++i) {
    logs[i].left = i + 1 < begin.size() ? begin[i + 1] - begin[i] : UINT64_MAX;
    if (i == 0) {
      logs[i].reader = &first;
    } else if (logs[i].left > 0) {
      OpenTextReaderAt(logs[i].own, first, begin[i], logRowsBufferSize);
    }
    times[i] = TakeNextRow(logs[i]);
  }
  bool excluding = AnyoneExcluded(run.settings);
  for (;;) {
    std::size_t next = 0;
    for (std::size_t i = 1; i < times.size(); ++i) {
      if (times[i] < times[next]) next = i;
    }
    if (times[next] == noRowLeft) break;
    // Its rows go on while their times stay below every other log's next
    // one, or equal to those of the logs read after it: the others are
    // looked at again only after such a run.
    std::uint64_t last = noRowLeft - 1;  // the greatest time the run may take
    for (std::size_t i = 0; i < times.size(); ++i) {
      if (i != next) last = std::min(last, i < next ? times[i] - 1 : times[i]);
    }
    do {
      if (!excluding || !IsExcluded(run.settings, logs[next].row)) WriteTextLine(page, logs[next].row);
      times[next] = TakeNextRow(logs[next]);
    } while (times[next] <= last);
  }
  for (std::size_t i = 1; i < logs.size(); ++i) {
    if (logs[i].own.descriptor >= 0) CloseTextReader(logs[i].own);
  }
}

void WriteCallerRows(const AnalyserRun& run, TextReader& rows, TextWriter& page) {
  if (run.logRowsBegin.size() > 1) {
    MergeCallerRows(run, rows, page);
  } else if (AnyoneExcluded(run.settings)) {
    std::string row;
    while (!TextAtEnd(rows)) {
      ReadTextLine(rows, row, maxTextLength);
      if (!IsExcluded(run.settings, row)) WriteTextLine(page, row);
    }
  } else {
    CopyOwnTextFile(rows, page);  // every row, as WriteCallerRow wrote it
  }
  WriteTextLine(page, FrameLine("@01@", '\xC8', '\xCA', '\xBC', callerCellWidths));
}

void WriteFooter(const AnalyserRun& run, TextWriter& page) {
  WriteTextLine(page, "@0C@" + CentreText("\xB0\xB1\xB2 Tolvane " + run.versionText + " \xB2\xB1\xB0", 79));
  WriteTextLine(page, "@0C@" + CentreText(footerCredit, 79));
  WriteTextLine(page, "@0E@" + CentreText(footerSecondCredit, 79));
  WriteTextLine(page, "@PAUSE@");
}

}  // namespace

void WriteColourPage(AnalyserRun& run, TextReader& written) {
  TextReader& rows = run.workRows;
  TextWriter page;
  CreateDisplayFile(run, page, run.settings.colorOutputPath, run.settings.ripOutputPath);
  WriteTitle(run, page);
  WriteTableHead(run, page);
  WriteCallerRows(run, rows, page);
  WriteStatisticsBlock(page, run.counters, run.settings);
  WriteFooter(run, page);
  CloseTextReader(rows);
  // The page is complete on disk before its rows are given up.
  CloseTextWriterToRead(page, written);
  DeleteFile(workFileName);
}
