// The scan of the activity log: one pass, one line in memory.
#pragma once
#include <cstdint>

#include "platform/text_reader.h"

// Creates WORK.DAT and reads the whole log, open from its first line:
// classifies and echoes its lines, the rows going to WORK.DAT, marks the
// end on screen and closes both files. A stop on the way removes WORK.DAT.
void ScanActivityLog(TextReader& log);

// Advances the spinner of the style and draws the two progress lines.
void ShowProgress(std::int16_t style);

// ShowProgress for every line after the first: the spinner's two cells
// alone, as the rest of the progress lines stands as ShowProgress drew it
// (nothing else draws on rows 7 and 8 during the scan).
void TurnSpinner(std::int16_t style);
