#include "history/day_callers.h"

#include <algorithm>
#include <utility>

#include "analyser/bulletin.h"
#include "analyser/classify.h"
#include "analyser/run_state.h"
#include "analyser/scan.h"
#include "platform/files/dos_paths.h"
#include "platform/files/text_reader.h"
#include "platform/text/text.h"

namespace {

// The buffer of each log's reader but the first: small, as a run may read
// many logs at once.
constexpr std::size_t logBufferSize = 1 << 14;

// The log's name without its directory and its extension.
std::string NodeOf(std::string_view logName) {
  std::size_t separator = logName.find_last_of("\\/:");
  if (separator != std::string_view::npos) logName.remove_prefix(separator + 1);
  return std::string(logName.substr(0, logName.rfind('.')));
}

// The cell's text without the blanks that fit it to its column.
void TakeCell(std::string& text, const RowCell& cell) {
  std::string_view trimmed = TrimTrailingBlanks(cell.Text());
  text.assign(trimmed.substr(std::min(trimmed.find_first_not_of(' '), trimmed.size())));
}

// The call of the complete caller row, which is then put back.
void TakeCall(DayCall& call, const std::string& node) {
  TakeCell(call.time, callerRow.time);
  TakeCell(call.name, callerRow.name);
  TakeCell(call.place, callerRow.from);
  TakeCell(call.speed, callerRow.baud);
  TakeCell(call.minutes, callerRow.minutes);
  call.newUser = callerRow.newUserMark != defaultNewUserMark;
  call.droppedCarrier = callerRow.carrierMark != defaultCarrierMark;
  call.noActivity = callerRow.sleeperMark != defaultSleeperMark;
  call.exceededTime = callerRow.exceededMark != defaultExceededMark;
  call.node.assign(node);
  EndCallerRow();
}

// Reads the log on to its next call that the colour page would list, each
// line classified as the scan does (the line read last apart, see
// LogLines), with the log's own caller row in place meanwhile.
void TakeNextCall(LogCalls& calls) {
  calls.pending = false;
  if (calls.ended) return;
  callerRow = calls.row;
  while (!calls.pending && !calls.ended) {
    bool last = calls.lastLineRead;
    bool ended = ClassifyIntoRow(calls.lines->line, /*skipping*/ !last);
    if (ended && AnyoneExcluded()) CallerRowText(calls.rowText);
    if (ended && (!AnyoneExcluded() || !IsExcluded(calls.rowText))) {
      calls.timeCell.assign(callerRow.time.Text());
      TakeCall(calls.call, calls.node);
      calls.pending = true;
    } else if (ended) {
      EndCallerRow();
    }
    if (last) {
      calls.ended = true;
    } else {
      calls.lastLineRead = !NextLogLine(*calls.lines);
    }
  }
  calls.row = callerRow;
}

}  // namespace

void OpenDayCallers(DayCallers& callers) {
  callers.logs.clear();
  bool nodes = HasWildcard(run.settings.activityLogPath);
  for (const std::string& name : ActivityLogNames(run.settings.activityLogPath)) {
    auto calls = std::make_unique<LogCalls>();
    OpenActivityLog(calls->log, name);
    if (!callers.logs.empty()) std::vector<char>(logBufferSize).swap(calls->log.buffer);
    if (nodes) calls->node = NodeOf(name);
    calls->lines.emplace(FirstLogLine(calls->log));
    callers.logs.push_back(std::move(calls));
    TakeNextCall(*callers.logs.back());
  }
}

bool NextDayCall(DayCallers& callers, DayCall& call) {
  LogCalls* next = nullptr;
  for (const std::unique_ptr<LogCalls>& calls : callers.logs) {
    if (calls->pending && (next == nullptr || calls->timeCell < next->timeCell)) next = calls.get();
  }
  if (next == nullptr) return false;
  std::swap(call, next->call);  // each keeps the other's texts to fill again
  TakeNextCall(*next);
  return true;
}

void CloseDayCallers(DayCallers& callers) {
  for (const std::unique_ptr<LogCalls>& calls : callers.logs) {
    if (calls->log.descriptor >= 0) CloseTextReader(calls->log);
  }
  callers.logs.clear();
}
