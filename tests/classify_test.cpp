// Classification of log lines: the findings, counted into the counters and
// taken into the callers-table row as the analyser's scan takes them.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "analyser/statistics.h"
#include "daily/caller_rows.h"
#include "daily/classify.h"
#include "daily/log_lines.h"
#include "tests/test_support.h"

namespace {

// The text cut or padded with blanks to the width, as a row's left-aligned cells are.
std::string Padded(std::string_view text, std::size_t width) {
  // The cell starts as all blanks and copy writes at most width characters over it, so short text
  // keeps blanks behind it and long text loses its end.
  std::string cell(width, ' ');
  text.copy(cell.data(), width);
  return cell;
}

// The counters, the row and the work file of a scan of its own.
class Classify : public ::testing::Test {
 protected:
  void SetUp() override { CreateTextWriter(workFile, workFileName); }

  // The line as the scan takes the line read last: classified without the
  // skip test, counted, taken into the row, which "Time Logged:" writes.
  void Line(const std::string& text) {
    LineFindings findings = ClassifyLine(text, /*skipping*/ false);
    CountFindings(counters, findings, localsHidden);
    TakeFindings(callerRow, text, findings);
    if (findings.timeLogged) WriteCallerRow(workFile, callerRow);
  }

  // The rows written so far.
  std::vector<std::string> Rows() {
    // Closing first puts rows still held by the writer on disk before they are read back. It also
    // ends the writing, so a test calls this once, after its last line. The limit of 255 cuts
    // nothing from a full row, which is 195 bytes long.
    CloseTextWriter(workFile);
    std::vector<std::string> rows;
    TextReader reader;
    OpenTextReader(reader, workFileName);
    std::string row;
    while (!TextAtEnd(reader)) {
      ReadTextLine(reader, row, 255);
      rows.push_back(row);
    }
    return rows;
  }

  ScopedWorkDirectory work;
  DailyCounters counters;
  CallerRow callerRow;
  TextWriter workFile;
  bool localsHidden = false;
};

TEST_F(Classify, LogonLinesGiveTimeNameAndPlace) {
  struct Case {
    const char* line;
    const char* time;
    const char* name;  // before alignment to 29
    const char* from;  // before alignment to 24
    const char* baud;  // right-aligned in 6
  } cases[] = {
      {"14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps", "14:05", "JOHN DOE ", "LAKEVIEW, OH", "  2400"},
      {"14:05 JOHN DOE [2] - LAKEVIEW, OH at 300 bps", "14:05", "JOHN DOE ", "LAKEVIEW, OH", "   300"},
      {"14:05 JOHN DOE [2] - LAKEVIEW, OH at 1200 bps", "14:05", "JOHN DOE ", "LAKEVIEW, OH", "  1200"},
      {"14:05 JOHN DOE [2] - LAKEVIEW, OH at 14400 bps", "14:05", "JOHN DOE ", "LAKEVIEW, OH ", " 14400"},
      {"14:05 JOHN DOE [2] - LAKEVIEW, OH at 38400 bps", "14:05", "JOHN DOE ", "LAKEVIEW, OH ", " 38400"},
      {"14:05 JOHN DOE [2] - LAKEVIEW, OH at 57600 bps", "14:05", "JOHN DOE ", "LAKEVIEW, OH", " 57600"},
      {"14:05 JOHN DOE [2] - LAKEVIEW, OH at 115200 bps", "14:05", "JOHN DOE ", "LAKEVIEW, OH", "115200"},
      {"09:12 JANE ROE [1] - on locally", "09:12", "JANE ROE ", "<A Distant Planet>", " Local"},
      {"09:12 JANE ROE [1] - HOME on locally", "09:12", "JANE ROE ", "HOME ", " Local"},
      {"14:05 JOHN DOE 2 - LAKEVIEW, OH at 2400 bps", "14:05", "", "05 JOHN DOE 2 - LAKEVIEW, OH at", "  2400"},
      // Without a blank before "at" the place ends nine characters before "bps".
      {"14:05 JOHN DOE [2] - LAKEVIEW,at 2400 bps", "14:05", "JOHN DOE ", "LAKEVIEW", "  2400"},
      {"14:05 JOHN DOE [2] - LAKEVIEW,at 14400 bps", "14:05", "JOHN DOE ", "LAKEVIEW,", " 14400"},
      {"14:05 JOHN DOE [2] - at 2400 bps", "14:05", "JOHN DOE ", "<A Distant Planet>", "  2400"},
      {"14:05 JOHN DOE [2] -  at 2400 bps", "14:05", "JOHN DOE ", "<A Distant Planet>", "  2400"},
      {"14:05 JOHN DOE [2] -    at 2400 bps", "14:05", "JOHN DOE ", "  ", "  2400"},
      {"14:05 [2] - X at 9600 bps", "14:05", "", "X", "  9600"},
      // The place ends by the first "bps" of the line, whatever follows it.
      {"14:05 JOHNbps DOE [2] - LAKEVIEW, OH at 2400 bps", "14:05", "JOHNbps DOE ", "<A Distant Planet>", "  2400"},
      {"14:05 X [2] - Y bps at 2400 bps", "14:05", "X ", "<A Distant Planet>", "  2400"},
      {"14:05 A VERY LONG NAME OF THIRTY ONE [2] - A PLACE FAR LONGER THAN TWENTY FOUR at 9600 bps", "14:05",
       "A VERY LONG NAME OF THIRTY ON", "A PLACE FAR LONGER THAN ", "  9600"},
      // The BBS acts on '@' codes and pipe codes and a terminal on control
      // bytes: once a cell is cut and fitted, they become look-alikes and blanks.
      {"14:05 EVIL @0F@@PAUSE@ [2] - @CLS@HOLLIS at 2400 bps", "14:05",
       "EVIL \xE0"
       "0F\xE0\xE0PAUSE\xE0 ",
       "\xE0"
       "CLS\xE0HOLLIS",
       "  2400"},
      {"14:05 |07RED|00 [2] - A|B at 2400 bps", "14:05",
       "\xB3"
       "07RED\xB3"
       "00 ",
       "A\xB3"
       "B",
       "  2400"},
      {"14:05 X\x1B"
       "cY\x07 [2] - \x1B]0;X\x7F at 2400 bps",
       "14:05", "X cY  ", " ]0;X ", "  2400"},
      {"@4:\x1B"
       "5 X [2] - Y at 2400 bps",
       "\xE0"
       "4: 5",
       "X ", "Y", "  2400"},
      {"14:05 X [2] - \x01 at 2400 bps", "14:05", "X ", " ", "  2400"},
      {"14:05 M\x81LLER\tJ [2] - \x8E"
       "BO at 2400 bps",
       "14:05", "M\x81LLER J ",
       "\x8E"
       "BO",
       "  2400"},
      {"14:05 A NAME OF TWENTY-NINE CHARS@[2] - PLACE at 2400 bps", "14:05", "A NAME OF TWENTY-NINE CHARS\xE0", "PLACE",
       "  2400"},
  };
  for (const Case& c : cases) {
    Line(c.line);
    EXPECT_EQ(callerRow.time.Text(), c.time) << c.line;
    EXPECT_EQ(callerRow.name.Text(), Padded(c.name, 29)) << c.line;
    EXPECT_EQ(callerRow.from.Text(), Padded(c.from, 24)) << c.line;
    EXPECT_EQ(callerRow.baud.Text(), c.baud) << c.line;
  }
}

// Only the cells change: the row keeps its colour codes and its length.
TEST_F(Classify, ARowWithCallerCodesKeepsItsLayout) {
  Line("14:05 @0F@ [2] - |07 at 2400 bps");
  Line("Time Logged: @5 with");
  std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  std::string bar = "@01@\xBA@0F@";
  EXPECT_EQ(rows[0], bar + "@0A@14:05" + bar + "@0B@" +
                         Padded("\xE0"
                                "0F\xE0 ",
                                29) +
                         "@0B@" + bar + "@0B@" +
                         Padded("\xB3"
                                "07",
                                24) +
                         "@0B@" + bar + "@0E@  2400" + bar +
                         "@0F@  \xE0"
                         "5" +
                         bar + "@0B@*@0F@@09@*@0F@@0C@*@0F@@0F@*@0F@" + bar);
  EXPECT_EQ(rows[0].size(), 195u);
}

TEST_F(Classify, TheOlderFormulaStillGivesTheFourAndFiveDigitRows) {
  // The places as rows always came out, whatever the speed's digits.
  struct Case {
    const char* place;
    const char* from;
  } cases[] = {
      {"LAKEVIEW, OH", "LAKEVIEW, OH            "},
      {"A", "A                       "},
      {"TWENTY FOUR CHARACTERS!!", "TWENTY FOUR CHARACTERS!!"},
      {"TWENTY-FIVE CHARACTERS!!!", "TWENTY-FIVE CHARACTERS!!"},
  };
  // Four-digit and five-digit speeds must give the same place. The place of 25 characters loses
  // its last one, and the one of 24 just fits.
  for (const char* speed : {"1200", "2400", "4800", "9600", "14400", "16800", "19200", "38400"}) {
    for (const Case& c : cases) {
      std::string line = std::string("14:05 JOHN DOE [2] - ") + c.place + " at " + speed + " bps";
      Line(line);
      EXPECT_EQ(callerRow.from.Text(), c.from) << line;
    }
  }
}

// The minutes are right-aligned in four characters and lose their end when longer, so 12345
// becomes 1234. If "with" is absent or stands before the phrase, the cell is blank, even after a
// case that filled it.
TEST_F(Classify, MinutesBetweenTimeLoggedAndWith) {
  struct Case {
    const char* line;
    const char* minutes;
  } cases[] = {
      {"14:31 JOHN DOE Time Logged: 26 with 34 left", "  26"},
      {"Time Logged: 5 with", "   5"},
      {"Time Logged: 12345 with", "1234"},
      {"Time Logged: 26", "    "},
      {"with Time Logged: 26", "    "},
      {"Time Logged: @|\x7F with", " \xE0\xB3 "},
      {"Time Logged: \x1B[5m with", " [5m"},
  };
  for (const Case& c : cases) {
    Line(c.line);
    EXPECT_EQ(callerRow.minutes.Text(), c.minutes) << c.line;
  }
}

TEST_F(Classify, CountersFollowTheExactPhrases) {
  const char* lines[] = {
      "JOHN downloaded from area 3", "JOHN UPLOADED via Zmodem",
      "JOHN uploaded via Zmodem",    "DOOR #: 4 opened",
      "Fast Login access",           "Bulletin 1, Bulletin 2",
      "Birthday Greeting Displayed", "x [1] - on locally",
      "x [2] - y at 9600 bps",       "x [2] - y at 28800 bps",
      "x [2] - y at 57600 bps",      "x [2] - at 300 bps and at 1200 bps",
      "nothing to see here",
  };
  for (const char* line : lines) Line(line);
  EXPECT_EQ(counters.downloads, 1);
  EXPECT_EQ(counters.uploads, 1);
  EXPECT_EQ(counters.doorsRun, 1);
  EXPECT_EQ(counters.fastLogons, 1);
  EXPECT_EQ(counters.bulletins, 1);
  EXPECT_EQ(counters.birthdays, 1);
  EXPECT_EQ(counters.localLogons, 1);
  EXPECT_EQ(counters.baud9600, 1);
  EXPECT_EQ(counters.baud57600, 1);
  EXPECT_EQ(counters.baud300, 1);
  EXPECT_EQ(counters.baud1200, 1);
  EXPECT_EQ(counters.otherSpeeds, 1);
  EXPECT_EQ(counters.totalCalls, 6);
  // With the locals hidden the next logon sums the total without any of
  // them, those before it too.
  localsHidden = true;
  Line("y [1] - on locally");
  EXPECT_EQ(counters.totalCalls, 5);
  EXPECT_EQ(counters.localLogons, 2);
}

// What the classifier says of a line, and that it says it alone: the same
// line gives the same findings whatever came before.
TEST_F(Classify, FindingsSayWhatTheLineHeld) {
  struct Case {
    const char* line;
    bool skipping;
    std::uint32_t logons;
    const char* speed;
    int placeEnd;
    std::uint32_t events;
    bool timeLogged;
    const char* minutes;
    bool skipped;
  } cases[] = {
      {"nothing to see here", true, 0, "", 0, 0, false, "", false},
      {"x [2] - y at 300 bps and at 1200 bps", true, ListedSpeedFound(0) | ListedSpeedFound(1), "1200", 10, 0, false,
       "", false},
      {"x [2] - y at 28800 bps", true, otherSpeedFound, "28800", 10, 0, false, "", false},
      {"x [1] - HOME on locally", true, localLogonFound, "Local", 14, 0, false, "", false},
      {"New user added, Off by DROPPING CARRIER", true, 0, "", 0,
       EventFound(CallEvent::newUser) | EventFound(CallEvent::droppedCarrier), false, "", false},
      {"14:31 Time Logged: 26 with 34 left", true, 0, "", 0, 0, true, "26", false},
      {"10:00 EVENT New user added", true, 0, "", 0, 0, false, "", true},
      {"10:00 EVENT New user added", false, 0, "", 0, EventFound(CallEvent::newUser), false, "", false},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      LineFindings found = ClassifyLine(c.line, c.skipping);
      EXPECT_EQ(found.logons, c.logons) << c.line;
      EXPECT_EQ(found.speedText, c.speed) << c.line;
      if (c.logons != 0) EXPECT_EQ(found.placeEnd, c.placeEnd) << c.line;
      EXPECT_EQ(found.events, c.events) << c.line;
      EXPECT_EQ(found.timeLogged, c.timeLogged) << c.line;
      EXPECT_EQ(found.minutes, c.minutes) << c.line;
      EXPECT_EQ(found.skipped, c.skipped) << c.line;
      EXPECT_EQ(CallsOf(found, /*localsHidden*/ false), std::popcount(c.logons)) << c.line;
      EXPECT_EQ(CallsOf(found, /*localsHidden*/ true), std::popcount(c.logons & ~localLogonFound)) << c.line;
    }
  }
}

// The skip texts are the BBS's own lines; in a logon line's name and place
// they are a caller's words, and the call counts. Anywhere else in the
// line they still skip it.
TEST_F(Classify, SkipTextsInACallersNameOrPlaceSkipNothing) {
  struct Case {
    const char* line;
    bool handled;
  } cases[] = {
      {"10:00 RUTH LEVENTHAL [20] - EVENTIDE, VA at 14400 bps", true},
      {"10:00 STEVENTON [3] - OSLO at 2400 bps", true},
      {"10:00 ANNE BERG [3] - PREVENTE at 2400 bps", true},
      {"10:00 READY FOR CALLS [3] - X at 28800 bps", true},
      {"10:00 A [3] - CAN EVENT OR READY FOR CALLS on locally", true},
      {"10:00 EVENTIDE [1] - on locally", true},
      {"10:00 EVENT #1 started", false},
      {"10:00 Waiting: READY FOR CALLS", false},
      {"10:00 A [3] - X at 2400 bps EVENT", false},  // after the speed
      {"10:00 A [3] - X at 2400 bps READY FOR CALLS", false},
      {"10:00 A [3] - X at 57600 bps; EVENT", false},  // after an unlisted speed too
      {"EVENT A [3] - X at 2400 bps", false},          // before position 7
      {"10:0EVENT [3] - X at 2400 bps", false},        // across position 7
      {"10:00 EVENT [3] - X 2400 bps", false},         // no speed phrase: no logon line
  };
  for (const Case& c : cases) {
    LineFindings findings = ClassifyLine(c.line, /*skipping*/ true);
    EXPECT_EQ(!findings.skipped, c.handled) << c.line;
    EXPECT_EQ(CallsOf(findings, /*localsHidden*/ false), c.handled ? 1 : 0) << c.line;
  }
}

TEST_F(Classify, EventsMarkTheNextRowAndTheLastColourWins) {
  Line("14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps");
  Line("New user added Off by DROPPING CARRIER");
  Line("14:31 JOHN DOE Time Logged: 26 with 34 left");
  Line("Off by DROPPING CARRIER");  // after the minutes: goes to the next row
  Line("Auto logoff for NO ACTIVITY");
  Line("EXCEEDED their time Time Logged: 3 with");
  Line("Time Logged: 4 with");
  std::string cells = "@0A@14:05@01@\xBA@0F@";
  std::string bar = "@01@\xBA@0F@";
  std::string name = "JOHN DOE" + std::string(21, ' ');
  std::string from = "LAKEVIEW, OH" + std::string(12, ' ');
  auto row = [&](const std::string& colour, const std::string& minutes, const std::string& marks) {
    return bar + "@0A@14:05" + bar + colour + name + "@0B@" + bar + colour + from + "@0B@" + bar + "@0E@  2400" + bar +
           "@0F@" + minutes + bar + marks + bar;
  };
  std::vector<std::string> expected = {
      row("@4F@", "  26", "@9F@N@0F@@CF@C@0F@@0C@*@0F@@0F@*@0F@"),
      row("@0C@", "   3", "@0B@*@0F@@CF@C@0F@@DE@S@0F@@8C@X@0F@"),
      row("@0B@", "   4", "@0B@*@0F@@09@*@0F@@0C@*@0F@@0F@*@0F@"),
  };
  std::vector<std::string> rows = Rows();
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(rows[0].size(), 195u);
}

TEST_F(Classify, ARowBeforeAnyLogonHasEmptyCells) {
  Line("Time Logged: 7 with");
  std::string bar = "@01@\xBA@0F@";
  EXPECT_EQ(Rows(), std::vector<std::string>{bar + "@0A@" + bar + "@0B@@0B@" + bar + "@0B@@0B@" + bar + "@0E@" + bar +
                                             "@0F@   7" + bar + "@0B@*@0F@@09@*@0F@@0C@*@0F@@0F@*@0F@" + bar});
}

TEST_F(Classify, CountersGoPastSixteenBits) {
  // 40000 is past 32767, the largest value of a signed 16-bit counter.
  for (int i = 0; i < 40000; ++i) Line("downloaded from");
  EXPECT_EQ(counters.downloads, 40000);
}

// Counts past 32 bits are summed and printed whole, one more added to each.
TEST_F(Classify, CountsPastThirtyTwoBitsAreSummedAndPrinted) {
  counters.baud2400 = 2147483647;
  counters.baud9600 = 4294967295;
  counters.downloads = 9999999999;
  Line("x [2] - y at 2400 bps");
  Line("x [2] - y at 9600 bps");
  Line("downloaded from");
  EXPECT_EQ(counters.totalCalls, 6442450944);
  TextWriter page;
  CreateTextWriter(page, "STATS.BBS");
  WriteStatisticsBlock(page, counters, AnalyserSettings{});
  CloseTextWriter(page);
  std::string block = ReadWholeFile("STATS.BBS");
  std::string bar = "@01@\xBA@0F@";
  for (const char* cell : {" 2147483648 ", " 4294967296 ", " 6442450944 ", " 10000000000"}) {
    EXPECT_NE(block.find(bar + cell + bar), std::string::npos) << cell;
  }
}

}  // namespace

TEST(CellFitting, PadsOrCutsTheEndAndReusesTheCell) {
  struct Case {
    std::string_view text;
    int width;
    std::string left;
    std::string right;
  };
  const Case cases[] = {
      {"300", 6, "300   ", "   300"}, {"Local", 6, "Local ", " Local"},
      {"", 4, "    ", "    "},        {"ABCDEFGH", 4, "ABCD", "ABCD"},  // both cut the end, never the start
      {"ABCD", 4, "ABCD", "ABCD"},    {"AB", 0, "", ""},
  };
  RowCell cell;
  LeftAlignText(cell, "left over from an earlier row, longer than any cell", RowCell::room);
  for (const Case& c : cases) {
    LeftAlignText(cell, c.text, c.width);
    EXPECT_EQ(cell.Text(), c.left) << c.text;
    RightAlignText(cell, c.text, c.width);
    EXPECT_EQ(cell.Text(), c.right) << c.text;
  }
}

TEST(CellFitting, BlankBpsIsFoundWhereverItStands) {
  struct Case {
    std::string_view line;
    std::size_t from;
    std::size_t at;
  };
  constexpr std::size_t none = std::string_view::npos;
  const Case cases[] = {
      {"at 300 bps", 0, 6},  {" bps", 0, 0},        {"bps", 0, none},   {"xbps bps", 0, 4},
      {"a bps b bps", 2, 7}, {"a bps b bps", 1, 1}, {"a bps", 2, none}, {"", 0, none},
  };
  for (const Case& c : cases) EXPECT_EQ(FindBlankBps(c.line, c.from), c.at) << c.line << " from " << c.from;
}
