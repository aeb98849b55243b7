#include "daily/classify.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "daily/phrase_search.h"
#include "platform/text/text.h"

namespace {

// A logon phrase: its counter and the speed the row shows.
struct LogonPhrase {
  std::string_view phrase;
  std::int64_t DailyCounters::*counter;
  std::string_view baudText;
};

constexpr LogonPhrase localLogon = {"on locally", &DailyCounters::localLogons, "Local"};

// The phrase tables stand one phrase a line.
// clang-format off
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
// clang-format on

// The phrases stand in the order of CallEvent, so that the found bits are
// the events' own.
constexpr bool EventsInTheirOrder() {
  for (std::size_t k = 0; k < std::size(eventPhrases); ++k) {
    if (static_cast<std::size_t>(eventPhrases[k].event) != k) return false;
  }
  return true;
}
static_assert(EventsInTheirOrder());
static_assert(std::size(speedPhrases) == 10 && otherSpeedFound == ListedSpeedFound(10));

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bits of a line's search result.
constexpr std::uint32_t localLogonBit = line_phrase_bits::localLogon;
constexpr std::uint32_t speedBit = line_phrase_bits::speed;
constexpr std::uint32_t timeLoggedBit = line_phrase_bits::timeLogged;
constexpr std::uint32_t skipBit = line_phrase_bits::skip;
// Where a logon line's "bps" stand, found once for the place's end and for
// the speeds: the first "bps" (an index, or npos), the first " bps"
// (FindBlankBps(line, 0)), and the speed phrase before that one
// (SpeedPhraseBefore, 0 when none). Most often the first "bps" is that of
// the first " bps".
struct BpsInLine {
  std::size_t first = std::string_view::npos;
  std::size_t firstBlank = std::string_view::npos;
  int phraseBeforeFirstBlank = 0;
};

BpsInLine FindBps(std::string_view line) {
  BpsInLine bps;
  bps.first = line.find("bps");
  if (bps.first == std::string_view::npos) return bps;
  bool blankFirst = bps.first > 0 && line[bps.first - 1] == ' ';
  bps.firstBlank = blankFirst ? bps.first - 1 : FindBlankBps(line, bps.first);
  if (bps.firstBlank != std::string_view::npos) {
    bps.phraseBeforeFirstBlank = SpeedPhraseBefore(line, static_cast<int>(bps.firstBlank) + 2);
  }
  return bps;
}

// Where the caller's place ends in a logon line (position from 1): at "on
// locally", or, in a line with a " bps", at the blank ahead of the speed
// phrase's "at" whatever the speed's digits; 0 when neither. The phrase
// search has told whether the line holds "on locally" at all. The "at" is
// that of the speed phrase before the first "bps"; a first "bps" without
// its blank has none.
int PlaceEnd(std::string_view line, bool onLocally, const BpsInLine& bps) {
  if (bps.firstBlank == std::string_view::npos) return onLocally ? FindText(line, "on locally") : 0;
  int first = static_cast<int>(bps.first) + 1;
  int at = bps.firstBlank + 1 == bps.first ? bps.phraseBeforeFirstBlank : 0;
  bool blankBeforeAt = at > 1 && line[static_cast<std::size_t>(at - 2)] == ' ';
  return blankBeforeAt ? at - 1 : first - 9;
}

// Every speed phrase ends in a digit and " bps"; which speed it is comes
// from the digits (see FindSpeeds).
constexpr std::string_view speedEnds[] = {"0 bps", "1 bps", "2 bps", "3 bps", "4 bps",
                                          "5 bps", "6 bps", "7 bps", "8 bps", "9 bps"};

PhraseSet MakeLinePhrases() {
  PhraseSet set;
  for (std::string_view skipText : skipTexts) AddPhrase(set, {skipText, skipBit});
  AddPhrase(set, {localLogon.phrase, localLogonBit});
  for (std::string_view end : speedEnds) AddPhrase(set, {end, speedBit});
  for (std::size_t k = 0; k < std::size(countedPhrases); ++k)
    AddPhrase(set, {countedPhrases[k].phrase, line_phrase_bits::Counted(k)});
  for (std::size_t k = 0; k < std::size(eventPhrases); ++k)
    AddPhrase(set, {eventPhrases[k].phrase, line_phrase_bits::Event(k)});
  AddPhrase(set, {"Time Logged:", timeLoggedBit});
  return set;
}

const PhraseSet linePhrases = MakeLinePhrases();

// The speeds of a line: bit k for each listed speed phrase it holds
// (speedPhrases[k]), and the digits of its first "at " + digits + " bps".
struct SpeedsInLine {
  std::uint32_t listed = 0;
  std::string_view firstDigits;
};

// A line holds "at 300 bps" exactly when one of its " bps" ends the
// speed phrase "at " + digits + " bps" that is "at 300 bps", so walking the
// " bps" finds every listed speed phrase, from the first one on.
SpeedsInLine FindSpeeds(std::string_view line, const BpsInLine& bps) {
  SpeedsInLine speeds;
  for (std::size_t at = bps.firstBlank; at != std::string_view::npos; at = FindBlankBps(line, at + 1)) {
    int phrase = at == bps.firstBlank ? bps.phraseBeforeFirstBlank : SpeedPhraseBefore(line, static_cast<int>(at) + 2);
    if (phrase == 0) continue;
    auto start = static_cast<std::size_t>(phrase - 1);
    std::string_view spoken = line.substr(start, at + 4 - start);  // "at " + digits + " bps"
    if (speeds.firstDigits.empty()) speeds.firstDigits = spoken.substr(3, spoken.size() - 7);
    for (std::size_t k = 0; k < std::size(speedPhrases); ++k) {
      if (speedPhrases[k].phrase == spoken) speeds.listed |= 1u << k;
    }
  }
  return speeds;
}

// The logons of a logon line, as FindLogons gives them: small enough to
// come back in two registers, so that the findings need no place in
// memory.
struct LogonsFound {
  std::uint32_t logons = 0;
  std::int32_t placeEnd = 0;
  std::uint32_t otherStart = 0;  // a speed of no column of its own: its digits in the line
  std::uint32_t otherLength = 0;
};
static_assert(sizeof(LogonsFound) <= 16);

// Out of line, as are the minutes below: most lines hold neither, and the
// path of those stays a few steps (without both, all that each needs would
// be saved and restored for every line).
[[gnu::noinline]] LogonsFound FindLogons(std::string_view line, std::uint32_t found) {
  LogonsFound logons;
  BpsInLine bps = FindBps(line);
  logons.placeEnd = PlaceEnd(line, found & localLogonBit, bps);
  if (found & localLogonBit) logons.logons |= localLogonFound;
  if (!(found & speedBit)) return logons;
  SpeedsInLine speeds = FindSpeeds(line, bps);
  if (speeds.listed != 0) {
    logons.logons |= speeds.listed * ListedSpeedFound(0);
  } else if (!speeds.firstDigits.empty()) {
    logons.logons |= otherSpeedFound;
    logons.otherStart = static_cast<std::uint32_t>(speeds.firstDigits.data() - line.data());
    logons.otherLength = static_cast<std::uint32_t>(speeds.firstDigits.size());
  }
  return logons;
}

// The speed the row shows: that of the last logon phrase taken, a speed of
// no column of its own, else the fastest listed, else "Local".
std::string_view SpeedTextOf(std::string_view line, const LogonsFound& logons) {
  // The digits lie in the line: taken without substr, whose call (the
  // path is rare) would put the line on the stack, and a guard on it.
  if (logons.logons & otherSpeedFound) return {line.data() + logons.otherStart, logons.otherLength};
  std::uint32_t listed = logons.logons / ListedSpeedFound(0);
  if (listed != 0) return speedPhrases[std::bit_width(listed) - 1].baudText;
  return localLogon.baudText;
}

// The call's minutes, between "Time Logged:" and "with".
[[gnu::noinline]] std::string_view MinutesOf(std::string_view line) {
  int logged = FindText(line, "Time Logged:");
  int with = FindText(line, "with");
  return TakePiece(line, logged + 13, with - logged - 14);
}

// Everything ClassifyLine says of a line that is not skipped, given what
// it holds.
LineFindings FindingsOf(std::string_view line, std::uint32_t found) {
  LineFindings findings = found & (localLogonBit | speedBit) ? ClassifyLogon(line, found) : CountedAndMarked(found);
  if (found & timeLoggedBit) {
    findings.timeLogged = true;
    findings.minutes = MinutesOf(line);
  }
  return findings;
}

// The total of calls: every logon, the local ones only where they are not
// hidden.
void SumTotalCalls(DailyCounters& c, bool localsHidden) {
  std::int64_t total = c.baud300 + c.baud1200 + c.baud2400 + c.baud4800 + c.baud9600 + c.baud14400 + c.baud16800 +
                       c.baud19200 + c.baud38400 + c.baud57600 + c.otherSpeeds;
  if (!localsHidden) total += c.localLogons;
  c.totalCalls = total;
}

// The counter of each bit of LineFindings::logons.
constexpr auto logonCounters = [] {
  std::array<std::int64_t DailyCounters::*, 12> counters{};
  counters[0] = localLogon.counter;
  for (std::size_t k = 0; k < std::size(speedPhrases); ++k) counters[1 + k] = speedPhrases[k].counter;
  counters[11] = &DailyCounters::otherSpeeds;
  return counters;
}();

// Where the line's first logon phrase begins (an index): "on locally", or
// "at " + digits + " bps" whatever the speed; npos when it holds none.
std::size_t FirstLogonPhrase(std::string_view line) {
  std::size_t first = line.find(localLogon.phrase);
  for (std::size_t at = FindBlankBps(line, 0); at != std::string_view::npos && at < first;
       at = FindBlankBps(line, at + 1)) {
    int phrase = SpeedPhraseBefore(line, static_cast<int>(at) + 2);
    if (phrase != 0) return std::min(first, static_cast<std::size_t>(phrase - 1));
  }
  return first;
}

// Whether the line, which holds a skip text, is skipped: it is unless
// every skip text in it stands wholly in a logon line's name and place
// (from position 7 up to its first logon phrase), which are the caller's
// own words (a LEVENTHAL, an EVENTIDE), not the BBS's. Out of line: few
// lines hold a skip text.
[[gnu::noinline]] bool SkipsLine(std::string_view line, std::uint32_t found) {
  if (!(found & (localLogonBit | speedBit))) return true;
  constexpr std::size_t nameStart = 6;
  std::size_t placeEnd = FirstLogonPhrase(line);
  if (placeEnd == std::string_view::npos) return true;
  for (std::string_view skipText : skipTexts) {
    for (std::size_t at = line.find(skipText); at != std::string_view::npos; at = line.find(skipText, at + 1)) {
      if (at < nameStart || at + skipText.size() > placeEnd) return true;
    }
  }
  return false;
}

}  // namespace

int SpeedPhraseBefore(std::string_view line, int bpsPosition) {
  int i = bpsPosition - 2;  // index of the blank before "bps"
  if (i < 0 || line[static_cast<std::size_t>(i)] != ' ') return 0;
  int digitsEnd = i;
  while (i > 0 && IsDigit(line[static_cast<std::size_t>(i - 1)])) --i;
  if (i == digitsEnd || i < 3 || line.substr(static_cast<std::size_t>(i - 3), 3) != "at ") return 0;
  return i - 2;
}

std::size_t FindBlankBps(std::string_view line, std::size_t from) {
  for (std::size_t at = line.find("bps", from + 1); at != std::string_view::npos; at = line.find("bps", at + 1)) {
    if (line[at - 1] == ' ') return at - 1;
  }
  return std::string_view::npos;
}

std::uint32_t FindLinePhrases(std::string_view line) { return FindPhrases(linePhrases, line); }

LineFindings ClassifyOther(std::string_view line, std::uint32_t found, bool skipping) {
  if (skipping && (found & skipBit) && SkipsLine(line, found)) {
    LineFindings skipped;
    skipped.skipped = true;
    return skipped;
  }
  return FindingsOf(line, found);
}

LineFindings ClassifyLogon(std::string_view line, std::uint32_t found) {
  LineFindings findings = CountedAndMarked(found);
  LogonsFound logons = FindLogons(line, found);
  findings.logons = logons.logons;
  findings.placeEnd = logons.placeEnd;
  findings.speedText = SpeedTextOf(line, logons);
  return findings;
}

LineFindings ClassifyTimeLogged(std::string_view line, std::uint32_t found) {
  LineFindings findings = CountedAndMarked(found);
  findings.timeLogged = true;
  findings.minutes = MinutesOf(line);
  return findings;
}

void CountLogons(DailyCounters& counters, std::uint32_t logons, bool localsHidden) {
  // Only a logon line moves the counters that make the total of calls.
  while (logons != 0) ++(counters.*logonCounters[TakeLowestBit(logons)]);
  SumTotalCalls(counters, localsHidden);
}

int CallsOf(const LineFindings& findings, bool localsHidden) {
  std::uint32_t calls = localsHidden ? findings.logons & ~localLogonFound : findings.logons;
  return std::popcount(calls);
}
