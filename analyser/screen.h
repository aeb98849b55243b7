// The analyser's screen: main frame, settings panel, banner box and the
// activity log window, and the alert box of a missing configuration.
#pragma once
#include "analyser/run_state.h"

// Opens the four windows; the activity log window ends up on top and is
// the text window of sequential output.
void OpenAnalyserScreen(const AnalyserRun& run);

// Opens the red alert box over the four windows.
void OpenAlertBox();

// Closes the top window `count` times, pausing `pause` ms after each
// close when pause is not 0.
void CloseAnalyserScreen(int count, int pause);
