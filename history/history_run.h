// The state of one run of TVNHIST, made by its start and handed to each
// stage: the configuration's settings and the logs they name, found once.
#pragma once
#include <string>
#include <vector>

#include "settings/config_file.h"

struct HistoryRun {
  std::string configPath;  // as named on the command line
  AnalyserSettings settings;
  std::vector<std::string> logNames;  // the logs that line 1 names, in name order
};
