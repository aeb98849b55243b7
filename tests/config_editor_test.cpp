// The configuration editor in-process on the test platform: usage, the
// form's screen, saving on F1 and leaving on Esc, and file faults.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/config_editor.h"
#include "platform/files/dos_paths.h"
#include "platform/system/runtime_error.h"
#include "platform/system/test_platform.h"
#include "platform/terminal/keyboard.h"
#include "screen/primitives.h"
#include "tests/test_support.h"

namespace {

constexpr int f1 = keyF1, pageUp = keyPageUp, left = keyLeft;

// The lines of a configuration file, each ended by CR LF.
std::string DosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string emptyFormFile = DosLines({"", "", "", "1", "", "", "", "", "", "", "", ""});

// The names in the current directory.
std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class ConfigEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    TestResetPlatform();
    toolkit.insertMode = false;
  }

  // Runs the editor with the arguments after the program name; the exit
  // code, or the run-time error number when it stopped.
  int Run(std::vector<std::string> arguments) {
    std::vector<const char*> argv = {"TVNCONFG"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    stopReport.clear();
    try {
      return RunEditor(static_cast<int>(argv.size()) - 1, argv.data());
    } catch (const RuntimeStop& stop) {
      stopReport = RuntimeErrorReport(stop);
      return stop.number;
    }
  }

  ScopedWorkDirectory directory;
  std::string stopReport;
};

TEST_F(ConfigEditor, UsageWithoutAnArgument) {
  const std::vector<std::vector<std::string>> missing = {{}, {""}, {" "}};
  for (const auto& arguments : missing) {
    SCOPED_TRACE(arguments.empty() ? "no argument" : "'" + arguments[0] + "'");
    SetUp();
    EXPECT_EQ(Run(arguments), 0);
    const char* lines[] = {
        "You MUST enter the name of the .CFG file to use on the command line!",
        "",
        "Example: TVNCONFG TOLVAN.CFG",
        "",
        "If the file exists, you will be in EDIT mode and can",
        "make any desired changes.  Otherwise, it will be created.",
    };
    for (int row = 1; row <= 6; ++row) {
      std::string expected = lines[row - 1];
      EXPECT_EQ(TestScreenRow(row), expected + std::string(80 - expected.size(), ' '));
      EXPECT_EQ(TestAttributeAt(row, 1), 0x07);
    }
    EXPECT_EQ(TestScreenRow(7), std::string(80, ' '));
    EXPECT_TRUE(TestPauses().empty());
    EXPECT_TRUE(DirectoryNames().empty());
  }
}

TEST_F(ConfigEditor, TheFormScreen) {
  WriteWholeFile("OLD.CFG", DosLines({"act.log", "", "", "3"}));
  TestQueueExtendedKey(left);  // a beep: its pause shows the screen while field 1 is edited
  TestQueueKeys("\x1b");
  ASSERT_EQ(Run({"OLD.CFG"}), 0);
  auto row = [](int r) { return TestScreenRowAtPause(0, r); };
  auto attribute = [](int r, int c) { return TestAttributeAtPause(0, r, c); };
  EXPECT_EQ(row(1).substr(0, 24), "\xC9" + std::string(23, '\xCD'));
  EXPECT_EQ(row(1).substr(24, 33), "[ Tolvane Configuration Program ]");
  EXPECT_EQ(attribute(1, 25), 0x1E);
  EXPECT_EQ(attribute(1, 1), 0x1B);
  EXPECT_EQ(row(25).substr(22, 36), "[ F1 - Save & Exit \xAE\xAF Esc to Abort ]");
  EXPECT_EQ(attribute(25, 23), 0x4F);
  const char* labels[] = {
      "Activity Log..:", "@ Output File.:", "RIP Out File..:", "No. of Headers:", "Headers Path..:", "BBS Name......:",
      "SysOp Name....:", "Show Local(YN):", "Exclude Name 1:", "Exclude Name 2:", "Exclude Name 3:", "Exclude Name 4:"};
  for (int field = 1; field <= 12; ++field) {
    EXPECT_EQ(row(field + 1).substr(1, 17), std::string(labels[field - 1]) + "  ");
    EXPECT_EQ(attribute(field + 1, 2), 0x1E);
  }
  // Field 1 in the edit colours across its 60 columns, the others in 0x1B.
  EXPECT_EQ(row(2).substr(18, 62), "ACT.LOG" + std::string(53, '\xFF') + " \xBA");
  EXPECT_EQ(attribute(2, 19), 0x5F);
  EXPECT_EQ(attribute(2, 78), 0x5F);
  EXPECT_EQ(row(5).substr(18, 2), "3 ");
  EXPECT_EQ(attribute(5, 19), 0x1B);
  struct Help {
    int row, column;
    std::string text;
  };
  const Help help[] = {
      {15, 2, "Line  1: COMPLETE Path\\Filename of ACTIVITY Log (* ? for every node)"},
      {16, 2, "Line  2: COMPLETE Path\\Filename of @Color Output File"},
      {17, 2, "Line  3: COMPLETE Path\\Filename of RIP Output File"},
      {18, 2, "Line  4: Number of External Header files to use"},
      {19, 2, "Line  5: COMPLETE Path of External Headers (end in \\)"},
      {20, 2, "Line  6: The Name of your BBS as you want it displayed"},
      {21, 2, "Line  7: Your Name as you want it displayed"},
      {21, 55, "Line  8: Display Locals?"},
      {22, 2, "Line  9: Name 1 of 4 to exclude from display"},
      {22, 55, "Line 10: Name 2 of 4"},
      {23, 2, "Line 11: Name 3 of 4"},
      {23, 55, "Line 12: Name 4 of 4"},
  };
  for (const Help& line : help) {
    EXPECT_EQ(row(line.row).substr(line.column - 1, line.text.size()), line.text);
    EXPECT_EQ(attribute(line.row, line.column), 0x1A);
  }
  // Esc: the screen under the form is given back, the file left alone.
  EXPECT_EQ(TestScreenRow(1), std::string(80, ' '));
  EXPECT_EQ(ReadWholeFile("OLD.CFG"), DosLines({"act.log", "", "", "3"}));
}

TEST_F(ConfigEditor, NewFileSavedEmptyWithTheSavingBox) {
  TestQueueExtendedKey(f1);
  ASSERT_EQ(Run({"new.cfg"}), 0);
  EXPECT_EQ(ReadWholeFile("new.cfg"), emptyFormFile);
  EXPECT_EQ(TestPauses(), (std::vector<int>{1000, 2000, 2000}));
  // The messages centred on row 11 between columns 10 and 70, path as typed.
  EXPECT_EQ(TestScreenRowAtPause(0, 11).substr(32, 14), "Saving new.cfg");
  EXPECT_EQ(TestAttributeAtPause(0, 11, 33), 0x4F);
  EXPECT_EQ(TestScreenRowAtPause(1, 11).substr(30, 19), "File new.cfg saved!");
  std::string credit = TestScreenRowAtPause(2, 11).substr(10, 58);
  EXPECT_EQ(credit.find("Saving"), std::string::npos);
  EXPECT_EQ(credit.find("saved"), std::string::npos) << "the row is blanked before the credit";
  EXPECT_NE(credit.find("Tolvane"), std::string::npos);
  EXPECT_EQ(TestScreenRowAtPause(0, 10).substr(9, 2), "\xC9\xCD");
  EXPECT_EQ(TestAttributeAtPause(0, 10, 10), 0x4E);
  EXPECT_EQ(TestCursorShape(), 0x0607) << "the cursor, hidden while saving, is shown again";
  EXPECT_EQ(TestScreenRow(11), std::string(80, ' '));
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"new.cfg"});
}

TEST_F(ConfigEditor, ExistingFileNormalisedOnF1AndUntouchedOnEsc) {
  const std::string original = DosLines({"c:\\bbs\\act.log  ", "out.bbs", "out.rip", "3", "c:\\hdr", "My BBS  ",
                                         "Pat Sysop", "y", "bob", "", "", "", "line thirteen"});
  WriteWholeFile("TOLVAN1.CFG", original);
  TestQueueKeys("\x1b");
  ASSERT_EQ(Run({"TOLVAN1.CFG"}), 0);
  EXPECT_EQ(ReadWholeFile("TOLVAN1.CFG"), original);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"TOLVAN1.CFG"});

  SetUp();
  TestQueueExtendedKey(f1);
  ASSERT_EQ(Run({"TOLVAN1.CFG"}), 0);
  EXPECT_EQ(ReadWholeFile("TOLVAN1.CFG"), DosLines({"C:\\BBS\\ACT.LOG", "OUT.BBS", "OUT.RIP", "3", "C:\\HDR\\",
                                                    "My BBS", "Pat Sysop", "Y", "BOB", "", "", ""}));
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"TOLVAN1.CFG"});
}

// Values longer than their fields: shown cut to the field, nothing over the
// rows below, and saved whole by F1 unless their text was edited.
TEST_F(ConfigEditor, LongValuesAreKept) {
  const std::string logPath = "C:\\BBS\\LOGS\\NODE1\\" + std::string(39, 'A') + "\\ACT.LOG";  // 65 characters
  const std::string bbsName = "The " + std::string(92, 'x') + " BBS";                         // 100 characters
  const std::string original =
      DosLines({logPath, "OUT.BBS", "OUT.RIP", "2", "HDR\\", bbsName, "Sysop", "Y", "", "", "", ""});
  ASSERT_EQ(logPath.size(), 65u);
  WriteWholeFile("LONG.CFG", original);
  TestQueueExtendedKey(left);  // a beep: its pause shows the form while field 1 is edited
  TestQueueExtendedKey(f1);
  ASSERT_EQ(Run({"LONG.CFG"}), 0);
  EXPECT_EQ(TestScreenRowAtPause(0, 2).substr(18, 62), logPath.substr(0, 60) + " \xBA");
  EXPECT_EQ(TestScreenRowAtPause(0, 3).substr(0, 26), "\xBA@ Output File.:  OUT.BBS ");
  EXPECT_EQ(TestScreenRowAtPause(0, 7).substr(18, 62), bbsName.substr(0, 60) + " \xBA");
  EXPECT_EQ(TestScreenRowAtPause(0, 8).substr(0, 24), "\xBASysOp Name....:  Sysop ");
  EXPECT_EQ(ReadWholeFile("LONG.CFG"), original);

  // Backspace at the end of what field 1 shows: the field's text is taken.
  SetUp();
  TestQueueExtendedKey(116);  // Ctrl+Right
  TestQueueKeys("\b");
  TestQueueExtendedKey(f1);
  ASSERT_EQ(Run({"LONG.CFG"}), 0);
  EXPECT_EQ(ReadWholeFile("LONG.CFG"), DosLines({logPath.substr(0, 59), "OUT.BBS", "OUT.RIP", "2", "HDR\\", bbsName,
                                                 "Sysop", "Y", "", "", "", ""}));
}

// A value exactly as wide as its field is no long value: visited and left
// untouched, it comes back as the field finished it, so that line 4's "x"
// saves as its empty number's "1" and a 60-character line 1 that starts
// with a blank saves left-justified.
TEST_F(ConfigEditor, ValuesAsWideAsTheirFieldsAreNormalisedWhenVisited) {
  const std::string wideLine = " " + std::string(58, 'A') + "Z";
  WriteWholeFile("WIDE.CFG", DosLines({wideLine, "OUT.BBS", "OUT.RIP", "x", "HDR\\", "", "", "Y", "", "", "", ""}));
  TestQueueKeys("\r\r\r");  // fields 1 to 3 left by Enter, on to field 4
  TestQueueExtendedKey(f1);
  ASSERT_EQ(Run({"WIDE.CFG"}), 0);
  EXPECT_EQ(ReadWholeFile("WIDE.CFG"),
            DosLines({wideLine.substr(1), "OUT.BBS", "OUT.RIP", "1", "HDR\\", "", "", "Y", "", "", "", ""}));
}

TEST_F(ConfigEditor, FieldsTypedOneAfterAnother) {
  TestQueueKeys(
      "c:\\bbs\\activity.log\rtoday.bbs\rtoday.rip\r4\rc:\\bbs\\hdr\rGullwing BBS\rOttilie\rn\r"
      "sysop test\r\r\rlast one");
  TestQueueExtendedKey(f1);
  ASSERT_EQ(Run({"NEW.CFG"}), 0);
  EXPECT_EQ(ReadWholeFile("NEW.CFG"),
            DosLines({"C:\\BBS\\ACTIVITY.LOG", "TODAY.BBS", "TODAY.RIP", "4", "C:\\BBS\\HDR\\", "Gullwing BBS",
                      "Ottilie", "N", "SYSOP TEST", "", "", "LAST ONE"}));
}

// Ctrl+S saves as F1 does, the field being edited finished first, and ends
// the editor; Ctrl+S is typed into no field.
TEST_F(ConfigEditor, CtrlSSavesAsF1Does) {
  std::vector<std::string> saved;
  for (bool ctrlS : {false, true}) {
    SCOPED_TRACE(ctrlS ? "Ctrl+S" : "F1");
    SetUp();
    std::filesystem::remove("NEW.CFG");
    TestQueueKeys("a.log\r\r\r7");
    if (ctrlS) {
      TestQueueKeys("\x13");
    } else {
      TestQueueExtendedKey(f1);
    }
    TestQueueKeys("\x1b");  // never reached
    ASSERT_EQ(Run({"NEW.CFG"}), 0);
    EXPECT_EQ(TestPauses(), (std::vector<int>{1000, 2000, 2000}));
    EXPECT_EQ(TestInputsLeft(), 1u);
    saved.push_back(ReadWholeFile("NEW.CFG"));
  }
  EXPECT_EQ(saved[0], DosLines({"A.LOG", "", "", "7", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(saved[1], saved[0]);
}

// The wildcards of a path of every node's logs are kept as typed.
TEST_F(ConfigEditor, AWildcardLogPathIsKept) {
  TestQueueKeys("c:\\bbs\\node*.lo?");
  TestQueueExtendedKey(f1);
  ASSERT_EQ(Run({"NEW.CFG"}), 0);
  EXPECT_EQ(ReadWholeFile("NEW.CFG"), DosLines({"C:\\BBS\\NODE*.LO?", "", "", "1", "", "", "", "", "", "", "", ""}));
}

TEST_F(ConfigEditor, UnhandledKeyReentersTheFormOnTheSameField) {
  TestQueueKeys("abc\r");
  TestQueueExtendedKey(pageUp);  // leaves the form on field 2 ...
  TestQueueKeys("out");          // ... which is edited again
  TestQueueExtendedKey(f1);
  ASSERT_EQ(Run({"NEW.CFG"}), 0);
  EXPECT_EQ(ReadWholeFile("NEW.CFG"), DosLines({"ABC", "OUT", "", "1", "", "", "", "", "", "", "", ""}));
}

TEST_F(ConfigEditor, RightMouseButtonLeavesWithoutSaving) {
  TestSetMouseInstalled(true, 2);
  TestQueueKeys("abc");
  TestQueueMouse(0, 0, 2);
  TestQueueExtendedKey(f1);  // never reached
  ASSERT_EQ(Run({"NEW.CFG"}), 0);
  EXPECT_TRUE(DirectoryNames().empty());
  EXPECT_EQ(TestInputsLeft(), 1u);
}

TEST_F(ConfigEditor, SaveFaultsStopWithTheirNumbers) {
  std::filesystem::create_directory("ADIR");
  struct Case {
    std::string path;
    int number;
  };
  const Case cases[] = {{"NODIR\\NEW.CFG", 3}, {"/dev/full", 101}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SetUp();
    TestQueueExtendedKey(f1);
    EXPECT_EQ(Run({c.path}), c.number);
    EXPECT_NE(stopReport.find("Runtime error " + std::to_string(c.number) + " at "), std::string::npos);
    EXPECT_NE(stopReport.find(c.path), std::string::npos);
    EXPECT_EQ(TestPauses(), std::vector<int>{1000}) << "the stop comes after \"Saving\" is shown";
    EXPECT_NE(TestScreenRowAtPause(0, 11).find("Saving " + c.path), std::string::npos);
  }
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"ADIR"});
}

// A directory given for the file stops before the form is edited, with
// access denied and the directory named; nothing is saved over it.
TEST_F(ConfigEditor, DirectoryStopsAtOnce) {
  std::filesystem::create_directory("ADIR");
  TestQueueExtendedKey(f1);
  EXPECT_EQ(Run({"adir"}), 5);
  EXPECT_NE(stopReport.find("Runtime error 5 at open of adir (ADIR)"), std::string::npos) << stopReport;
  EXPECT_TRUE(TestPauses().empty());
  EXPECT_EQ(TestInputsLeft(), 1u);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"ADIR"});
  EXPECT_TRUE(std::filesystem::is_empty("ADIR"));
}

TEST_F(ConfigEditor, UnreadableConfigurationStops) {
  // An ordinary file that opens but cannot be read, even by root.
  if (!FileExists("/proc/self/mem")) GTEST_SKIP() << "no /proc here";
  EXPECT_EQ(Run({"/proc/self/mem"}), 100);
  EXPECT_NE(stopReport.find("Runtime error 100 at read of /proc/self/mem"), std::string::npos);
}

// A save that fails half-way leaves the old file as it was and no new one.
TEST_F(ConfigEditor, FailedSaveKeepsTheOldFile) {
  const std::string original =
      DosLines({"OLD.LOG", "OLD.BBS", "OLD.RIP", "2", "OLD\\", "Old BBS", "Old Sysop", "Y", "", "", "", ""});
  WriteWholeFile("TOLVAN1.CFG", original);
  TestQueueKeys("a much longer activity log path than before.log");
  TestQueueExtendedKey(f1);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 16;  // writes past 16 bytes fail as on a full disk
  auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  int code = Run({"TOLVAN1.CFG"});
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(code, 101);
  EXPECT_EQ(ReadWholeFile("TOLVAN1.CFG"), original);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"TOLVAN1.CFG"});
}

}  // namespace
