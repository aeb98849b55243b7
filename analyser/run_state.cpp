#include "analyser/run_state.h"

AnalyserRun run;
DailyCounters counters;
TextWriter workFile;
TextReader workRows;

std::string IntToText(std::int64_t value) { return std::to_string(value); }

bool LocalsHidden() { return run.settings.showLocals == 'N'; }
