// The scan of the activity logs: one pass over each, one line in memory.
#pragma once
#include <cstdint>

#include "analyser/run_state.h"
#include "platform/files/text_reader.h"

// Creates WORK.DAT and reads the logs of the run's logNames one after the other,
// the first open from its first line (`log`, which then reads the others):
// classifies their lines, and on a terminal echoes them, each log as a run
// over it alone would, the counters summed and the rows going to WORK.DAT,
// each log's from where the run's logRowsBegin notes; marks the end on screen and
// closes the files.
void ScanActivityLog(AnalyserRun& run, TextReader& log);

// Advances the spinner of the style to the step (which starts again at 1
// past the set's last) and draws the two progress lines.
void ShowProgress(std::int16_t style, std::int16_t& step);

// ShowProgress for every line after the first: the spinner's two cells
// alone, as the rest of the progress lines stands as ShowProgress drew it
// (nothing else draws on rows 7 and 8 during the scan).
void TurnSpinner(std::int16_t style, std::int16_t& step);
