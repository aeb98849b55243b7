// One page from the logs of every node: a wildcard in configuration line 1
// reads each matching log in turn, classified as a run over it alone would
// classify it, and the callers table merges their rows by logon time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analyser/run_state.h"
#include "daily/log_lines.h"
#include "platform/system/test_platform.h"
#include "tests/test_support.h"

namespace {

std::string Config(const std::string& logPath, char showLocals = 'Y', const std::string& excludeName = "") {
  return logPath + "\r\nOUT.BBS\r\nOUT.RIP\r\n1\r\nHDR\\\r\nBbs\r\nOp\r\n" + showLocals + "\r\n" + excludeName +
         "\r\n\r\n\r\n\r\n";
}

// Node 1: a row before any logon line, a time going backwards, and a
// carrier dropped after its last row; node 2 (read last: its name is in
// lower case): a row before any logon line too, the same logon time as a
// call of node 1, its last line without a line end; node 3: no logon line
// at all; node 4: empty.
const std::pair<const char*, const char*> nodeLogs[] = {
    {"NODE1.LOG",
     "07:58 Time Logged: 7 with 53 minutes left\r\n"
     "10:00 ANNA AHO [1] - OULU, FINLAND at 2400 bps\r\n"
     "10:20 Time Logged: 20 with 40 minutes left\r\n"
     "09:00 BO BERG [2] - LUND, SWEDEN at 9600 bps\r\n"
     "09:30 Time Logged: 30 with 30 minutes left\r\n"
     "12:00 CAI CHEN [3] - on locally\r\n"
     "12:10 Time Logged: 10 with 50 minutes left\r\n"
     "12:11 Off by DROPPING CARRIER\r\n"},
    {"node2.log",
     "09:59 Time Logged: 1 with 59 minutes left\r\n"
     "10:00 DAG DAHL [4] - ODDA, NORWAY at 2400 bps\r\n"
     "10:05 Time Logged: 5 with 55 minutes left\r\n"
     "11:00 EVA EK [5] - UMEA, SWEDEN at 57600 bps\r\n"
     "11:30 Time Logged: 30 with 30 minutes left"},
    {"NODE3.LOG", "08:00 New user added\r\n08:40 Time Logged: 40 with 20 minutes left\r\n"},
    {"NODE4.LOG", ""},
};

// The rows of the callers table of a colour page, and its count lines.
std::vector<std::string> TableRows(const std::string& page) {
  std::vector<std::string> lines = CrLfLines(page);
  std::vector<std::string> rows;
  bool inTable = false;
  for (const std::string& line : lines) {
    if (line.starts_with("\xCC\xCD\xCD\xCD\xCD\xCD\xCE")) {
      inTable = true;
    } else if (line.starts_with("@01@\xC8")) {
      break;
    } else if (inTable) {
      rows.push_back(line);
    }
  }
  return rows;
}

// The cells of the four count lines of the statistics, left to right.
std::vector<std::string> CountCells(const std::string& page) {
  std::vector<std::string> cells;
  const std::string separator = "@01@\xBA@0F@";
  bool statistics = false;
  for (const std::string& line : CrLfLines(page)) {
    statistics = statistics || line.find("System Statistics For") != std::string::npos;
    if (!statistics || !line.starts_with(separator)) continue;
    for (std::size_t at = separator.size(); at + 12 <= line.size(); at += 12 + separator.size()) {
      std::string cell = line.substr(at, 12);
      cells.push_back(
          cell.substr(cell.find_first_not_of(' '), cell.find_last_not_of(' ') - cell.find_first_not_of(' ') + 1));
    }
  }
  return cells;
}

class NodeLogs : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, text] : nodeLogs) WriteWholeFile(name, text);
  }

  // A whole run with the configuration, in `run`; its exit code.
  int Run(const std::string& config) {
    WriteWholeFile("T.CFG", config);
    std::filesystem::remove("OUT.BBS");
    TestResetPlatform();
    TestQueueRandom({0, 0, 1});
    run.emplace();
    return RunAnalyserWith("T.CFG", *run);
  }

  std::optional<AnalyserRun> run;

  // The colour page of a run over the one log named.
  std::string PageAlone(const std::string& log, char showLocals = 'Y', const std::string& excludeName = "") {
    EXPECT_EQ(Run(Config(log, showLocals, excludeName)), 0) << LastStopReport();
    return ReadWholeFile("OUT.BBS");
  }

  ScopedWorkDirectory work;
};

// The row taken next is the one of the smallest time cell (an empty one
// first), on equal times the one of the log first in byte order; each
// log's rows keep their order. Each row is what a run over its log alone
// makes: node 3's row before any logon has no cells of node 2, and node
// 2's first row no mark of the carrier node 1 dropped.
TEST_F(NodeLogs, RowsAreMergedByTimeEachAsItsLogAloneMakesIt) {
  std::vector<std::vector<std::string>> alone;
  for (const auto& [name, text] : nodeLogs) alone.push_back(TableRows(PageAlone(name)));
  ASSERT_EQ(alone[0].size(), 4u);
  ASSERT_EQ(alone[1].size(), 3u);
  ASSERT_EQ(alone[2].size(), 1u);
  ASSERT_EQ(alone[3].size(), 0u);

  ASSERT_EQ(Run(Config("NODE?.LOG")), 0) << LastStopReport();
  const std::pair<int, int> merged[] = {{1, 0}, {3, 0}, {2, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {1, 3}};
  std::vector<std::string> expected;
  for (const auto& [node, row] : merged)
    expected.push_back(alone[static_cast<std::size_t>(node - 1)][static_cast<std::size_t>(row)]);
  EXPECT_EQ(TableRows(ReadWholeFile("OUT.BBS")), expected);
  EXPECT_FALSE(PathExistsForTest("WORK.DAT"));
}

// Logs of many calls, more rows than a reader's buffer holds, with long
// runs of equal times within a log and across logs, times going backwards,
// and time cells of other lengths (one the start of another, one empty):
// the merge is that of the rows of the logs alone, by their time cells
// compared byte by byte, on equal ones the log read first.
TEST_F(NodeLogs, ManyRowsOfEqualAndOddTimesMergeAsTheRule) {
  const std::string times[] = {"10:00", "10:00", "10:01", "09:59", "10:0", "1", "10:00", "23:59"};
  std::mt19937 random(28);
  const std::string names[] = {"MANY1.LOG", "MANY2.LOG", "MANY3.LOG"};
  std::vector<std::vector<std::string>> alone;
  for (const std::string& name : names) {
    std::string log = "08:00 Time Logged: 1 with 59 minutes left\r\n";  // a row before any logon
    for (int call = 0; call < 400; ++call) {
      std::string time = times[random() % std::size(times)];
      if (call % 50 < 30) time = "11:11";  // runs of one time
      log += time + " CALLER " + std::to_string(call) + " [" + std::to_string(call) + "] - TOWN, ST at 2400 bps\r\n";
      log += time + " Time Logged: 5 with 55 minutes left\r\n";
    }
    WriteWholeFile(name, log);
    alone.push_back(TableRows(PageAlone(name)));
    ASSERT_EQ(alone.back().size(), 401u);
  }
  std::vector<std::string> expected;
  std::vector<std::size_t> taken(alone.size());
  for (;;) {
    std::size_t next = alone.size();
    for (std::size_t i = 0; i < alone.size(); ++i) {
      if (taken[i] == alone[i].size()) continue;
      if (next == alone.size() || TimeCellOf(alone[i][taken[i]]) < TimeCellOf(alone[next][taken[next]])) next = i;
    }
    if (next == alone.size()) break;
    expected.push_back(alone[next][taken[next]++]);
  }
  ASSERT_EQ(Run(Config("MANY?.LOG")), 0) << LastStopReport();
  EXPECT_EQ(TableRows(ReadWholeFile("OUT.BBS")), expected);
}

// Every counter is the sum of the counts of the logs alone, the total calls
// and the local logons hidden by line 8 included.
TEST_F(NodeLogs, CountersAreTheSumsOfTheLogsAlone) {
  for (char showLocals : {'Y', 'N'}) {
    SCOPED_TRACE(std::string("line 8: ") + showLocals);
    std::vector<long> sums;
    for (const auto& [name, text] : nodeLogs) {
      std::vector<std::string> cells = CountCells(PageAlone(name, showLocals));
      ASSERT_EQ(cells.size(), 24u);
      sums.resize(cells.size());
      for (std::size_t i = 0; i < cells.size(); ++i) sums[i] += cells[i] == "N/A" ? 0 : std::stol(cells[i]);
    }
    ASSERT_EQ(Run(Config("NODE*.LOG", showLocals)), 0) << LastStopReport();
    std::vector<std::string> cells = CountCells(ReadWholeFile("OUT.BBS"));
    ASSERT_EQ(cells.size(), 24u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      bool hidden = showLocals == 'N' && i == 10;  // the local logons' cell
      EXPECT_EQ(cells[i], hidden ? "N/A" : std::to_string(sums[i])) << "cell " << i;
    }
    EXPECT_EQ(cells[11], showLocals == 'Y' ? "5" : "4");  // the total calls
  }
}

// An exclude name leaves out the rows of every log that hold it.
TEST_F(NodeLogs, AnExcludeNameLeavesOutItsRowsInEveryLog) {
  WriteWholeFile("NODE3.LOG", "13:00 ANNA AHO [9] - OULU, FINLAND at 2400 bps\r\n13:09 Time Logged: 9 with 1 left\r\n");
  ASSERT_EQ(Run(Config("NODE*.LOG", 'Y', "OULU")), 0) << LastStopReport();
  std::vector<std::string> rows = TableRows(ReadWholeFile("OUT.BBS"));
  ASSERT_EQ(rows.size(), 6u);
  for (const std::string& row : rows) EXPECT_EQ(row.find("OULU"), std::string::npos) << row;
  EXPECT_EQ(CountCells(ReadWholeFile("OUT.BBS"))[11], "6");  // excluded callers still count
}

// A wildcard that matches one log gives the page of that log named
// directly, byte for byte.
TEST_F(NodeLogs, AWildcardOfOneLogGivesThePageOfThatLog) {
  for (const char* pattern : {"NODE1.L?G", "*1.LOG"}) {
    std::string direct = PageAlone("NODE1.LOG", 'Y', "LUND");
    EXPECT_EQ(PageAlone(pattern, 'Y', "LUND"), direct) << pattern;
  }
}

// What matches: no file, or only a directory, is the error of a missing
// log at the path as configured (3 where its directory is missing too),
// before WORK.DAT is made; a directory among the logs is passed over.
TEST_F(NodeLogs, WhatAWildcardMatches) {
  std::filesystem::create_directories("LOGS/NODE9.LOG");
  WriteWholeFile("LOGS/NODE2.LOG", nodeLogs[1].second);
  struct Case {
    const char* path;
    int number;
    const char* report;
    std::size_t rows;
  } cases[] = {
      {"NODE*.TXT", 2, "Runtime error 2 at open of NODE*.TXT.", 0},
      {"LOGS\\NODE9.*", 2, "Runtime error 2 at open of LOGS\\NODE9.* (logs/NODE9.*).", 0},
      {"NOWHERE\\*.LOG", 3, "Runtime error 3 at open of NOWHERE\\*.LOG (NOWHERE/*.LOG).", 0},
      {"LOGS\\NODE?.LOG", 0, "", 3},
  };
  std::filesystem::rename("LOGS", "logs");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Run(Config(c.path)), c.number);
    EXPECT_EQ(LastStopReport(), c.report);
    EXPECT_FALSE(PathExistsForTest("WORK.DAT"));
    if (c.number == 0) {
      EXPECT_EQ(TableRows(ReadWholeFile("OUT.BBS")).size(), c.rows);
    }
  }
}

// A display file that is one of the logs read is refused, as the one log
// of a run without a wildcard is.
TEST_F(NodeLogs, ADisplayFileNamingALogIsRefused) {
  std::string config = Config("NODE*.LOG");
  config.replace(config.find("OUT.BBS"), 7, "NODE2.LOG");
  EXPECT_EQ(Run(config), 5);
  EXPECT_EQ(LastStopReport(), "Runtime error 5 at create of NODE2.LOG (node2.log).");
  EXPECT_EQ(ReadWholeFile("node2.log"), nodeLogs[1].second);
}

// The names the scan reads: a path without a wildcard as it is, else the
// matches less the work file (a stale one, or another node's), else the
// path itself for its open to fail.
TEST_F(NodeLogs, TheLogsOfLineOne) {
  WriteWholeFile("WORK.DAT", "@0F@STALE ROW\r\n");
  WriteWholeFile("NODE5.DAT", "");
  struct Case {
    const char* path;
    std::vector<std::string> names;
  } cases[] = {
      {"MISSING.LOG", {"MISSING.LOG"}},
      {"NODE?.LOG", {"NODE1.LOG", "NODE3.LOG", "NODE4.LOG", "node2.log"}},
      {"*.DAT", {"NODE5.DAT"}},
      {"WORK.DA?", {"WORK.DA?"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ActivityLogNames(c.path), c.names) << c.path;
}

// The log window goes on through the logs, each echoed as a run over it
// alone echoes it (its last line not, an empty log as one empty line),
// and the spinner goes on with them.
TEST_F(NodeLogs, TheLogWindowGoesThroughTheLogsInTurn) {
  ASSERT_EQ(Run(Config("NODE*.LOG")), 0) << LastStopReport();
  // The bottom row is the one to write next.
  const std::string shown[] = {
      "",  // node 4's one line, after node 3's
      "09:59 Time Logged: 1 with 59 minutes left",
      "10:00 DAG DAHL [4] - ODDA, NORWAY at 2400 bps",
      "10:05 Time Logged: 5 with 55 minutes left",
      "11:00 EVA EK [5] - UMEA, SWEDEN at 57600 bps",
      "",
  };
  for (int row = 18; row <= 23; ++row) {
    std::string expected = shown[row - 18];
    EXPECT_EQ(TestScreenRowAtPause(0, row).substr(2, 76), expected + std::string(76 - expected.size(), ' ')) << row;
  }
  EXPECT_EQ(TestScreenRowAtPause(0, 2).substr(2, 31), "Activity Log In Use.: NODE*.LOG");
  // The spinner's step after the handled lines of all four logs; started
  // afresh at each log it would end at 5, after node 2's lines alone.
  EXPECT_EQ(run->progressStep, 6);
}

// The lines of a log still in view when the next log is read stay as they
// were: the next log is read into the same buffer.
TEST_F(NodeLogs, TheLinesInViewStayWhenTheNextLogIsRead) {
  WriteWholeFile("ONE1.LOG", "first\r\nsecond\r\nthird\r\nfourth\r\nlast of one\r\n");
  WriteWholeFile("ONE2.LOG", std::string(60, 'z') + "\r\n" + std::string(60, 'y') + "\r\n");
  ASSERT_EQ(Run(Config("ONE?.LOG")), 0) << LastStopReport();
  const std::string shown[] = {"second", "third", "fourth", std::string(60, 'z'), ""};
  for (int row = 19; row <= 23; ++row) {
    std::string expected = shown[row - 19];
    EXPECT_EQ(TestScreenRowAtPause(0, row).substr(2, 76), expected + std::string(76 - expected.size(), ' ')) << row;
  }
}

// Without a terminal the lines are classified alone: the log window stays
// blank and the spinner at its first step, and the pages are the same as a
// run on a terminal makes.
TEST_F(NodeLogs, WithoutATerminalNothingIsEchoedAndThePagesAreTheSame) {
  ASSERT_EQ(Run(Config("NODE*.LOG")), 0) << LastStopReport();
  std::string colour = ReadWholeFile("OUT.BBS");
  std::string rip = ReadWholeFile("OUT.RIP");
  WriteWholeFile("T.CFG", Config("NODE*.LOG"));
  std::filesystem::remove("OUT.BBS");
  TestResetPlatform();
  TestQueueRandom({0, 0, 1});
  TestSetConsoleOnTerminal(false);
  AnalyserRun headless;
  ASSERT_EQ(RunAnalyserWith("T.CFG", headless), 0) << LastStopReport();
  EXPECT_EQ(ReadWholeFile("OUT.BBS"), colour);
  EXPECT_EQ(ReadWholeFile("OUT.RIP"), rip);
  for (int row = 18; row <= 23; ++row) EXPECT_EQ(TestScreenRowAtPause(0, row).substr(2, 76), std::string(76, ' '));
  EXPECT_EQ(headless.progressStep, 1);  // the spinner never turned
}

// A log that grows while it is read is read to the end found then: the
// line being written when the run began is read whole, and a last line
// without its line end is a last line like any other.
TEST_F(NodeLogs, ALogGrowingDuringTheRunIsReadToItsNewEnd) {
  const std::string filler(70000, '.');  // more than one read of the log
  WriteWholeFile("NODE1.LOG", "14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps\r\n" + filler + "\r\n14:31 Time Lo");
  const std::string added = "gged: 26 with 34 left\r\n14:40 ZED ZORN [6] - on locally\r\n14:49 Time Logged: 9 with 1";
  auto rowOf = [](const std::vector<std::string>& rows, const std::string& name) {
    for (const std::string& row : rows) {
      if (row.find(name) != std::string::npos) return row;
    }
    return std::string();
  };
  ASSERT_EQ(Run(Config("NODE*.LOG")), 0) << LastStopReport();
  std::vector<std::string> before = TableRows(ReadWholeFile("OUT.BBS"));
  EXPECT_EQ(rowOf(before, "JOHN DOE"), "");  // its "Time Lo" gives no row
  // The first log is read once WORK.DAT is made: the append comes before
  // its second read.
  std::vector<FileOperation> operations = TestFileOperations();
  std::size_t secondRead = 0;
  std::size_t reads = 0;
  for (auto at = std::find(operations.begin(), operations.end(), FileOperation::create); at != operations.end(); ++at) {
    if (*at == FileOperation::read && ++reads == 2) {
      secondRead = static_cast<std::size_t>(at - operations.begin()) + 1;
      break;
    }
  }
  ASSERT_NE(secondRead, 0u);

  WriteWholeFile("T.CFG", Config("NODE*.LOG"));
  TestResetPlatform();
  TestQueueRandom({0, 0, 1});
  TestAppendBeforeFileOperation(secondRead, "NODE1.LOG", added);
  ASSERT_EQ(RunAnalyserWith("T.CFG"), 0) << LastStopReport();
  std::vector<std::string> after = TableRows(ReadWholeFile("OUT.BBS"));
  EXPECT_EQ(after.size(), before.size() + 2);
  EXPECT_NE(rowOf(after, "JOHN DOE").find("@0F@  26@"), std::string::npos) << rowOf(after, "JOHN DOE");
  EXPECT_NE(rowOf(after, "ZED ZORN").find("@0F@   9@"), std::string::npos) << rowOf(after, "ZED ZORN");
}

// The merge holds WORK.DAT open once for each log: more logs than the
// process may keep open stop the run with too many open files, not with
// access denied.
TEST_F(NodeLogs, MoreLogsThanOpenFilesStopWithTooManyOpenFiles) {
  for (int node = 10; node < 50; ++node) {
    WriteWholeFile("NODE" + std::to_string(node) + ".LOG",
                   "10:00 A B [1] - X at 2400 bps\r\n10:05 Time Logged: 5 with 55 minutes left\r\n");
  }
  WriteWholeFile("T.CFG", Config("NODE*.LOG"));
  TestResetPlatform();
  TestQueueRandom({0, 0, 1});
  pid_t child = fork();
  if (child == 0) {
    // Room for ten more files: the run's own, not one descriptor a log.
    rlim_t below = 0;
    for (int free = 0; free < 10; ++below) {
      if (fcntl(static_cast<int>(below), F_GETFD) == -1) ++free;
    }
    struct rlimit limit = {below, below};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(100);
    int code = RunAnalyserWith("T.CFG");
    WriteWholeFile("REPORT.TXT", LastStopReport());
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
  const std::string report = ReadWholeFile("REPORT.TXT");
  EXPECT_TRUE(report.starts_with("Runtime error 4 at open of WORK.DAT")) << report;
}

// The peak memory of a whole run, in KiB, run in a child process.
long PeakMemoryOfRun() {
  pid_t child = fork();
  if (child == 0) _exit(RunAnalyserWith("T.CFG"));
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// Rows are not held in memory for the merge: logs a hundred times longer
// take no more memory.
TEST_F(NodeLogs, MemoryStaysFlatAsTheLogsGrow) {
  std::filesystem::remove("node2.log");
  std::vector<long> peaks;
  for (int calls : {200, 20000}) {
    // Written line by line: the test holds no log in memory either.
    for (int node = 1; node <= 4; ++node) {
      std::ofstream log("NODE" + std::to_string(node) + ".LOG", std::ios::binary);
      for (int call = 0; call < calls; ++call) {
        int hour = call % 24;
        log << (hour < 10 ? "0" : "") << hour << ":" << 10 + node << " CALLER " << call << " [" << node
            << "] - TOWN at 2400 bps\r\n"
            << hour << ":" << 20 + node << " Time Logged: 5 with 55 minutes left\r\n";
      }
    }
    WriteWholeFile("T.CFG", Config("NODE*.LOG", 'Y', "NOBODY"));
    TestResetPlatform();
    TestQueueRandom({0, 0, 1});
    peaks.push_back(PeakMemoryOfRun());
    ASSERT_GT(peaks.back(), 0);
    ASSERT_EQ(TableRows(ReadWholeFile("OUT.BBS")).size(), static_cast<std::size_t>(4 * calls));
  }
  // The larger logs' 80,000 rows are 15 MiB: held, they would show. The
  // allowance is for the address sanitizer, which keeps freed memory back
  // for a while (about 1.3 MiB here).
  EXPECT_LT(peaks[1] - peaks[0], 4096) << peaks[0] << " KiB, then " << peaks[1] << " KiB";
}

}  // namespace
