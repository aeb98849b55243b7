// The statistics block of the colour display file.
#pragma once
#include "platform/files/text_writer.h"

// Writes the title line and the thirteen lines of the day's counters.
void WriteStatisticsBlock(TextWriter& page);
