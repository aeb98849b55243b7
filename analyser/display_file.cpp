/*
 * Checks the output against each log, then against the other files in use, and only afterwards
 * creates it, so a clash stops first.
 */
#include "analyser/display_file.h"

#include "platform/files/file_identity.h"

void CreateDisplayFile(const AnalyserRun& run, TextWriter& page, std::string_view output,
                       std::string_view otherOutput) {
  for (const std::string& log : run.logNames) RefuseCreateOverFiles(output, {log});
  RefuseCreateOverFiles(output, {run.configPath, run.headerPath, workFileName, otherOutput});
  CreateTextWriter(page, output, /*safeReplace*/ true);
}
