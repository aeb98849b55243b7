// The analyser's entry: one run from the command line to the exit code.
#pragma once
#include "analyser/run_state.h"

// One run of the analyser with the program's arguments (the usage or the
// version for --help or --version), in the state `run` that the entry has
// made; returns the exit code (0, or 1 when the configuration file is not
// there), or throws RuntimeStop on a failed file operation.
int RunAnalyser(AnalyserRun& run, int argc, const char* const* argv);
