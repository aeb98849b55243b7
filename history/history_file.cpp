#include "history/history_file.h"

#include <algorithm>
#include <cstdio>

#include "platform/files/dos_paths.h"
#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "platform/system/runtime_error.h"
#include "platform/text/byte_scan.h"
#include "platform/text/text.h"

namespace {

// The date, the counters and the hours.
constexpr std::size_t fieldsOfDay = 1 + counterFields.size() + 24;

// Longer than any line of a day, whose counts have at most 15 digits (so
// that the page's sums of them cannot overflow).
constexpr std::size_t lineCapacity = 2048;
// Even 31 days of the largest count add up to less than 3.1 * 10^16, far below the 64-bit limit of
// about 9.2 * 10^18.
constexpr std::size_t maxDigits = 15;

std::string HourName(std::size_t hour) {
  char name[8];
  std::snprintf(name, sizeof name, "hour%02zu", hour);
  return name;
}

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table unchecked; ReadDate tests it first.
int DaysInMonth(int year, int month) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

// The date of "YYYY-MM-DD", false when the text is none.
bool ReadDate(std::string_view text, CalendarDate& date) {
  // The exact length is tested first, so the fixed positions and substrings below stay inside the
  // text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  std::int64_t year = 0, month = 0, day = 0;
  if (!DigitsToInt(text.substr(0, 4), 4, year) || !DigitsToInt(text.substr(5, 2), 2, month) ||
      !DigitsToInt(text.substr(8, 2), 2, day)) {
    return false;
  }
  date = {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), 0};
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1) return false;
  if (date.day > DaysInMonth(date.year, date.month)) return false;
  // The date is valid by now, so the round trip leaves it unchanged and only fills in the day of
  // the week, set to 0 above.
  date = DateOfDayNumber(DayNumber(date));
  return true;
}

namespace {

// The one error stop of a line that is not a day of a history.
[[noreturn]] void StopAtLine(const TextReader& file, std::size_t lineNumber, std::string_view what) {
  RuntimeError(invalidNumericFormat,
               FileLocation("line " + std::to_string(lineNumber) + " of", file.name, file.nativePath) + ": " +
                   std::string(what));
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The line's comma-separated fields, each without the double quotes that a
// spreadsheet may put around it; `quoted` tells which had them. A quote
// that does not enclose a whole field, or a byte order mark past the
// file's start, stops at the line, saying what it is.
std::vector<std::string_view> SplitFields(const TextReader& file, std::size_t lineNumber, std::string_view line,
                                          std::vector<bool>& quoted) {
  if (line.find(byteOrderMark) != std::string_view::npos) {
    StopAtLine(file, lineNumber, "the line holds a byte order mark (EF BB BF), which only the file's start may");
  }
  std::vector<std::string_view> fields;
  quoted.clear();
  for (std::size_t start = 0;;) {
    std::size_t comma = line.find(',', start);
    std::size_t length = comma == std::string_view::npos ? std::string_view::npos : comma - start;
    std::string_view field = line.substr(start, length);
    bool enclosed = field.size() >= 2 && field.front() == '"' && field.back() == '"';
    if (enclosed) field = field.substr(1, field.size() - 2);
    if (field.find('"') != std::string_view::npos) {
      StopAtLine(file, lineNumber,
                 "field " + std::to_string(fields.size() + 1) + " has a double quote that does not enclose it whole");
    }
    fields.push_back(field);
    quoted.push_back(enclosed);
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// The header's fields, as a history's header names them.
std::vector<std::string> HeaderFields() {
  std::vector<std::string> fields = {"date"};
  for (const CounterField& field : counterFields) fields.emplace_back(field.name);
  for (std::size_t hour = 0; hour < 24; ++hour) fields.push_back(HourName(hour));
  return fields;
}

// Reads the header line into the form: its byte order mark and its quotes.
void ReadHeader(const TextReader& file, std::string_view header, HistoryForm& form) {
  if (header.starts_with("\xFF\xFE") || header.starts_with("\xFE\xFF")) {
    StopAtLine(file, 1, "the file is UTF-16 text (it begins with a byte order mark FF FE or FE FF), not a history");
  }
  form.byteOrderMark = header.starts_with(byteOrderMark);
  if (form.byteOrderMark) header.remove_prefix(byteOrderMark.size());
  std::vector<std::string_view> fields = SplitFields(file, 1, header, form.headerQuoted);
  std::vector<std::string> expected = HeaderFields();
  if (!std::equal(fields.begin(), fields.end(), expected.begin(), expected.end())) {
    StopAtLine(file, 1, "the file is no history of TVNHIST (its header differs)");
  }
}

HistoryDay ReadDay(const TextReader& file, std::size_t lineNumber, std::string_view line, std::vector<bool>& quoted) {
  if (line.size() >= lineCapacity) StopAtLine(file, lineNumber, "the line is too long for a day");
  std::vector<std::string_view> fields = SplitFields(file, lineNumber, line, quoted);
  if (fields.size() != fieldsOfDay) {
    StopAtLine(file, lineNumber,
               "the line has " + std::to_string(fields.size()) + " fields, not " + std::to_string(fieldsOfDay));
  }
  HistoryDay day;
  if (!ReadDate(fields[0], day.date)) StopAtLine(file, lineNumber, "the line begins with no date YYYY-MM-DD");
  for (std::size_t k = 1; k < fieldsOfDay; ++k) {
    std::int64_t value = 0;
    if (!DigitsToInt(fields[k], maxDigits, value)) {
      StopAtLine(file, lineNumber, "field " + std::to_string(k + 1) + " is no count");
    }
    if (k <= counterFields.size()) {
      day.counters.*counterFields[k - 1].counter = value;
    } else {
      day.hours[k - 1 - counterFields.size()] = value;
    }
  }
  return day;
}

}  // namespace

std::int64_t DayNumber(const CalendarDate& date) {
  // Days from the civil date, with March as the first month of the year.
  std::int64_t year = date.year - (date.month <= 2);
  // The 399 makes the division round down for negative years: -1 gives era -1 and year 399 of it,
  // where plain division would give era 0.
  std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  std::int64_t yearOfEra = year - era * 400;
  // Counting from March puts the leap day last, so it shifts no other month. (153 * m + 2) / 5
  // gives the days before month m: 0 for March, 31 for April, 61 for May.
  std::int64_t dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146097 days. For 1970-01-01 the era is 4 and the day of the era 135080, so
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

// The inverse of DayNumber, by the same eras and March-based years; a change to one needs the
// matching change in the other.
CalendarDate DateOfDayNumber(std::int64_t number) {
  std::int64_t shifted = number + 719468;
  std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  std::int64_t dayOfEra = shifted - era * 146097;
  // Leap days are taken out before dividing, or the last day of a leap year would fall into the
  // next: day 1460 gives 1459 / 365 = 3, not 4.
  std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  std::int64_t monthShifted = (5 * dayOfYear + 2) / 153;
  CalendarDate date;
  date.day = static_cast<int>(dayOfYear - (153 * monthShifted + 2) / 5 + 1);
  date.month = static_cast<int>(monthShifted < 10 ? monthShifted + 3 : monthShifted - 9);
  // January and February close the March-based year, so their civil year is one higher.
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2));
  // 1970-01-01 was a Thursday.
  date.dayOfWeek = static_cast<int>(((number % 7) + 7 + 4) % 7);
  return date;
}

// The zero padding matters: ReadDate accepts exactly ten characters.
std::string DateText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Whether the file's first line ends in LF alone (else in CR LF, or is the
// only line), from the reader's first block, which holds it.
bool FirstLineEndsInLf(TextReader& file) {
  if (TextAtEnd(file)) return false;
  const char* bytes = file.buffer.data();
  const char* end = FindLineEnd(bytes, bytes + file.filled);
  return end < bytes + file.filled && *end == '\n';
}

std::vector<HistoryDay> ReadHistory(std::string_view path, HistoryForm* form) {
  TextReader file;
  try {
    OpenTextReader(file, path);
  } catch (const RuntimeStop& stop) {
    if (stop.number == fileNotFound) return {};  // the first run: a history begins
    throw;
  }
  if (TextAtEnd(file)) return {};  // an empty file: a history with no day yet
  HistoryForm read;
  read.lfAlone = FirstLineEndsInLf(file);
  ReadHeader(file, NextTextLine(file, lineCapacity), read);
  std::vector<HistoryDay> days;
  std::vector<bool> quoted;
  for (std::size_t lineNumber = 2; !TextAtEnd(file); ++lineNumber) {
    std::string_view line = NextTextLine(file, lineCapacity);
    if (line.empty()) continue;  // a spreadsheet's blank line
    HistoryDay day = ReadDay(file, lineNumber, line, quoted);
    if (!days.empty() && DayNumber(day.date) == DayNumber(days.back().date)) {
      StopAtLine(file, lineNumber, "the date " + DateText(day.date) + " comes twice");
    }
    if (!days.empty() && DayNumber(day.date) < DayNumber(days.back().date)) {
      StopAtLine(file, lineNumber, "the date " + DateText(day.date) + " is out of order");
    }
    if (days.empty()) read.dayQuoted = quoted;
    // Only the newest days are kept: the older are given up as the file is
    // read, a batch at a time, rather than held to its end.
    if (days.size() == 2 * maxHistoryDays) days.erase(days.begin(), days.begin() + maxHistoryDays);
    days.push_back(day);
  }
  CloseTextReader(file);
  if (days.size() > maxHistoryDays) days.erase(days.begin(), days.end() - maxHistoryDays);
  if (form != nullptr) *form = read;
  return days;
}

void KeepDay(std::vector<HistoryDay>& days, const HistoryDay& day) {
  auto place =
      std::lower_bound(days.begin(), days.end(), DayNumber(day.date),
                       [](const HistoryDay& kept, std::int64_t number) { return DayNumber(kept.date) < number; });
  if (place != days.end() && DayNumber(place->date) == DayNumber(day.date)) {
    *place = day;
  } else {
    days.insert(place, day);
  }
  if (days.size() > maxHistoryDays) days.erase(days.begin(), days.end() - maxHistoryDays);
}

namespace {

// The fields as one line of the file's form: each in double quotes where
// the form's line had it so, ended as its lines end.
std::string FormLine(const std::vector<std::string>& fields, const std::vector<bool>& quoted, const HistoryForm& form) {
  std::string line;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) line += ',';
    bool enclosed = k < quoted.size() && quoted[k];
    line += enclosed ? '"' + fields[k] + '"' : fields[k];
  }
  return line + (form.lfAlone ? "\n" : "\r\n");
}

}  // namespace

void WriteHistory(std::string_view path, const std::vector<HistoryDay>& days, const HistoryForm& form) {
  TextWriter file;
  CreateTextWriter(file, path, /*safeReplace*/ true);
  if (form.byteOrderMark) WriteTextPiece(file, byteOrderMark);
  WriteTextPiece(file, FormLine(HeaderFields(), form.headerQuoted, form));
  for (const HistoryDay& day : days) {
    std::vector<std::string> fields = {DateText(day.date)};
    for (const CounterField& field : counterFields) fields.push_back(IntToText(day.counters.*field.counter));
    for (std::int64_t calls : day.hours) fields.push_back(IntToText(calls));
    WriteTextPiece(file, FormLine(fields, form.dayQuoted, form));
  }
  CloseTextWriter(file);
}
