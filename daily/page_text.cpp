/*
 * Builds the date line, centred text and frame lines as strings, and copies text from an open
 * reader to an open writer. Today's date goes through the same formatter as any other date, and
 * the title box centres its name with the shared helper. Nothing here keeps state between calls.
 */
#include "daily/page_text.h"

#include <array>

#include "platform/system/system.h"
#include "platform/text/text.h"

namespace {

constexpr std::array<const char*, 7> dayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> monthNames = {"January",   "February", "March",    "April",
                                                    "May",       "June",     "July",     "August",
                                                    "September", "October",  "November", "December"};

// 11 to 13 are tested before the last digit, which would otherwise give "11st"; 21 still gets
// "st".
std::string OrdinalSuffix(int day) {
  if (day >= 11 && day <= 13) return "th";
  switch (day % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

}  // namespace

std::string TodayText() { return DateLongText(TodayDate()); }

std::string DateLongText(const CalendarDate& date) {
  // Both indexes are unchecked: dayOfWeek must be 0 (Sunday) to 6, month 1 to 12.
  return std::string(dayNames[static_cast<std::size_t>(date.dayOfWeek)]) + ", " +
         monthNames[static_cast<std::size_t>(date.month - 1)] + " " + IntToText(date.day) + OrdinalSuffix(date.day) +
         ", " + IntToText(date.year);
}

std::string CentreText(std::string_view text, int width) {
  auto room = static_cast<std::size_t>(width);
  if (text.size() >= room) return std::string(text.substr(0, room));
  // Halving rounds down, so "abc" in 10 gets 3 blanks right and 4 left.
  std::size_t right = (room - text.size()) / 2;
  std::size_t left = room - text.size() - right;
  return std::string(left, ' ') + std::string(text) + std::string(right, ' ');
}

std::string FrameLine(std::string_view colours, char first, char joint, char last, std::span<const int> runs) {
  std::string line(colours);
  line += first;
  for (std::size_t cell = 0; cell < runs.size(); ++cell) {
    line.append(static_cast<std::size_t>(runs[cell]), '\xCD');
    // The last corner comes with the last run, so empty `runs` yield only the colours and `first`.
    line += cell + 1 < runs.size() ? joint : last;
  }
  return line;
}

std::array<std::string, 3> TitleBoxLines(std::string_view bbsName) {
  std::string rule = RepeatChar(77, '\xCD');
  return {"@1F@\xC9" + rule + "\xBB", "@1F@\xBA" + CentreText(bbsName, 77) + "\xBA", "@1F@\xC8" + rule + "\xBC"};
}

void CopyTextFile(TextReader& source, TextWriter& target) {
  std::string line;
  // The end is tested before each read, so a source already at its end writes no line.
  while (!TextAtEnd(source)) {
    ReadTextLine(source, line, maxTextLength);
    WriteTextLine(target, line);
  }
}

void CopyOwnTextFile(TextReader& source, TextWriter& target) {
  if (!CopyRestOfFile(source, target)) CopyTextFile(source, target);
}
