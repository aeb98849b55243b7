#include "analyser/bulletin.h"

#include "analyser/page_text.h"
#include "analyser/run_state.h"
#include "analyser/statistics.h"
#include "platform/console.h"
#include "platform/dos_paths.h"
#include "platform/text.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"

namespace {

// The widths of the callers table's six cells, between its frame lines.
constexpr int callerCellWidths[] = {5, 29, 24, 6, 4, 4};

// The drawn header file, or the title box when none was drawn or it is not
// there (a line after the run names the file looked for: a headers path
// without its final separator is the usual cause).
void WriteTitle(TextWriter& page) {
  if (!FileExists(run.headerPath)) {
    if (!run.headerPath.empty()) {
      WriteAfterScreen("Header file " + run.headerPath + " not found: the title box was used instead",
                       ConsoleStream::errors);
    }
    for (const std::string& line : TitleBoxLines(run.settings.bbsName)) WriteTextLine(page, line);
    return;
  }
  TextReader header;
  OpenTextReader(header, run.headerPath);
  CopyTextFile(header, page);
  CloseTextReader(header);
}

void WriteTableHead(TextWriter& page) {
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

bool IsExcluded(std::string_view row) {
  for (const std::string& name : run.settings.excludeNames) {
    if (!name.empty() && row.find(name) != std::string_view::npos) return true;
  }
  return false;
}

bool AnyoneExcluded() {
  for (const std::string& name : run.settings.excludeNames) {
    if (!name.empty()) return true;
  }
  return false;
}

void WriteCallerRows(TextReader& rows, TextWriter& page) {
  if (AnyoneExcluded()) {
    std::string row;
    while (!TextAtEnd(rows)) {
      ReadTextLine(rows, row, maxTextLength);
      if (!IsExcluded(row)) WriteTextLine(page, row);
    }
  } else {
    CopyOwnTextFile(rows, page);  // every row, as WriteCallerRow wrote it
  }
  WriteTextLine(page, FrameLine("@01@", '\xC8', '\xCA', '\xBC', callerCellWidths));
}

void WriteFooter(TextWriter& page) {
  WriteTextLine(page, "@0C@" + CentreText("\xB0\xB1\xB2 Tolvane " + run.versionText + " \xB2\xB1\xB0", 79));
  WriteTextLine(page, "@0C@" + CentreText(footerCredit, 79));
  WriteTextLine(page, "@0E@" + CentreText(footerSecondCredit, 79));
  WriteTextLine(page, "@PAUSE@");
}

}  // namespace

void WriteColourPage(TextReader& written) {
  TextReader rows;
  OpenTextReader(rows, workFileName);
  TextWriter page;
  CreateDisplayFile(page, run.settings.colorOutputPath, run.settings.ripOutputPath);
  WriteTitle(page);
  WriteTableHead(page);
  WriteCallerRows(rows, page);
  WriteStatisticsBlock(page);
  WriteFooter(page);
  CloseTextReader(rows);
  // The page is complete on disk before its rows are given up, so that a
  // full disk found on the last write still leaves WORK.DAT.
  CloseTextWriterToRead(page, written);
  DeleteFile(workFileName);
}
