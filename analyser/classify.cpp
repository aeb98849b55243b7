/*
 * Sorts one activity log line at a time into the day's counters and the caller row being built.
 * ClassifyLine tries the logon phrases, then the phrases that only count, then the call events,
 * and brings the total up to date; one line may satisfy several of these. Counters and row are
 * global and carry over between lines: a logon fills the row, later lines mark it, and the line
 * with "Time Logged:" completes and writes it.
 */
#include "analyser/classify.h"

#include <string>
#include <string_view>

#include "analyser/caller_rows.h"
#include "analyser/start.h"
#include "platform/text.h"

DailyCounters counters;

namespace {

// A logon phrase: counts the logon, has the line parsed, sets the speed.
struct LogonPhrase {
  std::string_view phrase;
  std::int32_t DailyCounters::*counter;
  std::string_view baudText;
};

constexpr LogonPhrase localLogon = {"on locally", &DailyCounters::localLogons, "Local"};

constexpr LogonPhrase speedPhrases[] = {
    {"at 300 bps", &DailyCounters::baud300, "300"},
    {"at 1200 bps", &DailyCounters::baud1200, "1200"},
    {"at 2400 bps", &DailyCounters::baud2400, "2400"},
    {"at 4800 bps", &DailyCounters::baud4800, "4800"},
    {"at 9600 bps", &DailyCounters::baud9600, "9600"},
    {"at 14400 bps", &DailyCounters::baud14400, "14400"},
    {"at 16800 bps", &DailyCounters::baud16800, "16800"},
    {"at 19200 bps", &DailyCounters::baud19200, "19200"},
    {"at 38400 bps", &DailyCounters::baud38400, "38400"},
    {"at 57600 bps", &DailyCounters::baud57600, "57600"},
};

// A phrase that only counts.
struct CountedPhrase {
  std::string_view phrase;
  std::int32_t DailyCounters::*counter;
};

constexpr CountedPhrase countedPhrases[] = {
    {"downloaded from", &DailyCounters::downloads},
    {"UPLOADED via", &DailyCounters::uploads},
    {"DOOR #:", &DailyCounters::doorsRun},
    {"Fast Login access", &DailyCounters::fastLogons},
    {"Bulletin", &DailyCounters::bulletins},
    {"Birthday Greeting Displayed", &DailyCounters::birthdays},
};

// A call event: counts, sets its mark and the colour of name and place.
struct EventPhrase {
  std::string_view phrase;
  std::int32_t DailyCounters::*counter;
  std::string CallerRow::*mark;
  std::string_view markText;
  std::string_view nameColor;
};

constexpr EventPhrase eventPhrases[] = {
    {"EXCEEDED their time", &DailyCounters::exceededTime, &CallerRow::exceededMark, "@8C@X@0F@", "@0C@"},
    {"Auto logoff for NO ACTIVITY", &DailyCounters::sleepers, &CallerRow::sleeperMark, "@DE@S@0F@", "@5E@"},
    {"New user added", &DailyCounters::newUsers, &CallerRow::newUserMark, "@9F@N@0F@", "@1F@"},
    {"Off by DROPPING CARRIER", &DailyCounters::carrierDrops, &CallerRow::carrierMark, "@CF@C@0F@", "@4F@"},
};

bool Holds(std::string_view line, std::string_view phrase) { return line.find(phrase) != std::string_view::npos; }

void CountLogon(std::int32_t DailyCounters::*counter, std::string_view baudText) {
  ++(counters.*counter);
  ParseLogonLine();
  // Six is the width of the row's baud cell: "300" gets three blanks before it, "Local" one.
  callerRow.baudText = RightAlignText(baudText, 6);
}

// The digits of the first "at " + digits + " bps" in the line, or "".
std::string_view OtherSpeedDigits(std::string_view line) {
  // A " bps" without a speed phrase before it is passed over and the search goes on, so a stray
  // one does not hide a real speed further along.
  for (std::size_t at = line.find(" bps"); at != std::string_view::npos; at = line.find(" bps", at + 1)) {
    // The index counts from 0 and the position from 1, and the blank is stepped over, hence the 2.
    // In "at 28800 bps" the blank is at index 8, so 10 is passed and 1 comes back; the digits then
    // start at index 3 and run for 8 - 3 = 5 characters.
    int phrase = SpeedPhraseBefore(line, static_cast<int>(at) + 2);
    if (phrase != 0) {
      auto digits = static_cast<std::size_t>(phrase + 2);
      return line.substr(digits, at - digits);
    }
  }
  return {};
}

void ClassifyLogon(std::string_view line) {
  if (Holds(line, localLogon.phrase)) CountLogon(localLogon.counter, localLogon.baudText);
  bool listedSpeed = false;
  for (const LogonPhrase& speed : speedPhrases) {
    if (!Holds(line, speed.phrase)) continue;
    listedSpeed = true;
    CountLogon(speed.counter, speed.baudText);
  }
  // OtherSpeedDigits would find a listed speed as well, so without this return the same logon
  // would be counted twice.
  if (listedSpeed) return;
  std::string_view digits = OtherSpeedDigits(line);
  if (!digits.empty()) CountLogon(&DailyCounters::otherSpeeds, digits);
}

void ComputeTotalCalls() {
  const DailyCounters& c = counters;
  // Summed afresh rather than added to, so running this after every line cannot count a call
  // twice.
  std::int32_t total = c.baud300 + c.baud1200 + c.baud2400 + c.baud4800 + c.baud9600 + c.baud14400 +
                       c.baud16800 + c.baud19200 + c.baud38400 + c.baud57600 + c.otherSpeeds;
  char showLocals = run.settings.showLocals;
  if (showLocals != 'N' && showLocals != 'n') total += c.localLogons;
  counters.totalCalls = total;
}

// The minutes between "Time Logged:" and "with".
void TakeMinutes(std::string_view line) {
  int logged = FindText(line, "Time Logged:");
  int with = FindText(line, "with");
  // Skips the 12 characters of the phrase and one blank, and stops before the blank in front of
  // "with". For "Time Logged: 25 with" the positions are 1 and 17, so 2 characters are taken from
  // position 14: "25".
  callerRow.minutesText = RightAlignText(TakePiece(line, logged + 13, with - logged - 14), 4);
}

}  // namespace

void ClassifyLine() {
  std::string_view line = run.currentLine;
  ClassifyLogon(line);
  for (const CountedPhrase& counted : countedPhrases) {
    if (Holds(line, counted.phrase)) ++(counters.*counted.counter);
  }
  for (const EventPhrase& event : eventPhrases) {
    if (!Holds(line, event.phrase)) continue;
    ++(counters.*event.counter);
    callerRow.*event.mark = event.markText;
    // Each event has its own mark but they share this colour, so the last event taken before the
    // row is written decides it.
    callerRow.nameColor = event.nameColor;
  }
  ComputeTotalCalls();
  // Comes after the events, so that a mark set by this same line is in the row before
  // WriteCallerRow writes it and restores the defaults.
  if (Holds(line, "Time Logged:")) {
    TakeMinutes(line);
    WriteCallerRow();
  }
}
