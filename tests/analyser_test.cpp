// The analyser's three outcomes and its screen, run in-process on the
// in-memory platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analyser/run_state.h"
#include "analyser/scan.h"
#include "analyser/start.h"
#include "daily/classify.h"
#include "platform/files/directory_lock.h"
#include "platform/system/test_platform.h"
#include "screen/primitives.h"
#include "screen/windows.h"
#include "tests/test_support.h"

namespace {

const std::string blankRow(80, ' ');

std::string Config(const std::string& headerCount, const std::string& excludeName = "") {
  return "ACT.LOG\r\nOUT.BBS\r\nOUT.RIP\r\n" + headerCount + "\r\nHDR\\\r\nTest Bbs\r\nSys Op\r\nY\r\n" + excludeName +
         "\r\nSECOND\r\n\r\nFOURTH\r\n";
}

class Analyser : public ::testing::Test {
 protected:
  void SetUp() override { TestResetPlatform(); }

  // A whole run of T.CFG over the log, with progress style 3, in `run`.
  void RunOnLog(const std::string& log) {
    TestResetPlatform();
    WriteWholeFile("ACT.LOG", log);
    TestQueueRandom({3, 0, 1});
    run.emplace();
    ASSERT_EQ(RunAnalyserWith("T.CFG", *run), 0) << LastStopReport();
  }

  std::optional<AnalyserRun> run;

  ScopedWorkDirectory work;
};

TEST_F(Analyser, UsageWhenTheArgumentIsMissing) {
  for (const char* argument : {"", " "}) {
    TestResetPlatform();
    EXPECT_EQ(RunAnalyserWith(argument), 0);
    EXPECT_EQ(TestPauses(), (std::vector<int>{5000, 50}));
    EXPECT_EQ(TestScreenRowAtPause(0, 5).substr(18, 42), ".CFG file name not passed on command line!");
    EXPECT_EQ(TestScreenRowAtPause(0, 7).substr(18, 42), "USAGE: TOLVAN30 TOLVAN%WCNODEID%.CFG      ");
    EXPECT_EQ(TestScreenRowAtPause(0, 8).substr(18, 42), "OR...: TOLVAN30 TOLVAN1.CFG etc...        ");
    EXPECT_EQ(TestAttributeAtPause(0, 5, 19), 0x4F);
    EXPECT_EQ(TestAttributeAtPause(0, 7, 19), 0x1F);
    EXPECT_EQ(TestCursorShape(), 0x0607);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(TestScreenRow(row), blankRow) << row;
    std::vector<LineAfterScreen> plainLines = {
        {ConsoleStream::output, ".CFG file name not passed on command line!"},
        {ConsoleStream::output, "USAGE: TOLVAN30 TOLVAN%WCNODEID%.CFG"},
        {ConsoleStream::output, "OR...: TOLVAN30 TOLVAN1.CFG etc..."},
    };
    EXPECT_EQ(TestLinesAfterScreen(), plainLines);
  }
  const char* noArgument[] = {"TOLVAN30", nullptr};
  TestResetPlatform();
  AnalyserRun own;
  EXPECT_EQ(RunAnalyser(own, 1, noArgument), 0);
  EXPECT_EQ(TestPauses().front(), 5000);
}

// Not configured is a failure: exit code 1, and the line on standard error.
TEST_F(Analyser, NotConfiguredShowsTheAlertBox) {
  EXPECT_EQ(RunAnalyserWith("MISSING.CFG"), 1);
  EXPECT_EQ(TestPauses(), (std::vector<int>{4000, 200, 200, 200, 200, 200}));
  std::string text = "TOLVANE not configured! Create .CFG File!";
  EXPECT_EQ(TestScreenRowAtPause(0, 6).find(text), 19u);
  EXPECT_EQ(TestAttributeAtPause(0, 6, 19), 0x4F);
  EXPECT_EQ(TestScreenRowAtPause(0, 5)[4], '\xC9');
  EXPECT_EQ(TestAttributeAtPause(0, 8, 7), 0x0C);                       // the box's shadow
  EXPECT_EQ(TestScreenRowAtPause(1, 6).find(text), std::string::npos);  // the alert box closes first
  EXPECT_EQ(TestScreenRowAtPause(1, 1)[0], '\xC9');
  EXPECT_EQ(TestScreenRowAtPause(5, 1), blankRow);
  EXPECT_FALSE(PathExistsForTest("OUT.BBS"));
  EXPECT_EQ(TestLinesAfterScreen(),
            (std::vector<LineAfterScreen>{{ConsoleStream::errors, text + " MISSING.CFG was not found."}}));
}

TEST_F(Analyser, FullRunScreenDuringTheFinalPause) {
  WriteWholeFile("T.CFG", Config("1", "NOBODY"));
  std::string log;
  for (int i = 1; i <= 8; ++i) log += "line " + std::to_string(i) + "\r\n";
  log += std::string(75, 'L') + "X\r\nREADY FOR CALLS\r\nlast line\r\n";
  WriteWholeFile("ACT.LOG", log);
  TestQueueRandom({3, 0, 2});
  ASSERT_EQ(RunAnalyserWith("T.CFG"), 0) << LastStopReport();
  ASSERT_EQ(TestPauses(), std::vector<int>{4000});
  auto row = [](int r) { return TestScreenRowAtPause(0, r); };
  auto attribute = [](int r, int c) { return TestAttributeAtPause(0, r, c); };
  EXPECT_EQ(row(1).substr(32, 17), "[ Tolvane v3.03 ]");
  EXPECT_EQ(attribute(1, 33), 0x3F);
  EXPECT_EQ(row(1)[0], '\xC9');
  EXPECT_EQ(row(2).substr(2, 30), "Activity Log In Use.: ACT.LOG ");
  EXPECT_EQ(row(3).substr(1, 33), " RIP Output File.....: OUT.RIP   ");
  EXPECT_EQ(row(4).substr(2, 29), "@Color Output File..: OUT.BBS");
  EXPECT_EQ(row(5).substr(2, 28), "Excluding Names.....: NOBODY");
  EXPECT_EQ(row(5).substr(59, 19), "Random RIP #:2 used");
  EXPECT_EQ(attribute(5, 60), 0x1F);
  EXPECT_EQ(row(6).substr(24, 7), "SECOND ");
  EXPECT_EQ(row(8).substr(24, 6), "FOURTH");
  EXPECT_EQ(row(9).substr(2, 35), "Random Header: HDR\\TOLVAN1.HDR used");
  EXPECT_EQ(attribute(9, 3), 0x1D);
  EXPECT_EQ(row(7).substr(2, 20), "Scanning Complete...");
  EXPECT_EQ(attribute(7, 3), 0x9E);
  EXPECT_EQ(row(8).substr(2, 20), "Creation Complete...");
  EXPECT_EQ(attribute(8, 22), 0x9F);
  EXPECT_EQ(row(10).substr(1, 78), std::string(78, '\xB0'));  // the band
  EXPECT_EQ(attribute(10, 2), 0x3B);
  EXPECT_EQ(row(11)[4], '\xC9');
  EXPECT_EQ(row(12).find("Tolvane  v3.03 - BBS Activity Log Analyser"), 19u);
  EXPECT_EQ(attribute(12, 21), 0x5F);
  EXPECT_EQ(attribute(13, 40), 0x5E);
  EXPECT_EQ(attribute(15, 7), 0x07);  // the banner box's shadow
  EXPECT_EQ(attribute(12, 78), 0x07);
  EXPECT_EQ(row(17).find("[ Activity Log Window ]"), 29u);
  EXPECT_EQ(attribute(17, 30), 0x1E);
  EXPECT_EQ(attribute(17, 2), 0x1A);
  // Eight short lines and one long one were echoed; the skipped and the
  // last line were not. The newest lines stay in view.
  EXPECT_EQ(row(18).substr(2, 6), "line 5");
  EXPECT_EQ(row(21).substr(2, 6), "line 8");
  EXPECT_EQ(row(22).substr(2, 76), std::string(75, 'L') + " ");
  EXPECT_EQ(row(23).substr(2, 76), std::string(76, ' '));
  EXPECT_EQ(attribute(20, 3), 0x1F);
  EXPECT_EQ(TestCursorShape(), 0x0607);
  EXPECT_EQ(TestScreenRow(1), blankRow);  // windows closed afterwards
}

// A header drawn and not there gives the title box and a line on standard
// error naming the file looked for; no header drawn (10 or more) gives none.
TEST_F(Analyser, HeaderDrawnFromOneToTheCount) {
  std::filesystem::create_directories("HDR");
  WriteWholeFile("HDR/TOLVAN1.HDR", "the header\r\n");
  struct Case {
    const char* count;
    int draw;  // result of the header draw
    int bound;
    const char* shown;
    const char* missing;  // the file named on standard error, or none
  } cases[] = {
      {"1", 0, 1, "Random Header: HDR\\TOLVAN1.HDR used", nullptr},
      {"3", 2, 3, "Random Header: HDR\\TOLVAN3.HDR used", "HDR\\TOLVAN3.HDR"},
      {"0", 0, 1, "Random Header: HDR\\TOLVAN1.HDR used", nullptr},
      {"-4", 0, 1, "Random Header: HDR\\TOLVAN1.HDR used", nullptr},
      {"10", 8, 10, "Random Header: HDR\\TOLVAN9.HDR used", "HDR\\TOLVAN9.HDR"},
      {"11", 9, 11, "Random Header:  used", nullptr},
  };
  for (const Case& c : cases) {
    TestResetPlatform();
    WriteWholeFile("T.CFG", Config(c.count));
    WriteWholeFile("ACT.LOG", "");
    TestQueueRandom({0, c.draw, 1});
    ASSERT_EQ(RunAnalyserWith("T.CFG"), 0) << LastStopReport();
    ASSERT_GE(TestRandomBounds().size(), 2u);
    EXPECT_EQ(TestRandomBounds()[0], 6) << "progress style first";
    EXPECT_EQ(TestRandomBounds()[1], c.bound) << c.count;
    std::string shown = c.shown;
    EXPECT_EQ(TestScreenRowAtPause(0, 9).substr(2, shown.size()), shown) << c.count;
    std::vector<LineAfterScreen> lines;
    if (c.missing) {
      lines.push_back({ConsoleStream::errors,
                       std::string("Header file ") + c.missing + " not found: the title box was used instead"});
    }
    EXPECT_EQ(TestLinesAfterScreen(), lines) << c.count;
    EXPECT_EQ(ReadWholeFile("OUT.BBS").starts_with("the header"), c.missing == nullptr && c.draw == 0) << c.count;
  }
}

TEST_F(Analyser, SpinnerOfEachStyle) {
  ToolkitInit();
  struct Case {
    std::int16_t style;
    std::string characters;  // shown for steps 1, 2, 3 ... and after the wrap
  } cases[] = {
      {1, "\xB3/\xC4\\\xB3/\xC4\\\xB3"}, {2, "\xB0\xB1\xB2\xDB\xB0"}, {3, "\xF0= \xF0"},
      {4, "\xDF\xDE\xDC\xDD\xDF"},       {5, "\xC9\xBB\xBC\xC8\xC9"},
  };
  for (const Case& c : cases) {
    std::int16_t step = 1;
    for (std::size_t k = 0; k < c.characters.size(); ++k) {
      ShowProgress(c.style, step);
      EXPECT_EQ(TestScreenRow(7)[13], c.characters[k]) << c.style << " step " << k;
      EXPECT_EQ(TestScreenRow(8)[13], c.characters[k]) << c.style << " step " << k;
      ++step;
    }
  }
  EXPECT_EQ(TestScreenRow(7).substr(2, 13), "Scanning..(\xC9)");
  EXPECT_EQ(TestScreenRow(8).substr(2, 13), "Creating..(\xC9)");
  std::uint8_t expected[] = {0x1E, 0x1F, 0x1F, 0x1F, 0x1A, 0x1E, 0x1A, 0x1E};
  int places[][2] = {{7, 3}, {7, 13}, {7, 14}, {7, 15}, {8, 3}, {8, 13}, {8, 14}, {8, 15}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(TestAttributeAt(places[i][0], places[i][1]), expected[i]) << i;
}

// After the first line the scan turns the spinner alone: the progress
// lines must then be those that ShowProgress draws, at every step and wrap.
TEST_F(Analyser, TurningTheSpinnerDrawsWhatShowProgressDraws) {
  ToolkitInit();
  auto progressLines = [] {
    std::string cells;
    for (int row : {7, 8}) {
      for (int column = 1; column <= 16; ++column)
        cells += {TestScreenRow(row)[column - 1], static_cast<char>(TestAttributeAt(row, column))};
    }
    return cells;
  };
  for (std::int16_t style : {1, 2, 3, 4, 5}) {
    std::int16_t first = 1;
    ShowProgress(style, first);
    for (int step = 2; step <= 10; ++step) {
      auto turnedStep = static_cast<std::int16_t>(step);
      TurnSpinner(style, turnedStep);
      std::string turned = progressLines();
      auto shownStep = static_cast<std::int16_t>(step);
      ShowProgress(style, shownStep);
      EXPECT_EQ(turned, progressLines()) << style << " step " << step;
    }
  }
}

TEST_F(Analyser, OnlyHandledLinesAdvanceTheSpinner) {
  WriteWholeFile("T.CFG", Config("1"));
  struct Case {
    const char* log;
    int step;  // after the run
  } cases[] = {
      {"", 2},  // one empty line handled, then the same empty text classified
      {"one\r\n", 2},
      {"a\r\nREADY FOR CALLS\r\nb\r\nNIGHTLY EVENT\r\nlast\r\n", 3},
      {"a\r\nb\r\nc\r\nd\r\n", 4},  // style 3 wraps at its fourth step
  };
  for (const Case& c : cases) {
    RunOnLog(c.log);
    EXPECT_EQ(run->progressStep, c.step) << c.log;
  }
}

// A skip text keeps a line from being counted, except in the line read
// last, which is only classified.
TEST_F(Analyser, TheLineReadLastIsCountedWhateverItHolds) {
  WriteWholeFile("T.CFG", Config("1"));
  struct Case {
    const char* log;
    int newUsers;
  } cases[] = {
      {"New user added\r\nb\r\n", 1},
      {"New user added at EVENT\r\nb\r\n", 0},
      {"a\r\nNew user added at EVENT\r\n", 1},
      {"a\r\nREADY FOR CALLS: New user added", 1},
  };
  for (const Case& c : cases) {
    RunOnLog(c.log);
    EXPECT_EQ(run->counters.newUsers, c.newUsers) << c.log;
  }
}

// The log window shows the last lines echoed, their first 75 characters,
// however the reader's buffer was filled anew among them: the end of its
// first block falls at each place in the lines still in view, and those
// lines hold one longer than the buffer (read across blocks), lines with a
// skip text (not echoed) and a last line (not echoed either).
TEST_F(Analyser, TheLogWindowShowsTheLastLinesAcrossTheReadersRefills) {
  WriteWholeFile("T.CFG", Config("1"));
  struct Ending {
    std::vector<std::string> lines;
    bool lineEnd;  // after the last line
  } endings[] = {
      {{"a 1", "b 22", "c 333", "d 4444", "e 55555", "f 666666", "last"}, false},
      {{"a 1", std::string(70000, 'L'), "b 22", "READY FOR CALLS", "c " + std::string(80, 'c'), "d 4444", "last"},
       false},
      {{"a 1", "b 22", "EVENT 3 started", "c 333", "d 4444", "e 55555", "last"}, true},
  };
  constexpr std::size_t block = 1 << 16;  // the reader's buffer
  for (const Ending& ending : endings) {
    for (std::size_t before = 2; before < 80; before += 3) {
      // Lines up to `before` bytes before the end of the first block.
      std::vector<std::string> lines;
      std::size_t size = 0;
      while (size + 40 < block - before) {
        lines.push_back("line at " + std::to_string(size));
        size += lines.back().size() + 2;
      }
      lines.push_back(std::string(block - before - size - 2, 'x'));
      lines.insert(lines.end(), ending.lines.begin(), ending.lines.end());
      std::string log;
      for (const std::string& line : lines) log += line + "\r\n";
      if (!ending.lineEnd) log.resize(log.size() - 2);
      RunOnLog(log);
      lines.pop_back();  // the line read last
      std::erase_if(lines, [](const std::string& line) {
        return std::ranges::any_of(skipTexts,
                                   [&](std::string_view text) { return line.find(text) != std::string::npos; });
      });
      // The five lines echoed last, then the row the next one goes to.
      for (int row = 18; row <= 23; ++row) {
        std::string expected =
            row < 23 ? lines[lines.size() - 5 + static_cast<std::size_t>(row - 18)].substr(0, 75) : "";
        EXPECT_EQ(TestScreenRowAtPause(0, row).substr(2, 76), expected + std::string(76 - expected.size(), ' '))
            << "row " << row << ", " << before << " bytes before the block's end, ending with " << ending.lines[5];
      }
    }
  }
}

// A node that holds the directory for good (or anybody who may read it)
// stalls the next node only for the lock's wait limit: then it stops at the
// lock, says why, and has made no work file.
TEST_F(Analyser, AWaitForTheDirectoryEndsAtItsLimit) {
  WriteWholeFile("T.CFG", Config("1"));
  WriteWholeFile("ACT.LOG", "one\r\n");
  DirectoryLock holder;
  ASSERT_TRUE(TryLockDirectoryOf(holder, "WORK.DAT"));
  TestSetLockWaitLimit(200);
  TestQueueRandom({3, 0, 1});
  auto begun = std::chrono::steady_clock::now();
  EXPECT_EQ(RunAnalyserWith("T.CFG"), 5);
  auto waited = std::chrono::steady_clock::now() - begun;
  EXPECT_GE(waited, std::chrono::milliseconds(200));
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_EQ(LastStopReport(),
            "Runtime error 5 at lock of the directory of WORK.DAT (" + std::filesystem::canonical(".").string() + ").");
  const std::string notFreed = "The other node did not free the directory in time.";
  EXPECT_EQ(TestLinesAfterScreen(), (std::vector<LineAfterScreen>{{ConsoleStream::errors, notFreed}}));
  EXPECT_NE(TestScreenRow(18).find("Waiting for another node..."), std::string::npos);
  EXPECT_NE(TestScreenRow(19).find(notFreed), std::string::npos);
  EXPECT_FALSE(PathExistsForTest("WORK.DAT"));
}

}  // namespace
