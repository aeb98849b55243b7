// Where TVNHIST's HTML page and JSON document go as they are made: a file
// replaced safely, or standard output, in pieces, so that a page of many
// callers is never held whole.
#pragma once
#include <string>
#include <string_view>

#include "platform/files/text_writer.h"

struct HistoryOutput {
  TextWriter file;
  bool toFile = false;
  std::string pending;  // what is not sent yet
};

// To the file `path` by safe replacement, or with an empty path to
// standard output.
void OpenHistoryOutput(HistoryOutput& output, std::string_view path);

void PutOutput(HistoryOutput& output, std::string_view text);

// Sends the rest, and completes the file or flushes standard output.
void CloseHistoryOutput(HistoryOutput& output);
