// The create of a display file that writes over nothing the run reads.
#pragma once
#include <string_view>

#include "analyser/run_state.h"
#include "platform/files/text_writer.h"

// Creates the display file `output` to be replaced safely. Stops with
// access denied at its create when it names the same file as an activity
// log, the configuration, the header drawn, WORK.DAT or the other display
// file, so that nothing the run reads is written over.
void CreateDisplayFile(const AnalyserRun& run, TextWriter& page, std::string_view output, std::string_view otherOutput);
