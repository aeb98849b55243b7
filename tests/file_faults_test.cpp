// Every file operation of a whole analyser run, of an editor's save and of
// a run of TVNHIST (its display file or its HTML page) made to fail in
// turn: each stops with the report of its error number, and what is left
// on disk is the files of before or complete new ones, never half a file
// or a file of the run's own (a work file, a staging file).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/config_editor.h"
#include "platform/files/file_faults.h"
#include "platform/system/runtime_error.h"
#include "platform/system/test_platform.h"
#include "tests/test_support.h"

namespace {

constexpr int f1 = 59;

// The error each kind of operation is made to fail with, the number that
// the run-time report gives for it (on a file only read, and on a file
// written), and the steps its report's location may name.
struct FaultCase {
  FileOperation operation;
  int error;
  int numberReading;
  int numberWriting;
  std::vector<std::string> steps;
};

const FaultCase faultCases[] = {
    {FileOperation::open, EACCES, 5, 5, {"open of ", "lock of the directory of "}},
    {FileOperation::create, ENOSPC, 5, 5, {"create of "}},
    {FileOperation::read, EIO, 100, 100, {"read of "}},
    {FileOperation::write, ENOSPC, 101, 101, {"write of "}},
    {FileOperation::sync, EIO, 101, 101, {"sync of "}},
    {FileOperation::close, EIO, 100, 101, {"close of "}},
    {FileOperation::rename, EXDEV, 101, 101, {"rename of "}},
    {FileOperation::remove, EACCES, 5, 5, {"delete of "}},
    {FileOperation::lock, ENOLCK, 5, 5, {"lock of the directory of ", "create of "}},
    {FileOperation::attributes, EIO, 5, 5, {"create of "}},
};

// True when the location of a stop names one of the fault's steps.
bool NamesStepOf(const std::string& location, const FaultCase& fault) {
  return std::any_of(fault.steps.begin(), fault.steps.end(),
                     [&](const std::string& step) { return location.starts_with(step); });
}

const FaultCase& CaseOf(FileOperation operation) {
  for (const FaultCase& c : faultCases) {
    if (c.operation == operation) return c;
  }
  throw std::logic_error("no fault case for the operation");
}

std::set<std::string> NamesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string log =
    "14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps\r\n14:31 JOHN DOE Time Logged: 26 with 34 left\r\nend\r\n";

// The activity log of a run as line 1 names it, and the logs it reads.
struct RunSetup {
  const char* name;
  std::string logPath;
  std::vector<std::pair<std::string, std::string>> logs;
};

void PrintTo(const RunSetup& setup, std::ostream* out) { *out << setup.name; }

const RunSetup oneLog = {"one log", "ACT.LOG", {{"ACT.LOG", log}}};
// Three logs, the second with the earlier caller, so that the rows are merged.
const RunSetup threeLogs = {"three logs",
                            "ACT?.LOG",
                            {{"ACT1.LOG", log},
                             {"ACT2.LOG", "09:12 JANE ROE [1] - on locally\r\n09:40 Time Logged: 28 with 92 left\r\n"},
                             {"ACT3.LOG", ""}}};
const std::string header = "@0F@ON THE BOARD TODAY\r\n";
const std::string oldColourPage = "@0F@YESTERDAY'S CALLERS\r\n";
const std::string oldRipPage = "!|YESTERDAY'S RIP PAGE\r\n";

class FileFaults : public ::testing::Test {
 protected:
  std::string Config() const {
    return setup.logPath + "\r\nOUT.BBS\r\nOUT.RIP\r\n1\r\nHDR\\\r\nBbs\r\nOp\r\nY\r\n\r\n\r\n\r\n\r\n";
  }

  // The files of before the run: its inputs and yesterday's pages, nothing else.
  void PutFilesOfBefore() {
    for (const std::string& name : NamesIn(".")) std::filesystem::remove_all(name);
    std::filesystem::create_directory("HDR");
    WriteWholeFile("T.CFG", Config());
    for (const auto& [name, text] : setup.logs) WriteWholeFile(name, text);
    WriteWholeFile("HDR/TOLVAN1.HDR", header);
    WriteWholeFile("OUT.BBS", oldColourPage);
    WriteWholeFile("OUT.RIP", oldRipPage);
  }

  // A whole run from the files of before, with operation `n` failing (0: none).
  int RunWithFault(std::size_t n) {
    PutFilesOfBefore();
    TestResetPlatform();
    TestQueueRandom({0, 0, 1});
    if (n > 0) TestFailFileOperation(n, CaseOf(operationsOfRun.at(n - 1)).error);
    return RunAnalyserWith("T.CFG");
  }

  void SetUp() override {
    ASSERT_EQ(RunWithFault(0), 0) << LastStopReport();
    operationsOfRun = TestFileOperations();
    newColourPage = ReadWholeFile("OUT.BBS");
    newRipPage = ReadWholeFile("OUT.RIP");
  }

  RunSetup setup = oneLog;
  ScopedWorkDirectory work;
  std::vector<FileOperation> operationsOfRun;
  std::string newColourPage, newRipPage;
};

class RunFileFaults : public FileFaults, public ::testing::WithParamInterface<RunSetup> {
 protected:
  RunFileFaults() { setup = GetParam(); }
};

TEST_P(RunFileFaults, EachOperationOfARunStopsItLeavingOnlyWholeFiles) {
  ASSERT_NE(newColourPage, oldColourPage);
  std::set<FileOperation> kinds(operationsOfRun.begin(), operationsOfRun.end());
  EXPECT_EQ(kinds.size(), std::size(faultCases)) << "a kind of file operation that the run does not pass its fault by";
  // Whatever stops the run, its work file and staging files go with it.
  std::set<std::string> filesOfRun = {"T.CFG", "HDR", "OUT.BBS", "OUT.RIP"};
  std::set<std::string> logsUnread;  // each log is read, and a failed read names it
  for (const auto& [name, text] : setup.logs) {
    filesOfRun.insert(name);
    logsUnread.insert(name);
  }
  bool workFileWritten = true;  // until its first close: then it is read back
  for (std::size_t n = 1; n <= operationsOfRun.size(); ++n) {
    const FaultCase& fault = CaseOf(operationsOfRun[n - 1]);
    int number = RunWithFault(n);
    const std::string& report = LastStopReport();
    SCOPED_TRACE("operation " + std::to_string(n) + ": " + report);
    ASSERT_NE(number, 0) << "the fault went unreported";
    EXPECT_EQ(TestFileOperations().size(), n) << "the run went on after its fault";

    std::string colour = ReadWholeFile("OUT.BBS");
    std::string rip = ReadWholeFile("OUT.RIP");
    // The files being written: the work file until its first close, the
    // colour page until it is in place (then it is read for the RIP page),
    // the RIP page.
    bool written = (workFileWritten && Contains(report, " of WORK.DAT")) ||
                   (colour == oldColourPage && Contains(report, " of OUT.BBS")) || Contains(report, " of OUT.RIP");
    // WORK.DAT is complete once the colour page is begun: its rows are then
    // read back from the descriptor that wrote them.
    if (Contains(report, " of OUT.BBS")) workFileWritten = false;
    EXPECT_EQ(number, written ? fault.numberWriting : fault.numberReading);
    EXPECT_TRUE(report.starts_with("Runtime error " + std::to_string(number) + " at ") && report.ends_with("."));
    EXPECT_TRUE(NamesStepOf(report.substr(report.find(" at ") + 4), fault)) << "the location names another step";

    EXPECT_EQ(ReadWholeFile("T.CFG"), Config());
    for (const auto& [name, text] : setup.logs) {
      EXPECT_EQ(ReadWholeFile(name), text);
      if (report == "Runtime error 100 at read of " + name + ".") logsUnread.erase(name);
    }
    EXPECT_EQ(ReadWholeFile("HDR/TOLVAN1.HDR"), header);
    EXPECT_EQ(NamesIn("HDR"), std::set<std::string>{"TOLVAN1.HDR"});
    EXPECT_TRUE(colour == oldColourPage || colour == newColourPage) << colour;
    EXPECT_TRUE(rip == oldRipPage || (rip == newRipPage && colour == newColourPage)) << rip;

    for (const std::string& name : NamesIn(".")) EXPECT_TRUE(filesOfRun.contains(name)) << "left behind: " << name;
  }
  EXPECT_TRUE(logsUnread.empty()) << "no read named " << *logsUnread.begin();
}

INSTANTIATE_TEST_SUITE_P(Logs, RunFileFaults, ::testing::Values(oneLog, threeLogs));

// The editor from its start to the save on F1 of a changed line 1, with
// file operation `n` failing with `error` (0: none); the exit code, or the
// run-time error number with its location.
RuntimeStop RunEditorSaving(std::size_t n, int error) {
  TestResetPlatform();
  if (n > 0) TestFailFileOperation(n, error);
  TestQueueKeys("NEW.LOG\r");
  TestQueueExtendedKey(f1);
  const char* argv[] = {"TVNCONFG", "T.CFG", nullptr};
  try {
    return {RunEditor(2, argv), ""};
  } catch (const RuntimeStop& stop) {
    return stop;
  }
}

TEST_F(FileFaults, EachOperationOfAnEditorSaveKeepsTheOldConfigurationOrAWholeNewOne) {
  PutFilesOfBefore();
  ASSERT_EQ(RunEditorSaving(0, 0).number, 0);
  std::vector<FileOperation> operationsOfSave = TestFileOperations();
  std::string newConfig = ReadWholeFile("T.CFG");
  ASSERT_TRUE(newConfig.starts_with("NEW.LOG\r\n")) << newConfig;
  const std::set<std::string> filesOfBefore = NamesIn(".");
  for (std::size_t n = 1; n <= operationsOfSave.size(); ++n) {
    SCOPED_TRACE("operation " + std::to_string(n));
    const FaultCase& fault = CaseOf(operationsOfSave[n - 1]);
    PutFilesOfBefore();
    RuntimeStop stop = RunEditorSaving(n, fault.error);
    bool saving = TestInputsLeft() == 0;  // the keys are taken: the fault is in the save, not the load
    EXPECT_EQ(stop.number, saving ? fault.numberWriting : fault.numberReading);
    EXPECT_TRUE(NamesStepOf(stop.location, fault)) << stop.location;
    std::string kept = ReadWholeFile("T.CFG");
    EXPECT_TRUE(kept == Config() || kept == newConfig) << kept;
    EXPECT_EQ(NamesIn("."), filesOfBefore);
  }
}

// TVNHIST from the files of before with yesterday's history and page, with
// file operation `n` failing with `error` (0: none), writing the page as
// `format` asks (the display file, or --html); the exit code or the
// run-time error number.
int RunHistoryWithFault(std::size_t n, int error, const std::string& format) {
  WriteWholeFile("TOLVANE.HIS", ReadWholeFile(std::string(TOLVANE_SOURCE_DIR) + "/tests/fixtures/history/history.his"));
  WriteWholeFile("WEEK.BBS", oldColourPage);
  TestResetPlatform();
  TestSetDate({1995, 3, 5, 0});
  if (n > 0) TestFailFileOperation(n, error);
  if (format.empty()) return RunHistoryWith({"-o", "WEEK.BBS", "T.CFG"});
  return RunHistoryWith({format, "-o", "WEEK.BBS", "T.CFG"});
}

TEST_F(FileFaults, EachOperationOfAHistoryRunKeepsTheOldHistoryAndPageOrWholeNewOnes) {
  for (const std::string format : {"", "--html"}) {
    SCOPED_TRACE(format.empty() ? "the display file" : format);
    PutFilesOfBefore();
    const std::string oldHistory =
        ReadWholeFile(std::string(TOLVANE_SOURCE_DIR) + "/tests/fixtures/history/history.his");
    ASSERT_EQ(RunHistoryWithFault(0, 0, format), 0) << LastStopReport();
    std::vector<FileOperation> operationsOfHistory = TestFileOperations();
    std::string newHistory = ReadWholeFile("TOLVANE.HIS");
    std::string newPage = ReadWholeFile("WEEK.BBS");
    ASSERT_NE(newHistory, oldHistory);
    const std::set<std::string> filesOfBefore = NamesIn(".");
    bool historyRead = false;  // until its reader's close: then it is written
    for (std::size_t n = 1; n <= operationsOfHistory.size(); ++n) {
      const FaultCase& fault = CaseOf(operationsOfHistory[n - 1]);
      PutFilesOfBefore();
      int number = RunHistoryWithFault(n, fault.error, format);
      const std::string& report = LastStopReport();
      SCOPED_TRACE("operation " + std::to_string(n) + ": " + report);
      ASSERT_NE(number, 0) << "the fault went unreported";
      EXPECT_EQ(TestFileOperations().size(), n) << "the run went on after its fault";
      bool lock = Contains(report, "the directory of");
      bool written = (historyRead && !lock && Contains(report, " of TOLVANE.HIS")) || Contains(report, " of WEEK.BBS");
      if (!lock && Contains(report, "close of TOLVANE.HIS")) historyRead = true;
      EXPECT_EQ(number, written ? fault.numberWriting : fault.numberReading);
      EXPECT_TRUE(NamesStepOf(report.substr(report.find(" at ") + 4), fault)) << "the location names another step";
      std::string history = ReadWholeFile("TOLVANE.HIS");
      std::string page = ReadWholeFile("WEEK.BBS");
      EXPECT_TRUE(history == oldHistory || history == newHistory) << history;
      EXPECT_TRUE(page == oldColourPage || (page == newPage && history == newHistory)) << page;
      EXPECT_EQ(ReadWholeFile("T.CFG"), Config());
      EXPECT_EQ(ReadWholeFile("ACT.LOG"), log);
      EXPECT_EQ(NamesIn("."), filesOfBefore);
    }
    EXPECT_TRUE(historyRead);
  }
}

}  // namespace
