#include "history/history_json.h"

#include "platform/text.h"

std::string HistoryJson(const std::vector<HistoryDay>& days) {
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
  json += days.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return json;
}
