// The colour display file: title, sysop and date lines, legend, callers
// table, statistics and footer.
#pragma once
#include "analyser/run_state.h"
#include "platform/files/text_reader.h"

// Writes the colour display file from WORK.DAT, then deletes WORK.DAT.
// `written` is left open on the page just written, at its start, for the
// copy that the RIP display file makes of it.
void WriteColourPage(AnalyserRun& run, TextReader& written);
