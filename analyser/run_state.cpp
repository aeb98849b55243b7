/*
 * Defines global run state and a check on its settings.
 */
#include "analyser/run_state.h"

AnalyserRun run;
DailyCounters counters;
TextWriter workFile;
TextReader workRows;

// Only capital 'N' hides them; 'n' does not.
bool LocalsHidden() { return run.settings.showLocals == 'N'; }
