/*
 * Builds the JSON text of the kept days and, when asked, streams a day's callers after it. The
 * days are made as one string that lacks its closing brace, so either entry point can finish it:
 * one closes it at once, the other first appends a "callers" member. Calls are read one at a time
 * and put into the output in small pieces.
 */
#include "history/history_json.h"

#include <utility>

#include "platform/text/cp437.h"
#include "platform/text/text.h"

namespace {

// Everything of the document but its closing brace.
std::string DaysJson(const std::vector<HistoryDay>& days, bool localsHidden) {
  // The flag is the reverse of localsHidden. It alone tells a reader that local logons are hidden,
  // as the loop below writes the counters in either case.
  std::string json = "{\n  \"localLogonsShown\": ";
  json += localsHidden ? "false" : "true";
  json += ",\n  \"days\": [";
  for (std::size_t k = 0; k < days.size(); ++k) {
    const HistoryDay& day = days[k];
    json += k == 0 ? "\n" : ",\n";
    json += "    {\"date\": \"" + DateText(day.date) + "\"";
    for (const CounterField& field : counterFields) {
      json += ", \"" + std::string(field.name) + "\": " + IntToText(day.counters.*field.counter);
    }
    json += ", \"hours\": [";
    for (std::size_t hour = 0; hour < day.hours.size(); ++hour) {
      if (hour > 0) json += ", ";
      json += IntToText(day.hours[hour]);
    }
    json += "]}";
  }
  // Without days the array closes on its own line, as "days": [].
  json += days.empty() ? "]" : "\n  ]";
  return json;
}

// A text of code page 437 as a JSON string of UTF-8.
void PutJsonText(HistoryOutput& output, std::string_view text) {
  PutOutput(output, "\"");
  for (char character : text) {
    // A quote or backslash would end or alter the JSON string, so a backslash goes before it: A"B
    // is put out as "A\"B".
    if (character == '"' || character == '\\') PutOutput(output, "\\");
    PutOutput(output, Cp437ToUtf8(static_cast<unsigned char>(character)));
  }
  PutOutput(output, "\"");
}

// The call's object, piece by piece into the output, so that a call makes
// no new texts.
void PutCall(HistoryOutput& output, const DayCall& call) {
  // The keys carry the punctuation: the first opens the object, the others begin with the comma
  // that parts them from the cell before.
  const std::pair<std::string_view, const std::string*> cells[] = {
      {"{\"time\": ", &call.time},    {", \"name\": ", &call.name},       {", \"place\": ", &call.place},
      {", \"speed\": ", &call.speed}, {", \"minutes\": ", &call.minutes},
  };
  for (const auto& [key, text] : cells) {
    PutOutput(output, key);
    PutJsonText(output, *text);
  }
  PutOutput(output, ", \"marks\": [");
  bool first = true;
  for (const CallMark& mark : callMarks) {
    // The comma depends on the first mark that is set, not on the first of callMarks, as unset
    // ones are skipped.
    if (!(call.*mark.flag)) continue;
    PutOutput(output, first ? "\"" : ", \"");
    PutOutput(output, mark.name);
    PutOutput(output, "\"");
    first = false;
  }
  PutOutput(output, "], \"node\": ");
  if (call.node.empty()) {
    PutOutput(output, "null");
  } else {
    PutJsonText(output, call.node);
  }
  PutOutput(output, "}");
}

}  // namespace

std::string HistoryJson(const std::vector<HistoryDay>& days, bool localsHidden) {
  return DaysJson(days, localsHidden) + "\n}\n";
}

void WriteHistoryJson(HistoryOutput& output, const std::vector<HistoryDay>& days, bool localsHidden,
                      const CalendarDate& date, DayCallers* callers) {
  if (callers == nullptr) {
    PutOutput(output, HistoryJson(days, localsHidden));
    return;
  }
  PutOutput(output, DaysJson(days, localsHidden));
  PutOutput(output, ",\n  \"callers\": {\"date\": \"" + DateText(date) + "\", \"calls\": [");
  DayCall call;
  bool first = true;
  while (NextDayCall(*callers, call)) {
    PutOutput(output, first ? "\n    " : ",\n    ");
    PutCall(output, call);
    first = false;
  }
  // If first is still true no call was read, and the array closes at once as [].
  PutOutput(output, first ? "]}\n}\n" : "\n  ]}\n}\n");
}
