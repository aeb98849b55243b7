// What a line of the activity log holds: the classifier reads it and says
// so, and changes nothing. The analyser's scan gives its findings to the
// counters and the callers-table row, TVNHIST's day count to the counters
// and the hours.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "daily/daily_counters.h"

// The texts that make the scan skip a line, case-sensitive, anywhere in it
// but in a logon line's name and place (from position 7 up to its first
// logon phrase, "on locally" or "at " + digits + " bps"): there they are a
// caller's own words.
inline constexpr std::string_view skipTexts[] = {"READY FOR CALLS", "EVENT"};

// The call events, each marking the row written next with its own mark and
// the colour of the caller's name and place.
enum class CallEvent { exceededTime, sleeper, newUser, droppedCarrier };
inline constexpr std::size_t callEventCount = 4;

// The logons a line may count, as bits of LineFindings::logons: a local
// logon, each listed speed (300 up to 57600 bps, in that order) and a
// speed without a column of its own.
inline constexpr std::uint32_t localLogonFound = 1u << 0;
inline constexpr std::uint32_t ListedSpeedFound(std::size_t k) { return 1u << (1 + k); }
inline constexpr std::uint32_t otherSpeedFound = 1u << 11;

// What a line held. A line with none of the phrases has no bit set and
// empty texts; a skipped line only `skipped`. The texts are parts of the
// line. The bits come first: a line that only counts or marks sets no
// more, and its findings stay in registers.
struct LineFindings {
  std::uint32_t counted = 0;  // bit k: countedPhrases[k]
  std::uint32_t events = 0;   // bit k: CallEvent k
  std::uint32_t logons = 0;   // the logons found, one bit each (see above)
  bool skipped = false;
  bool timeLogged = false;     // the call's last line, "Time Logged:"
  int placeEnd = 0;            // with a logon: where the caller's place ends (from 1)
  std::string_view speedText;  // with a logon: the speed the row shows, that of the last logon phrase
  std::string_view minutes;    // with timeLogged: its text between "Time Logged:" and "with"
};

// A phrase that only counts.
struct CountedPhrase {
  std::string_view phrase;
  std::int64_t DailyCounters::*counter;
};

// The phrase tables stand one phrase a line.
// clang-format off
inline constexpr CountedPhrase countedPhrases[] = {
    {"downloaded from", &DailyCounters::downloads},
    {"UPLOADED via", &DailyCounters::uploads},
    {"DOOR #:", &DailyCounters::doorsRun},
    {"Fast Login access", &DailyCounters::fastLogons},
    {"Bulletin", &DailyCounters::bulletins},
    {"Birthday Greeting Displayed", &DailyCounters::birthdays},
};
// clang-format on

// A call event: counts, and marks the row written next.
struct EventPhrase {
  std::string_view phrase;
  std::int64_t DailyCounters::*counter;
  CallEvent event;
};

inline constexpr EventPhrase eventPhrases[] = {
    {"EXCEEDED their time", &DailyCounters::exceededTime, CallEvent::exceededTime},
    {"Auto logoff for NO ACTIVITY", &DailyCounters::sleepers, CallEvent::sleeper},
    {"New user added", &DailyCounters::newUsers, CallEvent::newUser},
    {"Off by DROPPING CARRIER", &DailyCounters::carrierDrops, CallEvent::droppedCarrier},
};
static_assert(std::size(eventPhrases) == callEventCount);

// The bits of FindLinePhrases' result: one for "on locally", one for some
// "DIGIT bps" (the line may name a speed), one for "Time Logged:", one for
// a skip text, then a bit for each counted phrase and each event.
namespace line_phrase_bits {
inline constexpr std::uint32_t localLogon = 1u << 0;
inline constexpr std::uint32_t speed = 1u << 1;
inline constexpr std::uint32_t timeLogged = 1u << 2;
inline constexpr std::uint32_t skip = 1u << 3;
inline constexpr std::uint32_t Counted(std::size_t k) { return 1u << (4 + k); }
inline constexpr std::uint32_t Event(std::size_t k) { return 1u << (4 + std::size(countedPhrases) + k); }
inline constexpr std::uint32_t counted = Counted(std::size(countedPhrases)) - Counted(0);
inline constexpr std::uint32_t events = Event(std::size(eventPhrases)) - Event(0);
}  // namespace line_phrase_bits

inline constexpr std::uint32_t EventFound(CallEvent event) { return 1u << static_cast<unsigned>(event); }

// The index of the lowest bit set in `bits`, which is cleared: the bits of
// the findings walked in their order, the few that are set alone.
inline std::size_t TakeLowestBit(std::uint32_t& bits) {
  auto k = static_cast<std::size_t>(std::countr_zero(bits));
  bits &= bits - 1;
  return k;
}

// The phrases the line holds, as bits (see line_phrase_bits): 0 for none.
std::uint32_t FindLinePhrases(std::string_view line);

// ClassifyFound for a line that holds a logon, "Time Logged:" or a skip
// text.
LineFindings ClassifyOther(std::string_view line, std::uint32_t found, bool skipping);

// ClassifyLine for a line that holds some phrase. Most of those hold only
// phrases that count or mark (OnlyCountsOrMarks): their findings are the
// bits alone, made here where every reader compiles them in.
inline bool OnlyCountsOrMarks(std::uint32_t found) {
  return (found & ~(line_phrase_bits::counted | line_phrase_bits::events)) == 0;
}

// The findings of a line that only counts or marks: its bits alone.
inline LineFindings CountedAndMarked(std::uint32_t found) {
  namespace bits = line_phrase_bits;
  LineFindings findings;
  findings.counted = (found & bits::counted) / bits::Counted(0);
  findings.events = (found & bits::events) / bits::Event(0);
  return findings;
}

// A call's last line with no logon and no skip text, the most of the
// other lines: besides the bits, only its minutes are found.
inline bool OnlyTimeLogged(std::uint32_t found) {
  return (found & ~(line_phrase_bits::counted | line_phrase_bits::events)) == line_phrase_bits::timeLogged;
}

// ClassifyFound for such a line.
LineFindings ClassifyTimeLogged(std::string_view line, std::uint32_t found);

// A logon line with no "Time Logged:" and no skip text, the most of the
// rest: besides the bits, only its logons are found.
inline bool OnlyLogon(std::uint32_t found) {
  namespace bits = line_phrase_bits;
  return (found & ~(bits::counted | bits::events | bits::localLogon | bits::speed)) == 0 &&
         (found & (bits::localLogon | bits::speed)) != 0;
}

// ClassifyFound for such a line.
LineFindings ClassifyLogon(std::string_view line, std::uint32_t found);

inline LineFindings ClassifyFound(std::string_view line, std::uint32_t found, bool skipping) {
  if (OnlyCountsOrMarks(found)) return CountedAndMarked(found);
  if (OnlyTimeLogged(found)) return ClassifyTimeLogged(line, found);
  if (OnlyLogon(found)) return ClassifyLogon(line, found);
  return ClassifyOther(line, found, skipping);
}

// Searches the line for every phrase once and says what it holds. With
// `skipping`, a line that holds a skip text outside a caller's name and
// place is skipped: the scan's loop skips, the line read last does not.
// Most lines hold no phrase: their path is the search and one test, here
// where every reader compiles it in, and no findings to fill.
inline LineFindings ClassifyLine(std::string_view line, bool skipping) {
  std::uint32_t found = FindLinePhrases(line);
  if (found == 0) [[likely]]
    return {};
  return ClassifyFound(line, found, skipping);
}

// The logons of the line counted, one each, and the total of calls summed
// again, with the local logons or without them.
void CountLogons(DailyCounters& counters, std::uint32_t logons, bool localsHidden);

// The findings counted into the day's counters. The counted phrases and
// the events are counted here, in every reader: a line with a logon is
// one of several.
inline void CountFindings(DailyCounters& counters, const LineFindings& findings, bool localsHidden) {
  if (findings.logons) CountLogons(counters, findings.logons, localsHidden);
  for (std::uint32_t counted = findings.counted; counted != 0;) {
    ++(counters.*countedPhrases[TakeLowestBit(counted)].counter);
  }
  for (std::uint32_t events = findings.events; events != 0;) {
    ++(counters.*eventPhrases[TakeLowestBit(events)].counter);
  }
}

// The calls the line adds to the day's total: one a logon, a local logon
// only where the locals are not hidden.
int CallsOf(const LineFindings& findings, bool localsHidden);

// Position (from 1) of the "at" of the speed phrase "at " + digits + " "
// that ends just before position `bpsPosition` (from 1); 0 when none.
int SpeedPhraseBefore(std::string_view line, int bpsPosition);

// The index of the first " bps" in the line at or after index `from`, or
// npos. Looks for "bps" and then at the blank before it: a search for the
// blank first would stop at every word.
std::size_t FindBlankBps(std::string_view line, std::size_t from);
