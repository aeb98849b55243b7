// The RIP display file: a form feed, a RIPscrip header, the colour page.
#pragma once
#include "analyser/run_state.h"
#include "platform/files/text_reader.h"

// Writes the RIP display file with one of three headers drawn at random,
// followed by a copy of the colour display file that this run has just
// written, read from `colourPage` (as WriteColourPage left it), never
// by its name again; closes `colourPage`.
void WriteRipPage(const AnalyserRun& run, TextReader& colourPage);
