// What a line of the activity log holds: the classifier reads it and says
// so, and changes nothing. The analyser's scan gives its findings to the
// counters and the callers-table row, TVNHIST's day count to the counters
// and the hours.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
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
// line.
struct LineFindings {
  bool skipped = false;
  std::uint32_t logons = 0;    // the logons found, one bit each (see above)
  int placeEnd = 0;            // with a logon: where the caller's place ends (from 1)
  std::string_view speedText;  // with a logon: the speed the row shows, that of the last logon phrase
  std::uint32_t counted = 0;   // bit k: the k-th of the phrases that only count
  std::uint32_t events = 0;    // bit k: CallEvent k
  bool timeLogged = false;     // the call's last line, "Time Logged:"
  std::string_view minutes;    // then its text between "Time Logged:" and "with"
};

inline constexpr std::uint32_t EventFound(CallEvent event) { return 1u << static_cast<unsigned>(event); }

// The index of the lowest bit set in `bits`, which is cleared: the bits of
// the findings walked in their order, the few that are set alone.
inline std::size_t TakeLowestBit(std::uint32_t& bits) {
  auto k = static_cast<std::size_t>(std::countr_zero(bits));
  bits &= bits - 1;
  return k;
}

// The phrases the line holds, as bits that ClassifyFound reads: 0 for
// none.
std::uint32_t FindLinePhrases(std::string_view line);

// ClassifyLine for a line that holds some phrase.
LineFindings ClassifyFound(std::string_view line, std::uint32_t found, bool skipping);

// Searches the line for every phrase once and says what it holds. With
// `skipping`, a line that holds a skip text outside a caller's name and
// place is skipped: the scan's loop skips, the line read last does not.
// Most lines hold no phrase: their path is the search and one test, here
// where every reader compiles it in, and no findings to fill.
inline LineFindings ClassifyLine(std::string_view line, bool skipping) {
  std::uint32_t found = FindLinePhrases(line);
  if (found == 0) [[likely]] return {};
  return ClassifyFound(line, found, skipping);
}

// True when the findings move a counter.
inline bool CountsAnything(const LineFindings& findings) {
  return (findings.logons | findings.counted | findings.events) != 0;
}

// CountFindings for findings that move a counter.
void CountFound(DailyCounters& counters, const LineFindings& findings, bool localsHidden);

// The findings counted into the day's counters; the total of calls summed
// again after a logon line, with the local logons or without them.
inline void CountFindings(DailyCounters& counters, const LineFindings& findings, bool localsHidden) {
  if (CountsAnything(findings)) CountFound(counters, findings, localsHidden);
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
