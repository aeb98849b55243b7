// The statistics block of the colour display file.
#pragma once
#include "daily/daily_counters.h"
#include "platform/files/text_writer.h"
#include "settings/config_file.h"

// Writes the title line and the thirteen lines of the day's counters, the
// local logons as "N/A" where the settings hide them.
void WriteStatisticsBlock(TextWriter& page, const DailyCounters& counters, const AnalyserSettings& settings);
