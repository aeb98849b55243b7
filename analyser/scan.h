// The scan of the activity log: one pass, one line in memory.
#pragma once
#include <cstdint>

// Reads the whole log, classifies and echoes its lines, has the display
// files written, pauses and takes the analyser's screen down.
void ScanActivityLog();

// Advances the spinner of the style and draws the two progress lines.
void ShowProgress(std::int16_t style);

// ShowProgress for every line after the first: the spinner's two cells
// alone, as the rest of the progress lines stands as ShowProgress drew it
// (nothing else draws on rows 7 and 8 during the scan).
void TurnSpinner(std::int16_t style);
