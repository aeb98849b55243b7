/*
 * Gathers text in a pending buffer and passes it on to the file or standard output, as chosen on
 * opening. Closing must come last, since it sends the remainder.
 */
#include "history/history_output.h"

#include "platform/system/standard_output.h"

namespace {

constexpr std::size_t pieceSize = 1 << 16;

void Send(HistoryOutput& output) {
  if (output.toFile) {
    WriteTextPiece(output.file, output.pending);
  } else {
    WriteStandardOutput(output.pending);
  }
  output.pending.clear();
}

}  // namespace

void OpenHistoryOutput(HistoryOutput& output, std::string_view path) {
  output.toFile = !path.empty();
  if (output.toFile) CreateTextWriter(output.file, path, /*safeReplace*/ true);
}

void PutOutput(HistoryOutput& output, std::string_view text) {
  output.pending += text;
  // Text is appended whole before this test, so a piece can be longer than pieceSize.
  if (output.pending.size() >= pieceSize) Send(output);
}

void CloseHistoryOutput(HistoryOutput& output) {
  Send(output);
  if (output.toFile) {
    CloseTextWriter(output.file);
  } else {
    FlushStandardOutput();
  }
}
