// Bad log content always runs to a normal end; file faults stop with the
// run-time report and leave on disk what was already written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/runtime_error.h"
#include "platform/system/test_platform.h"
#include "tests/test_support.h"

namespace {

// A "Time Logged:" line is what writes a row of the callers table, filled from the logon before
// it, so one logon and logoff pair makes one row.
const std::string logon = "14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps\r\n";
const std::string logoff = "14:31 JOHN DOE Time Logged: 26 with 34 left\r\n";

std::string Config(const std::string& log, const std::string& color, const std::string& rip,
                   const std::string& count = "1") {
  return log + "\r\n" + color + "\r\n" + rip + "\r\n" + count + "\r\nHDR\\\r\nBbs\r\nOp\r\nY\r\n\r\n\r\n\r\n\r\n";
}

// Counts CR LF pairs only: a bare LF or a last line without its end adds nothing, and empty input
// gives 0.
int CountLines(const std::string& bytes) {
  int lines = 0;
  // The search resumes two bytes on, past the pair just found; at the end of the text find returns
  // npos and the loop stops.
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
  return lines;
}

class BadInput : public ::testing::Test {
 protected:
  // Prepares a single run. Tests that run the analyser once per case repeat both calls inside
  // their loop, so that no case depends on the one before.
  void SetUp() override {
    TestResetPlatform();
    TestQueueRandom({0, 0, 1});
  }
  ScopedWorkDirectory work;
};

TEST_F(BadInput, OddLogContentRunsToANormalEnd) {
  std::string highBytes;
  // The counter is an int because a signed char cannot hold 128 to 255.
  for (int c = 128; c < 256; ++c) highBytes += static_cast<char>(c);
  struct Case {
    const char* what;
    std::string log;
    // Rows expected in the table. A "Time Logged:" line needs no logon and no line end to give
    // one, as the last case shows; behind 300 other bytes the phrase gives none.
    int rows;
  } cases[] = {
      {"NUL bytes", std::string("14:05 JO\0N [2] - X\0Y at 2400 bps\r\n", 35) + logoff + "end\r\n", 1},
      {"bytes 128-255", highBytes + "\r\n" + logon + logoff + "end\r\n", 1},
      {"Ctrl-Z mid-file: line noise", logon + logoff + "\x1A" + logon + logoff + "end\r\n", 2},
      {"Ctrl-Z at the end, padded", logon + logoff + "end\r\n\x1A" + std::string("\0\r\n\x1A", 4), 1},
      {"300-byte lines", std::string(300, 'A') + "Time Logged: 5 with\r\n" + std::string(300, 'B') + "\r\nend\r\n", 0},
      {"bare LF", logon + "x\n" + logoff + "end\r\n", 1},
      {"CR-only line ends", "14:05 JOHN DOE [2] - X at 2400 bps\r14:31 Time Logged: 26 with\rend\r", 1},
      {"empty log", "", 0},
      {"only line ends", "\r\n\r\n\r\n", 0},
      {"no line end at all", "14:31 Time Logged: 26 with", 1},
  };
  WriteWholeFile("T.CFG", Config("ACT.LOG", "OUT.BBS", "OUT.RIP"));
  for (const Case& c : cases) {
    TestResetPlatform();
    TestQueueRandom({0, 0, 1});
    WriteWholeFile("ACT.LOG", c.log);
    // A failed run must end the test here, since OUT.BBS and OUT.RIP may still hold the pages of
    // the previous case.
    ASSERT_EQ(RunAnalyserWith("T.CFG"), 0) << c.what << ": " << LastStopReport();
    std::string page = ReadWholeFile("OUT.BBS");
    // A page without a header file has 30 fixed lines and the RIP file 36. The log with Ctrl-Z in
    // its middle gives two rows, so 32 and 38; the empty log gives 30 and 36.
    EXPECT_EQ(CountLines(page), c.rows + 30) << c.what;
    EXPECT_EQ(CountLines(ReadWholeFile("OUT.RIP")), c.rows + 36) << c.what;
    EXPECT_FALSE(PathExistsForTest("WORK.DAT")) << c.what;
  }
}

TEST_F(BadInput, AHeaderFileReplacesTheTitleBox) {
  std::filesystem::create_directories("HDR");
  WriteWholeFile("HDR/TOLVAN1.HDR", "@0E@Top\r\nSecond\r\n");
  WriteWholeFile("T.CFG", Config("ACT.LOG", "OUT.BBS", "OUT.RIP"));
  WriteWholeFile("ACT.LOG", logon + logoff + logon + logoff + "end\r\n");
  ASSERT_EQ(RunAnalyserWith("T.CFG"), 0) << LastStopReport();
  std::string page = ReadWholeFile("OUT.BBS");
  EXPECT_EQ(page.substr(0, 17), "@0E@Top\r\nSecond\r\n");
  // Two header lines, two rows and 27 fixed lines make 31. The built-in title box takes three
  // lines, which is why the same page without a header file has 30 fixed lines.
  EXPECT_EQ(CountLines(page), 2 + 2 + 27);
  std::string rip = ReadWholeFile("OUT.RIP");
  EXPECT_EQ(rip.substr(0, 3), "\x0C\r\n");
  // The RIP file ends with the whole colour page, byte for byte; what precedes it is the RIP
  // file's own opening.
  EXPECT_EQ(rip.substr(rip.size() - page.size()), page);
}

TEST_F(BadInput, FileFaultsStopWithTheirNumbers) {
  std::filesystem::create_directories("ADIR");
  WriteWholeFile("ACT.LOG", logon + logoff + "end\r\n");
  struct Case {
    const char* what;
    std::string config;
    // Expected both as the run's return value and as the number in the report.
    int number;
    // True only where the RIP output fails: the colour page is complete by then and stays on disk.
    bool colorWritten;
  } cases[] = {
      {"missing activity log", Config("NONE.LOG", "OUT.BBS", "OUT.RIP"), 2, false},
      {"log in a missing directory", Config("NODIR\\ACT.LOG", "OUT.BBS", "OUT.RIP"), 3, false},
      {"colour output in a missing directory", Config("ACT.LOG", "NODIR\\OUT.BBS", "OUT.RIP"), 3, false},
      {"colour output is a directory", Config("ACT.LOG", "ADIR", "OUT.RIP"), 5, false},
      {"colour output to a full disk", Config("ACT.LOG", "/dev/full", "OUT.RIP"), 101, false},
      {"RIP output in a missing directory", Config("ACT.LOG", "OUT.BBS", "NODIR\\OUT.RIP"), 3, true},
      {"RIP output to a full disk", Config("ACT.LOG", "OUT.BBS", "/dev/full"), 101, true},
      {"line 4 is no number", Config("ACT.LOG", "OUT.BBS", "OUT.RIP", "two"), 106, false},
  };
  for (const Case& c : cases) {
    TestResetPlatform();
    TestQueueRandom({0, 0, 1});
    // Leftovers must go first, or the existence checks below would see files of an earlier case.
    // Removing a file that isn't there is no error.
    std::filesystem::remove("WORK.DAT");
    std::filesystem::remove("OUT.BBS");
    std::filesystem::remove("OUT.RIP");
    WriteWholeFile("T.CFG", c.config);
    EXPECT_EQ(RunAnalyserWith("T.CFG"), c.number) << c.what;
    // Searching backwards from position 0 tests for a prefix, and the " at " after the number
    // keeps 5 from matching a longer number such as 50.
    EXPECT_EQ(LastStopReport().rfind("Runtime error " + std::to_string(c.number) + " at ", 0), 0u)
        << c.what << ": " << LastStopReport();
    EXPECT_FALSE(PathExistsForTest("WORK.DAT")) << c.what << ": the work file outlives the stop";
    EXPECT_EQ(PathExistsForTest("OUT.BBS"), c.colorWritten) << c.what;
    EXPECT_FALSE(PathExistsForTest("OUT.RIP")) << c.what;
    EXPECT_TRUE(TestPauses().empty()) << c.what << ": the stop comes before the final pause";
  }
}

// A run that fails while a display file is written leaves that file as it
// was before the run, and no new file beside it. Each run is a child
// process of its own, unprivileged, so that permissions and a file size
// limit bind.
TEST_F(BadInput, AFailedRunKeepsTheOldDisplayFiles) {
  // The child runs without privileges and must still be able to create files here. An explicit
  // chmod is not cut down by the umask.
  chmod(".", 0777);
  std::filesystem::create_directories("HDR");
  chmod("HDR", 0777);
  WriteWholeFile("ACT.LOG", logon + logoff + "end\r\n");
  WriteWholeFile("T.CFG", Config("ACT.LOG", "OUT.BBS", "OUT.RIP"));
  struct Case {
    const char* what;
    std::function<void()> prepare;  // in the child, before the run
    int number;
    // Whether the colour page was already replaced when the run failed.
    bool newColour;
    const char* listing;
  } cases[] = {
      {"an unreadable header", [] {}, 5, false, "ACT.LOG HDR OUT.BBS OUT.RIP T.CFG "},
      {"the size limit in the colour page",
       [] {
         // One caller row of 195 bytes fits under this limit, but the colour page does not, so the
         // run fails before either display file is replaced.
         rlimit limit{500, 500};
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       101, false, "ACT.LOG HDR OUT.BBS OUT.RIP T.CFG "},
      {"the size limit in the RIP page",
       [] {
         // Lies between the two page sizes: the colour page fits, while the RIP page, which holds
         // the colour page and more, does not.
         rlimit limit{3000, 3000};
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       101, true, "ACT.LOG HDR OUT.BBS OUT.RIP T.CFG "},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("WORK.DAT");
    // The unreadable header of the first case would otherwise stop the later ones with 5 before
    // they reach their size limit.
    std::filesystem::remove("HDR/TOLVAN1.HDR");
    WriteWholeFile("OUT.BBS", "yesterday's page\r\n");
    WriteWholeFile("OUT.RIP", "yesterday's RIP page\r\n");
    chmod("OUT.BBS", 0666);
    chmod("OUT.RIP", 0666);
    // Only the header case expects 5. Mode 0 binds because the child is unprivileged; root would
    // read the file regardless.
    if (c.number == 5) {
      WriteWholeFile("HDR/TOLVAN1.HDR", "header\r\n");
      chmod("HDR/TOLVAN1.HDR", 0);
    }
    int number = StopNumberUnprivileged([&c] {
      // By default SIGXFSZ kills the process. Ignored, it lets the write past the limit fail with
      // an error, which the run can report as 101.
      signal(SIGXFSZ, SIG_IGN);
      c.prepare();
      TestResetPlatform();
      TestQueueRandom({0, 0, 1});
      int code = RunAnalyserWith("T.CFG");
      // The run returns its number instead of ending the process, so the child stops with it here
      // for the parent to compare.
      if (code != 0) RuntimeError(code, LastStopReport());
    });
    EXPECT_EQ(number, c.number) << c.what;
    EXPECT_EQ(ReadWholeFile("OUT.RIP"), "yesterday's RIP page\r\n") << c.what;
    EXPECT_EQ(ReadWholeFile("OUT.BBS") == "yesterday's page\r\n", !c.newColour) << c.what;
    EXPECT_EQ(DirectoryListing("."), c.listing) << c.what;
  }
}

// An output that names a file the run reads (by any name, the same file by
// device and inode), or the other output, is refused at its create, with
// nothing written to it.
TEST_F(BadInput, AnOutputNamingAnInputIsRefused) {
  std::filesystem::create_directories("HDR");
  const std::string header = "@0E@the sysop's header\r\n";
  WriteWholeFile("HDR/TOLVAN1.HDR", header);
  // A hard link shares the inode and a symbolic link leads to it, so comparing names alone would
  // miss both.
  std::filesystem::create_hard_link("HDR/TOLVAN1.HDR", "SECOND.HDR");
  std::filesystem::create_symlink("ACT.LOG", "LINK.LOG");
  const std::string log = logon + logoff + "end\r\n";
  struct Case {
    const char* what;
    std::string colour;
    std::string rip;
    const char* refused;  // as named in the report
    // The colour page is finished before the RIP file is created, so a refused RIP output leaves
    // it in place.
    bool colourWritten;
  } cases[] = {
      {"colour over the log", "ACT.LOG", "OUT.RIP", "ACT.LOG", false},
      {"colour over a link to the log", "LINK.LOG", "OUT.RIP", "LINK.LOG", false},
      {"colour over the header", "HDR\\TOLVAN1.HDR", "OUT.RIP", "HDR\\TOLVAN1.HDR (HDR/TOLVAN1.HDR)", false},
      {"colour over a second name of the header", "SECOND.HDR", "OUT.RIP", "SECOND.HDR", false},
      {"colour over the work file", "WORK.DAT", "OUT.RIP", "WORK.DAT", false},
      {"colour over the configuration", "T.CFG", "OUT.RIP", "T.CFG", false},
      {"colour over the RIP file", "OUT.RIP", "OUT.RIP", "OUT.RIP", false},
      {"RIP over the log", "OUT.BBS", "ACT.LOG", "ACT.LOG", true},
      {"RIP over the header", "OUT.BBS", "SECOND.HDR", "SECOND.HDR", true},
      {"RIP over the work file", "OUT.BBS", "WORK.DAT", "WORK.DAT", true},
      {"RIP over the configuration", "OUT.BBS", "T.CFG", "T.CFG", true},
  };
  for (const Case& c : cases) {
    TestResetPlatform();
    TestQueueRandom({0, 0, 1});
    std::filesystem::remove("OUT.BBS");
    std::filesystem::remove("OUT.RIP");
    std::filesystem::remove("WORK.DAT");
    // Log and configuration are written anew for each case, so damage done by one case cannot
    // carry over into the comparisons of the next.
    WriteWholeFile("ACT.LOG", log);
    WriteWholeFile("T.CFG", Config("ACT.LOG", c.colour, c.rip));
    EXPECT_EQ(RunAnalyserWith("T.CFG"), 5) << c.what;
    EXPECT_EQ(LastStopReport(), std::string("Runtime error 5 at create of ") + c.refused + ".") << c.what;
    EXPECT_EQ(ReadWholeFile("ACT.LOG"), log) << c.what;
    EXPECT_EQ(ReadWholeFile("T.CFG"), Config("ACT.LOG", c.colour, c.rip)) << c.what;
    EXPECT_EQ(ReadWholeFile("HDR/TOLVAN1.HDR"), header) << c.what;
    EXPECT_EQ(PathExistsForTest("OUT.BBS"), c.colourWritten) << c.what;
    EXPECT_EQ(PathExistsForTest("OUT.RIP"), false) << c.what;
    // Holds also where an output names the work file itself.
    EXPECT_FALSE(PathExistsForTest("WORK.DAT")) << c.what;
  }
}

// Unlike the file faults above, this ends with 1, and its first pause is 4000.
TEST_F(BadInput, AConfigurationThatIsADirectoryIsNotConfigured) {
  std::filesystem::create_directories("CFGDIR");
  EXPECT_EQ(RunAnalyserWith("CFGDIR"), 1);
  EXPECT_EQ(TestPauses().front(), 4000);
}

}  // namespace
