// Reading, loading and saving the configuration file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/system/runtime_error.h"
#include "settings/config_file.h"
#include "tests/test_support.h"

namespace {

// Twelve CR LF lines with the given line 4 and line 8.
std::string ConfigWith(const std::string& line4, const std::string& line8) {
  return "c:\\bbs\\act.log\r\nout.bbs\r\nout.rip\r\n" + line4 + "\r\nc:\\hdr\r\nMy Bbs\r\nSys Op\r\n" + line8 +
         "\r\nname one\r\nNAME TWO\r\n\r\nfour\r\n";
}

TEST(ReadSettings, HeaderCountIsReadWithinLineFour) {
  ScopedWorkDirectory work;
  struct Case {
    const char* line4;
    std::optional<int> count;  // none: stops with error 106
  } cases[] = {
      {"3", 3},   {" 3 word", 3},  {"\t+7", 7},        {"-2", -2},         {"$1F", 31}, {"", 0},
      {"   ", 0}, {"70000", 4464}, {"2147483647", -1}, {"$FFFFFFFF", -1},  {"3X", {}},  {"-", {}},
      {"X", {}},  {"$", {}},       {"2147483648", {}}, {"$100000000", {}},
  };
  // The accepted values show a 32-bit number cut to its low 16 bits, read as signed: 70000 - 65536
  // gives 4464, and 2147483647 is 7FFFFFFF in hex, whose low word FFFF is -1. One more,
  // 2147483648, no longer fits and stops, while hex digits may fill all 32 bits.
  for (const Case& c : cases) {
    WriteWholeFile("T.CFG", ConfigWith(c.line4, "Y"));
    try {
      AnalyserSettings settings = ReadSettings("T.CFG");
      // This has to be the fatal form: it leaves the test before the next line dereferences an
      // empty optional when a bad count was accepted.
      ASSERT_TRUE(c.count.has_value()) << c.line4;
      EXPECT_EQ(settings.headerCount, *c.count) << c.line4;
      EXPECT_EQ(settings.headerDirectory, "C:\\HDR") << "line 5 stays line 5 after " << c.line4;
    } catch (const RuntimeStop& stop) {
      EXPECT_FALSE(c.count.has_value()) << c.line4;
      EXPECT_EQ(stop.number, 106) << c.line4;
    }
  }
}

TEST(ReadSettings, CaseAndTheLocalsCharacter) {
  ScopedWorkDirectory work;
  struct Case {
    const char* line8;
    char showLocals;
  } cases[] = {{"n", 'N'}, {"Yes", 'Y'}, {" N", ' '}, {"", 0}, {"\x84", '\x84'}};
  for (const Case& c : cases) {
    WriteWholeFile("T.CFG", ConfigWith("1", c.line8));
    // The file was written as T.CFG, so finding it under this name means the case of a file name
    // does not matter.
    AnalyserSettings settings = ReadSettings("t.cfg");
    EXPECT_EQ(settings.showLocals, c.showLocals) << c.line8;
    EXPECT_EQ(settings.excludeNames[0], "NAME ONE") << c.line8;
  }
  // The file from the loop's last pass is still there; its other lines are the same in every case.
  AnalyserSettings settings = ReadSettings("T.CFG");
  EXPECT_EQ(settings.activityLogPath, "C:\\BBS\\ACT.LOG");
  EXPECT_EQ(settings.colorOutputPath, "OUT.BBS");
  EXPECT_EQ(settings.bbsName, "My Bbs");
  EXPECT_EQ(settings.sysopName, "Sys Op");
  EXPECT_EQ(settings.excludeNames[2], "");
  EXPECT_EQ(settings.excludeNames[3], "FOUR");
}

TEST(ReadSettings, ShortFilesLongLinesAndUnixLineEnds) {
  ScopedWorkDirectory work;
  WriteWholeFile("SHORT.CFG", "act.log\r\nout.bbs\r\n");
  // Fields whose lines are missing come back empty or 0 instead of stopping the read.
  AnalyserSettings shortFile = ReadSettings("SHORT.CFG");
  EXPECT_EQ(shortFile.colorOutputPath, "OUT.BBS");
  EXPECT_EQ(shortFile.headerCount, 0);
  EXPECT_EQ(shortFile.showLocals, 0);
  EXPECT_EQ(shortFile.excludeNames[3], "");

  std::string hundred(100, 'b');
  WriteWholeFile("LONG.CFG", hundred + "\r\n");
  EXPECT_EQ(ReadSettings("LONG.CFG").activityLogPath, std::string(100, 'B'));
  // One line of 300 is cut to 255 characters, while the 100 above come back whole.
  WriteWholeFile("LONGER.CFG", std::string(300, 'b') + "\r\n");
  EXPECT_EQ(ReadSettings("LONGER.CFG").activityLogPath, std::string(255, 'B'));

  WriteWholeFile("LF.CFG", "a.log\nb.bbs\nc.rip\n3\nhdr\\\nMy Bbs\nSys Op\nn\nname one\n");
  AnalyserSettings unixFile = ReadSettings("LF.CFG");
  EXPECT_EQ(unixFile.activityLogPath, "A.LOG");
  EXPECT_EQ(unixFile.ripOutputPath, "C.RIP");
  EXPECT_EQ(unixFile.headerCount, 3);
  EXPECT_EQ(unixFile.bbsName, "My Bbs");
  EXPECT_EQ(unixFile.showLocals, 'N');
  EXPECT_EQ(unixFile.excludeNames[0], "NAME ONE");
}

// The editor loads what the analyser reads: a line up to 255 characters
// whole, the rest of a longer one skipped.
TEST(ConfigFile, LoadKeepsLongLinesWhole) {
  ScopedWorkDirectory work;
  // The third line shows that the 45 characters cut from the second are skipped, not taken as the
  // next value.
  WriteWholeFile("LONG.CFG", std::string(100, 'b') + "\r\n" + std::string(300, 'c') + "\r\nnext\r\n");
  ConfigValues values;
  LoadConfigFile("LONG.CFG", values);
  EXPECT_EQ(values[0], std::string(100, 'B'));
  EXPECT_EQ(values[1], std::string(255, 'C'));
  EXPECT_EQ(values[2], "NEXT");
}

TEST(ConfigFile, LoadUpperCasesAllButTheCountAndTheNames) {
  ScopedWorkDirectory work;
  // The count stays text here, so "2 " keeps its trailing space, unlike in ReadSettings, which
  // turns it into a number. The thirteenth line has no slot and is ignored.
  WriteWholeFile("T.CFG", ConfigWith("2 ", "y") + "line thirteen\r\n");
  ConfigValues values;
  LoadConfigFile("T.CFG", values);
  ConfigValues expected = {"C:\\BBS\\ACT.LOG", "OUT.BBS", "OUT.RIP",  "2 ",       "C:\\HDR", "My Bbs",
                           "Sys Op",           "Y",       "NAME ONE", "NAME TWO", "",        "FOUR"};
  EXPECT_EQ(values, expected);
  ConfigValues untouched;
  // A missing file is no error for the editor's loader: it returns normally and the values are
  // still empty.
  LoadConfigFile("MISSING.CFG", untouched);
  EXPECT_EQ(untouched, ConfigValues{});
}

TEST(ConfigFile, SaveWritesTheTwelveNormalisedLines) {
  ScopedWorkDirectory work;
  ConfigValues empty;
  SaveConfigFile("NEW.CFG", empty);
  // An empty count is written as 1; the other empty values become empty lines, so the file still
  // has twelve.
  EXPECT_EQ(ReadWholeFile("NEW.CFG"), "\r\n\r\n\r\n1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");

  ConfigValues values = {"A.LOG   ", "B", "C", "", "C:\\BBS\\HDR", "Bbs  ", "Op", "N", "X", "", "", "Z "};
  SaveConfigFile("NEW.CFG", values);
  EXPECT_EQ(ReadWholeFile("NEW.CFG"), "A.LOG\r\nB\r\nC\r\n1\r\nC:\\BBS\\HDR\\\r\nBbs\r\nOp\r\nN\r\nX\r\n\r\n\r\nZ\r\n");
  // Saving normalises the caller's own values too, so what the editor holds afterwards matches the
  // file.
  EXPECT_EQ(values[4], "C:\\BBS\\HDR\\");
}

// The headers path gains its backslash at any length up to a whole line; a
// path that fills the line is saved as it is, so both programs read it whole.
TEST(ConfigFile, SaveKeepsLongValuesWhole) {
  ScopedWorkDirectory work;
  struct Case {
    std::size_t length;
    std::string savedLine5;
  };
  const Case cases[] = {
      {80, std::string(80, 'P') + "\\"},
      {254, std::string(254, 'P') + "\\"},
      {255, std::string(255, 'P')},
  };
  // The limit is 255 characters a line: a path of 254 has room for the backslash and becomes 255,
  // while one of 255 would grow to 256 and lose its end when read, so it gets none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ConfigValues values;
    values[0] = std::string(100, 'L');
    values[4] = std::string(c.length, 'P');
    SaveConfigFile("NEW.CFG", values);
    EXPECT_EQ(CrLfLines(ReadWholeFile("NEW.CFG"))[4], c.savedLine5);  // no longer than the readers take
    ConfigValues loaded;
    LoadConfigFile("NEW.CFG", loaded);
    EXPECT_EQ(loaded[0], std::string(100, 'L'));
    EXPECT_EQ(loaded[4], c.savedLine5);
    EXPECT_EQ(ReadSettings("NEW.CFG").headerDirectory, c.savedLine5);
  }
}

// The headers path is saved ending in one separator: a backslash added
// unless it already ends in a backslash or a slash. An empty one stays
// empty, the working directory, not a backslash that means the root.
TEST(ConfigFile, HeadersPathEndsInOneSeparator) {
  ScopedWorkDirectory work;
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\BBS\\HDR", "C:\\BBS\\HDR\\"},
      {"C:\\BBS\\HDR\\", "C:\\BBS\\HDR\\"},
      {"/srv/bbs/hdr/", "/srv/bbs/hdr/"},
      {"/srv/bbs/hdr/  ", "/srv/bbs/hdr/"},
      {"/srv/bbs/hdr", "/srv/bbs/hdr\\"},
      {"", ""},
      {"   ", ""},
  };
  // Trailing spaces go before the ending is looked at, so "/srv/bbs/hdr/  " gains nothing and a
  // path of spaces counts as empty. The added separator is a backslash even after a path written
  // with slashes.
  for (const auto& [typed, saved] : cases) {
    ConfigValues values;
    values[4] = typed;
    SaveConfigFile("NEW.CFG", values);
    EXPECT_EQ(values[4], saved) << typed;
  }
}

TEST(ConfigFile, SavedFileReadsBackForTheAnalyser) {
  ScopedWorkDirectory work;
  ConfigValues values;
  SaveConfigFile("NEW.CFG", values);
  AnalyserSettings settings = ReadSettings("NEW.CFG");
  EXPECT_EQ(settings.headerCount, 1);
  EXPECT_EQ(settings.headerDirectory, "");
  EXPECT_EQ(settings.showLocals, 0);
}

TEST(ConfigFile, SaveFailuresStopWithTheirNumbers) {
  ScopedWorkDirectory work;
  ConfigValues values;
  struct Case {
    const char* path;
    int number;
  } cases[] = {{"NODIR\\NEW.CFG", 3}, {".", 5}, {"/dev/full", 101}};
  // Each path fails at a different point: a directory that does not exist, a directory opened as a
  // file, and a Linux device that opens normally but refuses the data, so the save must notice
  // failed writes as well as failed opens.
  for (const Case& c : cases) {
    try {
      SaveConfigFile(c.path, values);
      // Reached when the save returns normally, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << c.path;
    } catch (const RuntimeStop& stop) {
      EXPECT_EQ(stop.number, c.number) << c.path;
    }
  }
}

}  // namespace
