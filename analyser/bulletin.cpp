#include "analyser/bulletin.h"

#include <array>

#include "analyser/caller_rows.h"
#include "analyser/rip.h"
#include "analyser/start.h"
#include "analyser/statistics.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "screen/primitives.h"

namespace {

constexpr std::array<const char*, 7> dayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> monthNames = {"January", "February", "March",     "April",
                                                    "May",     "June",     "July",      "August",
                                                    "September", "October", "November", "December"};

std::string OrdinalSuffix(int day) {
  if (day >= 11 && day <= 13) return "th";
  switch (day % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

void WriteTitleBox(TextWriter& page) {
  std::string rule = RepeatChar(77, '\xCD');
  WriteTextLine(page, "@1F@\xC9" + rule + "\xBB");
  WriteTextLine(page, "@1F@\xBA" + CentreText(run.settings.bbsName, 77) + "\xBA");
  WriteTextLine(page, "@1F@\xC8" + rule + "\xBC");
}

void WriteTitle(TextWriter& page) {
  if (!FileExists(run.headerPath)) {
    WriteTitleBox(page);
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
  WriteTextLine(page,
                "@07@@01@\xC9\xCD\xCD\xCD\xCD\xCD\xCB" + RepeatChar(29, '\xCD') + "\xCB" + RepeatChar(24, '\xCD') +
                    "\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xBB");
  WriteTextLine(page,
                "\xBA @0A@On  @01@\xBA          @0B@Caller             @01@\xBA          @0B@From          @01@\xBA"
                "@0E@ Baud @01@\xBA@0F@Mins@01@\xBA@0D@Info@01@\xBA");
  WriteTextLine(page, "\xCC\xCD\xCD\xCD\xCD\xCD\xCE" + RepeatChar(29, '\xCD') + "\xCE" + RepeatChar(24, '\xCD') +
                          "\xCE\xCD\xCD\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xCD\xB9");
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
  WriteTextLine(page, "@01@\xC8\xCD\xCD\xCD\xCD\xCD\xCA" + RepeatChar(29, '\xCD') + "\xCA" + RepeatChar(24, '\xCD') +
                          "\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xBC");
}

void WriteFooter(TextWriter& page) {
  WriteTextLine(page, "@0C@" + CentreText("\xB0\xB1\xB2 Tolvane " + run.versionText + " \xB2\xB1\xB0", 79));
  WriteTextLine(page, "@0C@" + CentreText(footerCredit, 79));
  WriteTextLine(page, "@0E@" + CentreText(footerSecondCredit, 79));
  WriteTextLine(page, "@PAUSE@");
}

}  // namespace

void CopyTextFile(TextReader& source, TextWriter& target) {
  std::string line;
  while (!TextAtEnd(source)) {
    ReadTextLine(source, line, maxTextLength);
    WriteTextLine(target, line);
  }
}

void CopyOwnTextFile(TextReader& source, TextWriter& target) {
  if (!CopyRestInSystem(source, target)) CopyTextFile(source, target);
}

std::string TodayText() {
  CalendarDate date = TodayDate();
  return std::string(dayNames[static_cast<std::size_t>(date.dayOfWeek)]) + ", " +
         monthNames[static_cast<std::size_t>(date.month - 1)] + " " + IntToText(date.day) +
         OrdinalSuffix(date.day) + ", " + IntToText(date.year);
}

std::string CentreText(std::string_view text, int width) {
  auto room = static_cast<std::size_t>(width);
  if (text.size() >= room) return std::string(text.substr(0, room));
  std::size_t right = (room - text.size()) / 2;
  std::size_t left = room - text.size() - right;
  return std::string(left, ' ') + std::string(text) + std::string(right, ' ');
}

void RefuseOutputOverInputs(std::string_view output, std::string_view otherOutput) {
  RefuseCreateOverFiles(output,
                        {run.settings.activityLogPath, run.configPath, run.headerPath, workFileName, otherOutput});
}

void WriteBulletins() {
  TextReader rows;
  OpenTextReader(rows, workFileName);
  TextWriter page;
  RefuseOutputOverInputs(run.settings.colorOutputPath, run.settings.ripOutputPath);
  CreateTextWriter(page, run.settings.colorOutputPath, /*safeReplace*/ true);
  WriteTitle(page);
  WriteTableHead(page);
  WriteCallerRows(rows, page);
  WriteStatisticsBlock(page);
  WriteFooter(page);
  CloseTextReader(rows);
  // The page is complete on disk before its rows are given up, so that a
  // full disk found on the last write still leaves WORK.DAT.
  CloseTextWriter(page);
  DeleteFile(workFileName);
  WriteRipBulletin();
}
