// The two display files of whole analyser runs, compared byte for byte with
// expected pages written by hand for each fixture under tests/fixtures/.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "daily/page_text.h"
#include "platform/system/test_platform.h"
#include "tests/test_support.h"

namespace {

struct OutputCase {
  const char* name;  // directory under tests/fixtures
  CalendarDate date;
  std::vector<int> draws;         // progress style, header, RIP variant (0s redrawn)
  std::vector<int> bounds;        // the n of each RandomBelow call
  const char* logName;            // as named on configuration line 1
  const char* headerAs;           // where header.hdr goes, or nullptr
  const char* colourName;         // configuration line 2, upper-cased
  const char* ripName;            // configuration line 3, upper-cased
  const char* repeatedLine = "";  // put before the log this many times
  int repeatCount = 0;
};

// calls:  title box, marks and colours, excluded caller, local logon hidden
//         from the totals, 300 and 57600 bps and an unlisted speed, a row
//         before any logon, an "EVENT" line skipped; header 10 means none.
// header: header file with an over-long line and a padded Ctrl-Z end,
//         115200 bps, an event after the minutes, rows sharing one logon,
//         long cells cut, excluded town, exclude names matched by case.
// empty:  empty log, blank header count, all-zero statistics.
// busy:   counters past 32767, BBS and sysop texts longer than their fields,
//         a minutes text without "with".
const OutputCase cases[] = {
    {"calls", {1996, 2, 22, 4}, {0, 9, 0, 1}, {6, 12, 4, 4}, "activity.log", "TOLVAN10.HDR", "TODAY.BBS", "TODAY.RIP"},
    {"header", {1994, 12, 31, 6}, {2, 1, 2}, {6, 3, 4}, "node2.log", "HDR/TOLVAN2.HDR", "TODAY2.BBS", "TODAY2.RIP"},
    {"empty", {2000, 1, 11, 2}, {5, 0, 3}, {6, 1, 4}, "EMPTY.LOG", nullptr, "TODAY3.BBS", "TODAY3.RIP"},
    {"busy",
     {2001, 9, 23, 0},
     {0, 0, 0, 0, 2},
     {6, 1, 4, 4, 4},
     "owl.log",
     nullptr,
     "TODAY4.BBS",
     "TODAY4.RIP",
     "23:59 NIGHT OWL [1] - DUSKWATER at 2400 bps\r\n",
     32770},
};

void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name; }

class OutputFiles : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputFiles, MatchExpectedPages) {
  const OutputCase& c = GetParam();
  const std::string fixture = std::string(TOLVANE_SOURCE_DIR) + "/tests/fixtures/" + c.name + "/";
  ScopedWorkDirectory work;
  WriteWholeFile("TOLVAN.CFG", ReadWholeFile(fixture + "config.cfg"));
  std::string log;
  for (int i = 0; i < c.repeatCount; ++i) log += c.repeatedLine;
  WriteWholeFile(c.logName, log + ReadWholeFile(fixture + "activity.log"));
  if (c.headerAs != nullptr) {
    std::filesystem::path header(c.headerAs);
    if (header.has_parent_path()) std::filesystem::create_directories(header.parent_path());
    WriteWholeFile(c.headerAs, ReadWholeFile(fixture + "header.hdr"));
  }

  TestResetPlatform();
  TestSetDate(c.date);
  TestQueueRandom(c.draws);
  ASSERT_EQ(RunAnalyserWith("TOLVAN.CFG"), 0) << LastStopReport();

  EXPECT_EQ(TestRandomBounds(), c.bounds);
  EXPECT_EQ(ReadWholeFile(c.colourName), ReadWholeFile(fixture + "expected.bbs"));
  EXPECT_EQ(ReadWholeFile(c.ripName), ReadWholeFile(fixture + "expected.rip"));
  EXPECT_FALSE(PathExistsForTest("WORK.DAT"));
}

// The date line of the page, each ordinal suffix and the teens' "th".
TEST(DisplayFiles, DateLineOrdinals) {
  struct Case {
    int day;
    const char* text;
  } cases[] = {
      {1, "Wednesday, March 1st, 1995"},   {2, "Wednesday, March 2nd, 1995"},   {3, "Wednesday, March 3rd, 1995"},
      {4, "Wednesday, March 4th, 1995"},   {11, "Wednesday, March 11th, 1995"}, {12, "Wednesday, March 12th, 1995"},
      {13, "Wednesday, March 13th, 1995"}, {21, "Wednesday, March 21st, 1995"}, {22, "Wednesday, March 22nd, 1995"},
      {23, "Wednesday, March 23rd, 1995"}, {31, "Wednesday, March 31st, 1995"},
  };
  for (const Case& c : cases) {
    TestSetDate({1995, 3, c.day, 3});
    EXPECT_EQ(TodayText(), c.text);
  }
}

// Yesterday's pages are replaced whole: through a symbolic link its target
// is replaced and the link stays, each file keeps its permission bits, and
// no other file is left in either directory.
TEST(DisplayFiles, ReplaceYesterdaysWholeKeepingLinksAndModes) {
  const std::string fixture = std::string(TOLVANE_SOURCE_DIR) + "/tests/fixtures/empty/";
  ScopedWorkDirectory work;
  WriteWholeFile("TOLVAN.CFG", ReadWholeFile(fixture + "config.cfg"));
  WriteWholeFile("EMPTY.LOG", ReadWholeFile(fixture + "activity.log"));
  std::filesystem::create_directories("pages");
  WriteWholeFile("pages/today3.bbs", "yesterday\r\n");
  chmod("pages/today3.bbs", 0640);
  std::filesystem::create_symlink("pages/today3.bbs", "TODAY3.BBS");
  WriteWholeFile("TODAY3.RIP", "yesterday\r\n");
  chmod("TODAY3.RIP", 0604);

  TestResetPlatform();
  TestSetDate({2000, 1, 11, 2});
  TestQueueRandom({5, 0, 3});
  ASSERT_EQ(RunAnalyserWith("TOLVAN.CFG"), 0) << LastStopReport();

  EXPECT_TRUE(std::filesystem::is_symlink("TODAY3.BBS"));
  EXPECT_EQ(ReadWholeFile("pages/today3.bbs"), ReadWholeFile(fixture + "expected.bbs"));
  EXPECT_EQ(ReadWholeFile("TODAY3.RIP"), ReadWholeFile(fixture + "expected.rip"));
  struct stat info;
  ASSERT_EQ(stat("pages/today3.bbs", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  ASSERT_EQ(stat("TODAY3.RIP", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  auto count = [](const char* directory) {
    return std::distance(std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator());
  };
  EXPECT_EQ(count("."), 5);  // configuration, log, link, RIP page, pages
  EXPECT_EQ(count("pages"), 1);
}

// The RIP page copies the colour page that the run has just written, even
// when someone swaps the colour page's name for a link to another file
// right after it was put in place.
TEST(DisplayFiles, TheRipPageCopiesTheColourPageWrittenNotItsName) {
  const std::string fixture = std::string(TOLVANE_SOURCE_DIR) + "/tests/fixtures/empty/";
  ScopedWorkDirectory work;
  WriteWholeFile("TOLVAN.CFG", ReadWholeFile(fixture + "config.cfg"));
  WriteWholeFile("EMPTY.LOG", ReadWholeFile(fixture + "activity.log"));
  WriteWholeFile("secret", "the secret\r\n");
  auto runSwapping = [](std::size_t swapAt) {
    TestResetPlatform();
    TestSetDate({2000, 1, 11, 2});
    TestQueueRandom({5, 0, 3});
    if (swapAt > 0) TestPlantLinkAtFileOperation(swapAt, "TODAY3.BBS", "secret");
    ASSERT_EQ(RunAnalyserWith("TOLVAN.CFG"), 0) << LastStopReport();
  };
  runSwapping(0);
  const std::vector<FileOperation> operations = TestFileOperations();
  auto colourPageRename = std::find(operations.begin(), operations.end(), FileOperation::rename);
  ASSERT_NE(colourPageRename, operations.end());
  // The operation after the rename, counted from 1.
  runSwapping(static_cast<std::size_t>(colourPageRename - operations.begin()) + 2);

  ASSERT_TRUE(std::filesystem::is_symlink("TODAY3.BBS"));
  EXPECT_EQ(ReadWholeFile("secret"), "the secret\r\n");
  EXPECT_EQ(ReadWholeFile("TODAY3.RIP"), ReadWholeFile(fixture + "expected.rip"));
}

// The colour page's rows are read back from WORK.DAT's own descriptor, not
// by its name: a link to a secret renamed over WORK.DAT once its rows are
// written gives the page nothing of the secret.
TEST(DisplayFiles, TheColourPageTakesTheRowsWrittenNotWorkDatsName) {
  const std::string fixture = std::string(TOLVANE_SOURCE_DIR) + "/tests/fixtures/calls/";
  ScopedWorkDirectory work;
  WriteWholeFile("TOLVAN.CFG", ReadWholeFile(fixture + "config.cfg"));
  WriteWholeFile("activity.log", ReadWholeFile(fixture + "activity.log"));
  WriteWholeFile("TOLVAN10.HDR", ReadWholeFile(fixture + "header.hdr"));
  WriteWholeFile("secret", "14:00 the secret\r\n");
  auto runSwapping = [](std::size_t swapAt) {
    TestResetPlatform();
    TestSetDate({1996, 2, 22, 4});
    TestQueueRandom({0, 9, 0, 1});
    if (swapAt > 0) TestPlantLinkAtFileOperation(swapAt, "WORK.DAT", "secret");
    ASSERT_EQ(RunAnalyserWith("TOLVAN.CFG"), 0) << LastStopReport();
  };
  runSwapping(0);
  const std::vector<FileOperation> operations = TestFileOperations();
  auto rowsWritten = std::find(operations.begin(), operations.end(), FileOperation::write);
  ASSERT_NE(rowsWritten, operations.end());
  // The operation after the rows' one write, counted from 1.
  runSwapping(static_cast<std::size_t>(rowsWritten - operations.begin()) + 2);

  EXPECT_EQ(ReadWholeFile("TODAY.BBS"), ReadWholeFile(fixture + "expected.bbs"));
  EXPECT_EQ(ReadWholeFile("TODAY.RIP"), ReadWholeFile(fixture + "expected.rip"));
  EXPECT_EQ(ReadWholeFile("secret"), "14:00 the secret\r\n");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OutputFiles, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

}  // namespace
