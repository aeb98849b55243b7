#include "history/day_callers.h"

#include <algorithm>
#include <utility>

#include "daily/classify.h"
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

// The call of the complete caller row.
void TakeCall(DayCall& call, const CallerRow& row, const std::string& node) {
  TakeCell(call.time, row.time);
  TakeCell(call.name, row.name);
  TakeCell(call.place, row.from);
  TakeCell(call.speed, row.baud);
  TakeCell(call.minutes, row.minutes);
  call.newUser = row.newUserMark != defaultNewUserMark;
  call.droppedCarrier = row.carrierMark != defaultCarrierMark;
  call.noActivity = row.sleeperMark != defaultSleeperMark;
  call.exceededTime = row.exceededMark != defaultExceededMark;
  call.node.assign(node);
}

// Whether the complete row is one the colour page lists.
bool Listed(const AnalyserSettings& settings, LogCalls& calls) {
  if (!AnyoneExcluded(settings)) return true;
  CallerRowText(calls.row, calls.rowText);
  return !IsExcluded(settings, calls.rowText);
}

// Reads the log on to its next call that the colour page would list, each
// line's findings taken into the log's own row as the scan takes them (the
// line read last apart, see LogLines).
void TakeNextCall(const AnalyserSettings& settings, LogCalls& calls) {
  calls.pending = false;
  while (!calls.pending && !calls.ended) {
    bool last = calls.lastLineRead;
    std::string_view line = calls.lines->line;
    LineFindings findings = ClassifyLine(line, /*skipping*/ !last);
    TakeFindings(calls.row, line, findings);
    if (findings.timeLogged) {
      if (Listed(settings, calls)) {
        calls.timeCell.assign(calls.row.time.Text());
        TakeCall(calls.call, calls.row, calls.node);
        calls.pending = true;
      }
      EndCallerRow(calls.row);
    }
    if (last) {
      calls.ended = true;
    } else {
      calls.lastLineRead = !NextLogLine(*calls.lines);
    }
  }
}

}  // namespace

void OpenDayCallers(DayCallers& callers, const HistoryRun& run) {
  callers.logs.clear();
  callers.settings = &run.settings;
  callers.nodes = HasWildcard(run.settings.activityLogPath);
  for (const std::string& name : run.logNames) {
    auto calls = std::make_unique<LogCalls>();
    OpenActivityLog(calls->log, name, run.settings.activityLogPath);
    if (!callers.logs.empty()) std::vector<char>(logBufferSize).swap(calls->log.buffer);
    if (callers.nodes) calls->node = NodeOf(name);
    calls->lines.emplace(FirstLogLine(calls->log));
    callers.logs.push_back(std::move(calls));
    TakeNextCall(run.settings, *callers.logs.back());
  }
}

bool NextDayCall(DayCallers& callers, DayCall& call) {
  LogCalls* next = nullptr;
  for (const std::unique_ptr<LogCalls>& calls : callers.logs) {
    if (calls->pending && (next == nullptr || calls->timeCell < next->timeCell)) next = calls.get();
  }
  if (next == nullptr) return false;
  std::swap(call, next->call);  // each keeps the other's texts to fill again
  TakeNextCall(*callers.settings, *next);
  return true;
}

void CloseDayCallers(DayCallers& callers) {
  for (const std::unique_ptr<LogCalls>& calls : callers.logs) {
    if (calls->log.descriptor >= 0) CloseTextReader(calls->log);
  }
  callers.logs.clear();
}
