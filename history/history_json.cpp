#include "history/history_json.h"

#include "platform/cp437.h"

namespace {

// Everything of the document but its closing brace.
std::string DaysJson(const std::vector<HistoryDay>& days) {
  std::string json = "{\n  \"localLogonsShown\": ";
  json += LocalsHidden() ? "false" : "true";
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
  json += days.empty() ? "]" : "\n  ]";
  return json;
}

// A text of code page 437 as a JSON string of UTF-8.
std::string JsonText(std::string_view text) {
  std::string json = "\"";
  for (char character : text) {
    if (character == '"' || character == '\\') json += '\\';
    json += Cp437ToUtf8(static_cast<unsigned char>(character));
  }
  return json + "\"";
}

std::string CallJson(const DayCall& call) {
  std::string json = "{\"time\": " + JsonText(call.time) + ", \"name\": " + JsonText(call.name) +
                     ", \"place\": " + JsonText(call.place) + ", \"speed\": " + JsonText(call.speed) +
                     ", \"minutes\": " + JsonText(call.minutes) + ", \"marks\": [";
  bool first = true;
  for (const CallMark& mark : callMarks) {
    if (!(call.*mark.flag)) continue;
    json += (first ? "\"" : ", \"") + std::string(mark.name) + "\"";
    first = false;
  }
  return json + "], \"node\": " + (call.node.empty() ? std::string("null") : JsonText(call.node)) + "}";
}

}  // namespace

std::string HistoryJson(const std::vector<HistoryDay>& days) { return DaysJson(days) + "\n}\n"; }

void WriteHistoryJson(HistoryOutput& output, const std::vector<HistoryDay>& days, const CalendarDate& date,
                      DayCallers& callers) {
  PutOutput(output, DaysJson(days));
  PutOutput(output, ",\n  \"callers\": {\"date\": \"" + DateText(date) + "\", \"calls\": [");
  DayCall call;
  bool first = true;
  while (NextDayCall(callers, call)) {
    PutOutput(output, (first ? "\n    " : ",\n    ") + CallJson(call));
    first = false;
  }
  PutOutput(output, first ? "]}\n}\n" : "\n  ]}\n}\n");
}
