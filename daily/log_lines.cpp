#include "daily/log_lines.h"

#include <utility>

#include "platform/files/dos_paths.h"
#include "platform/files/file_identity.h"
#include "platform/terminal/console.h"

std::vector<std::string> ActivityLogNames(const std::string& configuredPath) {
  if (!HasWildcard(configuredPath)) return {configuredPath};
  std::vector<std::string> logs;
  for (std::string& name : MatchingFiles(configuredPath)) {
    // The run's own work file, whatever node's, is no log; nor is what
    // anybody may have planted among the logs.
    if (NameSameFile(name, workFileName)) continue;
    TextReader log;
    if (!TryOpenTextReader(log, name)) {
      WriteAfterScreen("Log " + name + " passed over: not a regular file, or behind another user's link",
                       ConsoleStream::errors);
      continue;
    }
    logs.push_back(std::move(name));
  }
  // Nothing matches: the path itself, whose open stops as a missing log's does.
  if (logs.empty()) logs.push_back(configuredPath);
  return logs;
}

void OpenActivityLog(TextReader& log, const std::string& name, const std::string& configuredPath) {
  bool named = !HasWildcard(configuredPath);
  OpenTextReader(log, name, named ? InputKind::namedByUser : InputKind::regularFile);
}
