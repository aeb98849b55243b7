// Micro-benchmarks of the two per-line steps of the scan: reading a line of
// the activity log and classifying it. The lines are the bundled example
// day's, so every phrase and the usual mix of lines is in them.
//
//   micro_bench [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "daily/caller_rows.h"
#include "daily/classify.h"
#include "platform/files/text_reader.h"
#include "platform/files/text_writer.h"
#include "platform/text/text.h"

namespace {

std::string ExampleLog() {
  std::ifstream file(TOLVANE_SOURCE_DIR "/examples/ACTIVITY.LOG", std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::vector<std::string> ExampleLines() {
  TextReader reader;
  OpenTextReader(reader, TOLVANE_SOURCE_DIR "/examples/ACTIVITY.LOG");
  std::vector<std::string> lines;
  std::string line;
  while (!TextAtEnd(reader)) {
    ReadTextLine(reader, line, maxTextLength);
    lines.push_back(line);
  }
  return lines;
}

// A file of about 4 MB made of copies of the example log, read from the
// page cache: the reader's own cost and its system calls.
void BM_ReadTextLine(benchmark::State& state) {
  std::string name = "micro_bench_" + std::to_string(getpid()) + ".log";
  std::string day = ExampleLog();
  std::string bytes;
  while (bytes.size() < (4u << 20)) bytes += day;
  std::ofstream(name, std::ios::binary) << bytes;
  std::string line;
  std::int64_t lines = 0;
  for (auto _ : state) {
    TextReader reader;
    OpenTextReader(reader, name);
    while (!TextAtEnd(reader)) {
      ReadTextLine(reader, line, maxTextLength);
      ++lines;
    }
    CloseTextReader(reader);
  }
  unlink(name.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  state.SetItemsProcessed(lines);
}
BENCHMARK(BM_ReadTextLine)->Unit(benchmark::kMillisecond);

// Every example line in turn through ClassifyLine, counted and taken into
// the row as the scan does, its rows written to /dev/null; one item is one
// line.
void BM_ClassifyLine(benchmark::State& state) {
  std::vector<std::string> lines = ExampleLines();
  DailyCounters counters;
  CallerRow row;
  TextWriter workFile;
  CreateTextWriter(workFile, "/dev/null");
  std::size_t next = 0;
  for (auto _ : state) {
    LineFindings findings = ClassifyLine(lines[next], /*skipping*/ true);
    CountFindings(counters, findings, /*localsHidden*/ false);
    TakeFindings(row, lines[next], findings);
    if (findings.timeLogged) WriteCallerRow(workFile, row);
    if (++next == lines.size()) next = 0;
  }
  CloseTextWriter(workFile);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassifyLine);

}  // namespace

BENCHMARK_MAIN();
