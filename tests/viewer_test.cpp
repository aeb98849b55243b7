// TVNVIEW: a display file taken apart into cells, the ANSI, UTF-8 and HTML
// pages written from it, and the preview with its prompts.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/system/runtime_error.h"
#include "platform/system/test_platform.h"
#include "tests/test_support.h"
#include "viewer/page.h"
#include "viewer/preview.h"
#include "viewer/viewer.h"
#include "viewer/writers.h"

namespace {

// The cells of a line as text and as attributes, for comparing.
std::string CellText(const PageLine& line) {
  std::string text;
  for (ScreenCell cell : line.cells) text += static_cast<char>(cell.character);
  return text;
}

std::vector<int> CellAttributes(const PageLine& line) {
  std::vector<int> attributes;
  for (ScreenCell cell : line.cells) attributes.push_back(cell.attribute);
  return attributes;
}

// What WritePage writes for a display file of these bytes, named `name`.
std::string PageOutput(const std::string& fileBytes, const PageRequest& request,
                       const std::string& name = "TODAY.BBS") {
  WriteWholeFile(name, fileBytes);
  testing::internal::CaptureStdout();
  WritePage(name, request);
  return testing::internal::GetCapturedStdout();
}

std::string PageOutput(const std::string& fileBytes, PageFormat format) {
  return PageOutput(fileBytes, PageRequest{format, "", ""});
}

// The ANSI output without its SAUCE record (the EOF byte and 128 bytes).
std::string AnsiBody(const std::string& fileBytes) {
  std::string bytes = PageOutput(fileBytes, PageFormat::ansi);
  return bytes.size() < 129 ? bytes : bytes.substr(0, bytes.size() - 129);
}

TEST(ViewerPage, TakesColourCodesAndPausesOutOfTheText) {
  struct Case {
    std::string text;
    std::string cells;
    std::vector<int> attributes;
    std::vector<std::size_t> pauses;
    int attributeAfter;
  };
  const std::vector<Case> cases = {
      {"@1E@AB", "AB", {0x1E, 0x1E}, {}, 0x1E},
      {"A@0c@B", "AB", {0x07, 0x0C}, {}, 0x0C},                    // lower-case digits
      {"@CF@X", "X", {0xCF}, {}, 0xCF},                            // background 8-F blinks
      {"@BBS@", "@BBS@", {7, 7, 7, 7, 7}, {}, 0x07},               // unknown code as text
      {"a@b", "a@b", {7, 7, 7}, {}, 0x07},                         // a lone @
      {"@0G@@", "@0G@@", {7, 7, 7, 7, 7}, {}, 0x07},               // not a hex digit
      {"@1F", "@1F", {7, 7, 7}, {}, 0x07},                         // cut short
      {"AB@PAUSE@CD@PAUSE@", "ABCD", {7, 7, 7, 7}, {2, 4}, 0x07},  // pauses, no cells
      {"\x01\x1B\x09", "\x01\x1B\x09", {7, 7, 7}, {}, 0x07},       // controls are cells
  };
  for (const Case& test : cases) {
    std::uint8_t attribute = 0x07;
    PageLine line;
    TakeLineApart(test.text, attribute, line);
    EXPECT_EQ(CellText(line), test.cells) << test.text;
    EXPECT_EQ(CellAttributes(line), test.attributes) << test.text;
    EXPECT_EQ(line.pauses, test.pauses) << test.text;
    EXPECT_EQ(attribute, test.attributeAfter) << test.text;
  }
}

TEST(ViewerPage, WrapsAfterEightyColumns) {
  const std::vector<std::pair<std::size_t, std::size_t>> cellsAndRows = {{0, 1},  {1, 1},   {80, 1},
                                                                         {81, 2}, {160, 2}, {161, 3}};
  for (auto [cells, rows] : cellsAndRows) {
    PageLine line;
    line.cells.assign(cells, ScreenCell{'x', 7});
    EXPECT_EQ(RowCount(line), rows) << cells;
    EXPECT_EQ(RowCells(line, rows - 1).size(), cells == 0 ? 0 : cells - (rows - 1) * 80) << cells;
  }
}

TEST(ViewerPage, LeavesOutTheRipHeaderAndCarriesTheColourOver) {
  ScopedWorkDirectory directory;
  WriteWholeFile("TODAY.RIP", "\x0C\r\n!|1K|*\r\n!|w0006270X00|#|#|#\r\n@0E@One\r\n!|kept\r\nTwo\nThree");
  PageReader reader;
  OpenPage(reader, "TODAY.RIP");
  std::vector<std::string> texts;
  std::vector<int> firstAttributes;
  PageLine line;
  while (ReadPageLine(reader, line)) {
    texts.push_back(CellText(line));
    firstAttributes.push_back(line.cells.empty() ? -1 : line.cells[0].attribute);
  }
  ClosePage(reader);
  EXPECT_EQ(texts, (std::vector<std::string>{"One", "!|kept", "Two", "Three"}));
  EXPECT_EQ(firstAttributes, (std::vector<int>{0x0E, 0x0E, 0x0E, 0x0E}));
}

TEST(ViewerPage, MissingFileStopsWithErrorTwo) {
  ScopedWorkDirectory directory;
  testing::internal::CaptureStdout();
  try {
    WritePage("NOPE.BBS", PageRequest{PageFormat::html, "", ""});
    ADD_FAILURE() << "no stop";
  } catch (const RuntimeStop& stop) {
    EXPECT_EQ(stop.number, 2);
    EXPECT_EQ(RuntimeErrorReport(stop), "Runtime error 2 at open of NOPE.BBS.");
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing written before the file is open";
}

TEST(ViewerAnsi, WritesSgrLikeAnsiArtAndLineEndsOfDos) {
  ScopedWorkDirectory directory;
  TestResetPlatform();
  struct Case {
    std::string file;
    std::string ansi;
  };
  const std::vector<Case> cases = {
      {"@1E@AB\r\n", "\x1b[0;1;33;44mAB\x1b[0m\r\n"},                     // bright by bold
      {"@CF@X@04@Y\r\n", "\x1b[0;1;5;37;41mX\x1b[0;31;40mY\x1b[0m\r\n"},  // blink by 5
      {"A\r\n\r\nB@PAUSE@\r\n", "\x1b[0;37;40mA\x1b[0m\r\n\r\n\x1b[0;37;40mB\x1b[0m\r\n"},
      {"\x07\x08\x09\x1B[2J\x01\r\n", "\x1b[0;37;40m????[2J\x01\x1b[0m\r\n"},               // controls cannot act
      {std::string(80, 'x') + "\r\n", "\x1b[0;37;40m" + std::string(80, 'x') + "\x1b[0m"},  // full row: no line end
      {std::string(81, 'x') + "\r\n", "\x1b[0;37;40m" + std::string(80, 'x') + "\x1b[0m\x1b[0;37;40mx\x1b[0m\r\n"},
  };
  for (const Case& test : cases) EXPECT_EQ(AnsiBody(test.file), test.ansi) << test.file;
}

TEST(ViewerAnsi, EndsWithSauceRecord) {
  ScopedWorkDirectory directory;
  TestResetPlatform();
  std::string bytes = PageOutput("@1F@Hi\r\n" + std::string(100, 'x') + "\r\n@PAUSE@\r\n", PageFormat::ansi);
  ASSERT_GE(bytes.size(), 129u);
  std::string sauce = bytes.substr(bytes.size() - 128);
  EXPECT_EQ(bytes[bytes.size() - 129], '\x1A');
  EXPECT_EQ(sauce.substr(0, 7), "SAUCE00");
  EXPECT_EQ(sauce.substr(7, 35), "TODAY.BBS" + std::string(26, ' '));
  EXPECT_EQ(sauce.substr(42, 40), std::string(40, ' '));  // author, group
  EXPECT_EQ(sauce.substr(82, 8), "19950305");
  std::uint32_t fileSize = static_cast<unsigned char>(sauce[90]) | static_cast<unsigned char>(sauce[91]) << 8 |
                           static_cast<unsigned char>(sauce[92]) << 16 | static_cast<unsigned char>(sauce[93]) << 24;
  EXPECT_EQ(fileSize, bytes.size() - 129);
  EXPECT_EQ(sauce.substr(94, 2), std::string("\x01\x01", 2));          // character, ANSI
  EXPECT_EQ(sauce.substr(96, 4), std::string("\x50\x00\x04\x00", 4));  // 80 columns, 4 rows
  EXPECT_EQ(sauce.substr(104, 2), std::string("\x00\x00", 2));         // no comments, blink
  EXPECT_EQ(sauce.substr(106), std::string("IBM VGA") + std::string(15, '\0'));
}

// The texts of the SAUCE record: the page's name as its title, the sysop's
// and the BBS's names of a configuration as author and group, each cut to
// its field and every control byte in them written as "?".
TEST(ViewerAnsi, SauceTextsCutAndWithoutControls) {
  ScopedWorkDirectory directory;
  TestResetPlatform();
  struct Case {
    std::string pageName;
    PageRequest request;
    std::string title, author, group;  // as the record holds them, unpadded
  } cases[] = {
      {"TODAY.BBS",
       {PageFormat::ansi, "Gullwing Harbour BBS", "Ottilie Brandvold"},
       "TODAY.BBS",
       "Ottilie Brandvold",
       "Gullwing Harbour BBS"},
      {"TODAY.BBS",
       {PageFormat::ansi, "The Gullwing Harbour Night Owl BBS", "Ottilie Margarethe Brandvold"},
       "TODAY.BBS",
       "Ottilie Margarethe B",
       "The Gullwing Harbour"},
      {"A\x1b]0;owned\x07\x7f\x01\x82.BBS",
       {PageFormat::ansi, "Bad\x1b[2J\x1a", "\x07Op\x09\x0d"},
       "A?]0;owned???\x82.BBS",
       "?Op??",
       "Bad?[2J?"},
      {std::string(40, 'N'), {PageFormat::ansi, "", ""}, std::string(35, 'N'), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageName);
    std::string bytes = PageOutput("@1F@Hi\r\n", c.request, c.pageName);
    ASSERT_GE(bytes.size(), 129u);
    std::string sauce = bytes.substr(bytes.size() - 128);
    EXPECT_EQ(sauce.substr(7, 35), c.title + std::string(35 - c.title.size(), ' '));
    EXPECT_EQ(sauce.substr(42, 20), c.author + std::string(20 - c.author.size(), ' '));
    EXPECT_EQ(sauce.substr(62, 20), c.group + std::string(20 - c.group.size(), ' '));
    EXPECT_EQ(sauce.substr(82, 8), "19950305") << "the fields after them in their places";
  }
}

TEST(ViewerUtf8, WritesGlyphsWithOrWithoutColours) {
  ScopedWorkDirectory directory;
  const std::string file = "@1F@\xC9\xCD@8E@!@PAUSE@\r\n\x01\r\n";
  EXPECT_EQ(PageOutput(file, PageFormat::utf8),
            "\x1b[0;97;44m\u2554\u2550\x1b[0;93;40;5m!\x1b[0m\n\x1b[0;93;40;5m\u263A\x1b[0m\n");
  EXPECT_EQ(PageOutput(file, PageFormat::utf8Plain), "\u2554\u2550!\n\u263A\n");
}

TEST(ViewerHtml, WritesOneSelfContainedPage) {
  ScopedWorkDirectory directory;
  std::string html = PageOutput("@1F@\xBA<A&B>@07@ x @CE@!\r\n@PAUSE@\r\n", PageFormat::html);
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n")) << html;
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("<meta name=\"viewport\" content=\"width=device-width"), std::string::npos);
  EXPECT_NE(html.find("<title>TODAY.BBS</title>"), std::string::npos);
  EXPECT_NE(
      html.find("<pre><span class=\"f15 b1\">\u2551&lt;A&amp;B&gt;</span> x <span class=\"f14 b4 k\">!</span>\n</pre>"),
      std::string::npos)
      << html;
  EXPECT_NE(html.find(".b1 { background: #0000aa; }"), std::string::npos);
  EXPECT_NE(html.find(".f14 { color: #ffff55; }"), std::string::npos);
  EXPECT_NE(html.find("@keyframes blink"), std::string::npos);
  for (const char* outside : {"<script", "http:", "https:", "src=", "<link", "url("}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  EXPECT_TRUE(html.ends_with("</pre>\n</main>\n</body>\n</html>\n"));
}

// The head of the HTML page: the page's name as the title, escaped; with a
// configuration the BBS's name as the title and, with the page's name, in
// a description, escaped for an element and for an attribute.
TEST(ViewerHtml, TitleAndDescriptionEscaped) {
  ScopedWorkDirectory directory;
  struct Case {
    std::string pageName;
    std::string bbsName;
    std::string head;  // from the viewport line's end to the style
  } cases[] = {
      {"TODAY.BBS", "", "<title>TODAY.BBS</title>"},
      {"A<B&C>.BBS", "", "<title>A&lt;B&amp;C&gt;.BBS</title>"},
      {"TODAY.BBS", "Gullwing \"Harbour\" <BBS> & \x82",
       "<meta name=\"description\" content=\"TODAY.BBS: callers and statistics of Gullwing &quot;Harbour&quot; "
       "&lt;BBS&gt; &amp; \u00e9\">\n<title>Gullwing \"Harbour\" &lt;BBS&gt; &amp; \u00e9</title>"},
      {"WEEK\"1\".BBS", "Gullwing",
       "<meta name=\"description\" content=\"WEEK&quot;1&quot;.BBS: callers and statistics of Gullwing\">\n"
       "<title>Gullwing</title>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageName + " " + c.bbsName);
    std::string html = PageOutput("x\r\n", PageRequest{PageFormat::html, c.bbsName, "Sysop"}, c.pageName);
    std::size_t start = html.find("initial-scale=1\">\n");
    ASSERT_NE(start, std::string::npos);
    start += 18;
    EXPECT_EQ(html.substr(start, html.find("\n<style>") - start), c.head);
  }
}

// --output: the same bytes as standard output gets, replacing the old file
// only when complete; a failed write or a missing page leaves the old file
// and nothing beside it.
TEST(ViewerOutput, ReplacesTheFileOnlyWhenComplete) {
  ScopedWorkDirectory directory;
  TestResetPlatform();
  const std::string page = "@1F@Hi\r\n" + std::string(3000, 'x') + "\r\n";
  const PageRequest request{PageFormat::ansi, "Gullwing BBS", "Ottilie"};
  const std::string expected = PageOutput(page, request);
  WriteWholeFile("OUT.ANS", "yesterday");
  WritePageToFile("TODAY.BBS", request, "out.ans");
  EXPECT_EQ(ReadWholeFile("OUT.ANS"), expected) << "the existing file, named in any case";
  EXPECT_EQ(DirectoryListing("."), "OUT.ANS TODAY.BBS ");

  struct Case {
    const char* what;
    const char* pageName;
    rlim_t sizeLimit;
    int number;
    const char* report;
  } cases[] = {
      {"the size limit", "TODAY.BBS", 1000, 101, "Runtime error 101 at write of OUT.ANS."},
      {"a missing page", "NOPE.BBS", RLIM_INFINITY, 2, "Runtime error 2 at open of NOPE.BBS."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile("OUT.ANS", "yesterday");
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = c.sizeLimit;
    auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string report = "no stop";
    int number = 0;
    try {
      WritePageToFile(c.pageName, request, "OUT.ANS");
    } catch (const RuntimeStop& stop) {
      number = stop.number;
      report = RuntimeErrorReport(stop);
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(report, c.report);
    EXPECT_EQ(ReadWholeFile("OUT.ANS"), "yesterday");
    EXPECT_EQ(DirectoryListing("."), "OUT.ANS TODAY.BBS ");
  }
}

// An output that names the page or the configuration it is made from is
// refused before anything is written, in any case of its name.
TEST(ViewerOutput, NeverWritesOverItsInputs) {
  ScopedWorkDirectory directory;
  const std::string config = "ACT.LOG\r\nTODAY.BBS\r\nTODAY.RIP\r\n1\r\nHDR\\\r\nBbs\r\nOp\r\nY\r\n\r\n\r\n\r\n\r\n";
  WriteWholeFile("C.CFG", config);
  WriteWholeFile("TODAY.BBS", "@1F@Hi\r\n");
  const char* overConfig[] = {"TVNVIEW", "--config", "C.CFG", "-o", "c.cfg", "TODAY.BBS", nullptr};
  const char* overPage[] = {"TVNVIEW", "--ansi", "-o", "TODAY.BBS", "today.bbs", nullptr};
  for (char** argv : {const_cast<char**>(overConfig), const_cast<char**>(overPage)}) {
    int argc = 0;
    while (argv[argc] != nullptr) ++argc;
    EXPECT_EQ(StopNumber([&] { RunViewer(argc, argv); }), 5) << argv[argc - 2];
  }
  EXPECT_EQ(ReadWholeFile("C.CFG"), config);
  EXPECT_EQ(ReadWholeFile("TODAY.BBS"), "@1F@Hi\r\n");
  EXPECT_EQ(DirectoryListing("."), "C.CFG TODAY.BBS ");
}

// Lines "Line 1" to "Line N" as a display file.
std::string NumberedLines(int count) {
  std::string file;
  for (int number = 1; number <= count; ++number) file += "Line " + std::to_string(number) + "\r\n";
  return file;
}

TEST(ViewerPreview, PromptsWhenTheScreenIsFullAndAtPauses) {
  ScopedWorkDirectory directory;
  struct Case {
    std::string file;
    std::string keys;
    std::string firstRow;  // screen row 1 at the end
    std::string lastRow;   // screen row 24 at the end
  };
  const std::vector<Case> cases = {
      {NumberedLines(30), "", "Line 1", "Line 24"},  // Esc (no key left) at the first prompt
      {NumberedLines(30), "q", "Line 1", "Line 24"},
      {NumberedLines(30), " ", "Line 25", ""},  // next screen, Esc at the end prompt
      {"AB@PAUSE@CD\r\n", "\x1B", "AB", ""},    // left at the pause
      {"AB@PAUSE@CD\r\n", "x", "ABCD", ""},
      {NumberedLines(24) + "@PAUSE@X\r\n", " ", "X", ""},  // the pause on a full screen is its prompt
      {std::string(80, 'a') + "b\r\n", "", std::string(80, 'a'), ""},
  };
  for (const Case& test : cases) {
    TestResetPlatform();
    WriteWholeFile("TODAY.BBS", test.file);
    TestQueueKeys(test.keys);
    PreviewPage("TODAY.BBS");
    auto trimmed = [](std::string row) { return row.substr(0, row.find_last_not_of(' ') + 1); };
    EXPECT_EQ(trimmed(TestScreenRow(1)), test.firstRow) << test.file << " keys " << test.keys;
    EXPECT_EQ(trimmed(TestScreenRow(24)), test.lastRow) << test.file << " keys " << test.keys;
    EXPECT_EQ(trimmed(TestScreenRow(25)), "") << "the prompt is taken away";
    EXPECT_EQ(TestInputsLeft(), 0u);
  }
}

TEST(ViewerPreview, ShowsCellsInTheirColours) {
  ScopedWorkDirectory directory;
  TestResetPlatform();
  WriteWholeFile("TODAY.BBS", "@1F@A@CE@B\r\n" + std::string(81, 'c') + "\r\n");
  PreviewPage("TODAY.BBS");
  EXPECT_EQ(TestAttributeAt(1, 1), 0x1F);
  EXPECT_EQ(TestAttributeAt(1, 2), 0xCE);
  EXPECT_EQ(TestScreenRow(3).substr(0, 2), "c ") << "the 81st column goes on in the next row";
}

}  // namespace
