// The kept days as one JSON document, for web pages and scripts.
#pragma once
#include <string>
#include <vector>

#include "history/history_file.h"

// {"localLogonsShown": ..., "days": [{"date": "YYYY-MM-DD", each counter
// by its name, "hours": [24 counts]}, ...]}, in date order, LF line ends.
std::string HistoryJson(const std::vector<HistoryDay>& days);
