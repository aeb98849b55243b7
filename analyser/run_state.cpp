#include "analyser/run_state.h"

AnalyserRun run;
DailyCounters counters;
TextWriter workFile;

bool LocalsHidden() { return run.settings.showLocals == 'N'; }
