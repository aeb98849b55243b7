// The day's callers read from the activity logs one call at a time, as the
// colour page lists them: the classifier's findings in the caller rows'
// cells, the rows' exclusions, and through a wildcard every node's log
// merged by time. At most one call of each log is held, whatever the logs'
// size.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daily/caller_rows.h"
#include "daily/log_lines.h"
#include "history/history_run.h"
#include "platform/files/text_reader.h"

// A call of the day: its cells as the colour page shows them (code page
// 437, disarmed, without the blanks that fit them to their columns), what
// marked it, and the node: the log's file name without its extension
// when line 1 names the logs with a wildcard, else empty.
struct DayCall {
  std::string time;
  std::string name;
  std::string place;
  std::string speed;
  std::string minutes;
  bool newUser = false;
  bool droppedCarrier = false;
  bool noActivity = false;
  bool exceededTime = false;
  std::string node;
};

// The marks of a call, in the order of the colour page's legend: the
// call's flag, its stable name in the JSON document, and its words.
struct CallMark {
  bool DayCall::*flag;
  const char* name;
  const char* words;
};

inline constexpr CallMark callMarks[] = {
    {&DayCall::newUser, "newUser", "new user"},
    {&DayCall::droppedCarrier, "droppedCarrier", "dropped carrier"},
    {&DayCall::noActivity, "noActivity", "no activity"},
    {&DayCall::exceededTime, "exceededTime", "time exceeded"},
};

// One log read for its calls: its own caller row, which takes the
// findings of this log's lines, and the call to give next.
struct LogCalls {
  TextReader log;
  std::optional<LogLines> lines;
  bool lastLineRead = false;  // the line read last is the next to classify
  bool ended = false;
  CallerRow row;
  std::string node;
  bool pending = false;
  DayCall call;
  std::string timeCell;  // the call's time cell, untrimmed, as the merge compares it
  std::string rowText;   // the row as the colour page has it, for the exclusions
};

// The logs of the run being read for their calls, with the settings that
// leave callers out.
struct DayCallers {
  const AnalyserSettings* settings = nullptr;
  bool nodes = false;  // line 1 names the logs with a wildcard: each call names its node
  std::vector<std::unique_ptr<LogCalls>> logs;
};

// Opens every log of the run.
void OpenDayCallers(DayCallers& callers, const HistoryRun& run);

// The next call of the day: of the smallest time, on equal times of the
// log first in name order; false when there is none left. The texts of
// `call` are reused: a stream of calls makes no new ones.
bool NextDayCall(DayCallers& callers, DayCall& call);

// Closes the logs still open.
void CloseDayCallers(DayCallers& callers);
