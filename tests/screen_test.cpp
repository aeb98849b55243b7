// The screen toolkit on the in-memory screen: positioned writes, blocks,
// windows with frames, shadows and saved areas, and the text-output driver.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/system/test_platform.h"
#include "platform/terminal/cells.h"
#include "screen/primitives.h"
#include "screen/windows.h"

namespace {

ScreenCell* AllCells() { return CellsOfRows(1, screenRows); }

std::vector<ScreenCell> ScreenCopy() { return {AllCells(), AllCells() + screenCellCount}; }

bool SameScreen(const std::vector<ScreenCell>& saved) {
  return std::memcmp(saved.data(), AllCells(), sizeof(ScreenCell) * screenCellCount) == 0;
}

// A screen full of varied cells, so that a restore cannot pass by chance.
void FillWithPattern() {
  for (int i = 0; i < screenCellCount; ++i) {
    AllCells()[i] = {static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(i % 251)};
  }
}

class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    TestResetPlatform();
    ToolkitInit();
  }
};

TEST_F(Screen, WriteAtRunsOnByCellIndex) {
  WriteAt(1, 79, "ABCD", 0x1F);
  EXPECT_EQ(TestScreenRow(1).substr(78), "AB");
  EXPECT_EQ(TestScreenRow(2).substr(0, 2), "CD");
  EXPECT_EQ(TestAttributeAt(2, 2), 0x1F);
  WriteAt(25, 79, "WXYZ", 0x1F);
  EXPECT_EQ(TestScreenRow(25).substr(78), "WX");
  WriteAt(1, -1, "12345", 0x4F);  // a column below 1 falls on the row above, off screen
  EXPECT_EQ(TestScreenRow(1).substr(0, 3), "345");
  std::vector<ScreenCell> before = ScreenCopy();
  WriteAt(3, 3, "", 0x4F);
  WriteAt(26, 1, "gone", 0x4F);
  EXPECT_TRUE(SameScreen(before));
  WriteAt(4, 1, "\x07\x0D", 0x07);  // stored as glyphs, never interpreted
  EXPECT_EQ(TestScreenRow(4).substr(0, 2), "\x07\x0D");
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CursorRow(), 1);
}

TEST_F(Screen, WriteCentredHalvesTheSpan) {
  WriteCentred(1, 1, 80, "ABCD", 0x07);
  WriteCentred(2, 1, 80, "ABC", 0x07);
  WriteCentred(3, 1, 81, "ABC", 0x07);
  EXPECT_EQ(TestScreenRow(1).find("ABCD"), 37u);
  EXPECT_EQ(TestScreenRow(2).find("ABC"), 38u);
  EXPECT_EQ(TestScreenRow(3).find("ABC"), 39u);
}

TEST_F(Screen, WindowRelativeWritesUseTheCurrentWindow) {
  OpenWindow({10, 10, 5, 60}, {.text = 0x4F, .frame = 0x4E, .border = 2});
  WriteCentredInWindow(1, "ABC");
  WriteInWindow(2, 1, "XY");
  EXPECT_EQ(TestScreenRow(11).find("ABC"), 38u);
  EXPECT_EQ(TestAttributeAt(11, 39), 0x4F);
  EXPECT_EQ(TestScreenRow(12).substr(10, 2), "XY");
}

TEST_F(Screen, MakeAttributeWrapsInEightBits) {
  struct Case {
    int foreground, background, attribute;
  } cases[] = {{15, 1, 0x1F}, {11, 3, 0x3B}, {0, 8, 0x80}, {16, 0, 0x10}, {142, 1, 0x9E}, {7, 0, 0x07}};
  for (const Case& c : cases) EXPECT_EQ(MakeAttribute(c.foreground, c.background), c.attribute);
}

TEST_F(Screen, BlocksChangeExactlyTheirCells) {
  WriteAt(2, 1, "abcdef", 0x07);
  FillBlock(2, 2, 1, 3, '#', 0x4F);
  EXPECT_EQ(TestScreenRow(2).substr(0, 6), "a###ef");
  EXPECT_EQ(TestAttributeAt(2, 5), 0x07);
  PaintBlock(2, 1, 1, 2, 0x1E);
  EXPECT_EQ(TestScreenRow(2).substr(0, 2), "a#");
  EXPECT_EQ(TestAttributeAt(2, 1), 0x1E);
  EXPECT_EQ(TestAttributeAt(2, 3), 0x4F);
}

TEST_F(Screen, SaveAndRestoreGiveBackTheExactCells) {
  FillWithPattern();
  std::vector<ScreenCell> before = ScreenCopy();
  std::vector<ScreenCell> buffer(26 * 84);
  SaveBlock(1, -1, 26, 84, buffer.data());
  FillBlock(1, 1, 25, 80, ' ', 0x00);
  RestoreBlock(1, -1, 26, 84, buffer.data());
  EXPECT_TRUE(SameScreen(before));
}

TEST_F(Screen, BannerBoxFrameInteriorShadowAndTextWindow) {
  FillWithPattern();
  std::vector<ScreenCell> before = ScreenCopy();
  OpenWindow({11, 5, 4, 72}, {.text = 0x5E, .frame = 0x5F, .border = 2, .shadow = 0x07, .shadowType = 2});
  struct FrameRow {
    int row;
    char first, fill, last;
  } frameRows[] = {{11, '\xC9', '\xCD', '\xBB'}, {12, '\xBA', ' ', '\xBA'}, {14, '\xC8', '\xCD', '\xBC'}};
  for (const FrameRow& f : frameRows) {
    std::string line = TestScreenRow(f.row);
    EXPECT_EQ(line[4], f.first);
    EXPECT_EQ(line.substr(5, 70), std::string(70, f.fill));
    EXPECT_EQ(line[75], f.last);
  }
  EXPECT_EQ(TestAttributeAt(11, 5), 0x5F);
  EXPECT_EQ(TestAttributeAt(13, 6), 0x5E);
  for (int row = 12; row <= 15; ++row) {
    for (int column : {77, 78}) {
      EXPECT_EQ(TestAttributeAt(row, column), 0x07);
      EXPECT_EQ(AllCells()[(row - 1) * 80 + column - 1].character, before[(row - 1) * 80 + column - 1].character);
    }
  }
  EXPECT_EQ(TestAttributeAt(15, 7), 0x07);
  EXPECT_NE(TestAttributeAt(15, 6), 0x07);
  EXPECT_NE(TestAttributeAt(11, 77), 0x07);
  TextWindow area = CurrentTextWindow();
  EXPECT_EQ(area.left, 6);
  EXPECT_EQ(area.top, 12);
  EXPECT_EQ(area.right, 75);
  EXPECT_EQ(area.bottom, 13);
  EXPECT_EQ(CurrentTextAttribute(), 0x5E);
  EXPECT_EQ(CursorCellIndex(), 11 * 80 + 5);
  CloseWindow();
  EXPECT_TRUE(SameScreen(before));
}

TEST_F(Screen, ClosingGoesBackToTheWindowBelowAndItsCursor) {
  FillWithPattern();
  std::vector<ScreenCell> before = ScreenCopy();
  OpenWindow({1, 1, 25, 80}, {.text = 0x1F, .frame = 0x1B, .border = 2});
  WriteText("abc");
  OpenWindow({5, 5, 10, 30}, {.text = 0x4F, .frame = 0x4E, .border = 1, .shadow = 0x04, .shadowType = 2});
  OpenWindow({8, 40, 6, 20}, {.text = 0x2F, .frame = 0x2E, .border = 5, .shadowType = 9});
  CloseWindow();
  CloseWindow();
  TextWindow area = CurrentTextWindow();  // the whole box, frame included
  EXPECT_EQ(area.left, 1);
  EXPECT_EQ(area.top, 1);
  EXPECT_EQ(area.right, 80);
  EXPECT_EQ(area.bottom, 25);
  EXPECT_EQ(CurrentTextAttribute(), 0x1F);
  EXPECT_EQ(CursorColumn(), 4);
  EXPECT_EQ(CursorRow(), 1);
  CloseWindow();
  CloseWindow();  // only the base window is left: nothing happens
  EXPECT_TRUE(SameScreen(before));
  EXPECT_EQ(CurrentTextAttribute(), 0x07);
}

TEST_F(Screen, StyleZeroBlanksTheWholeBox) {
  FillWithPattern();
  OpenWindow({2, 2, 8, 78}, {.text = 0x1F, .frame = 0x4E});
  for (int row = 2; row <= 9; ++row) EXPECT_EQ(TestScreenRow(row).substr(1, 78), std::string(78, ' '));
  EXPECT_EQ(TestAttributeAt(2, 2), 0x1F);
  EXPECT_EQ(CursorCellIndex(), 1 * 80 + 1);
}

TEST_F(Screen, BorderStylesAndShadowKinds) {
  struct Case {
    int style, shadowType;
    const char* topLine;    // columns 10-13 of row 5
    const char* shadowRow;  // columns 8-15 of row 9, under a window at columns 10-13
  } cases[] = {
      {1, 1, "\xDA\xC4\xC4\xBF", "ab......"},  // left shadow, characters kept
      {9, 4, "\xC2\xC4\xC4\xC2", "ab..\xDB\xDB\xDB\xDB"},
      {13, 5, "\xC3\xC4\xC4\xB4", "\xB0\xB0\xB0\xB0...."},
      {16, 8, "\xC7\xC4\xC4\xB6", "ab..\xB1\xB1\xB1\xB1"},
      {6, 10, "\xB0\xB0\xB0\xB0", "ab..\xB2\xB2\xB2\xB2"},
      {2, 11, "\xC9\xCD\xCD\xBB", "ab......"},
  };
  for (const Case& c : cases) {
    FillBlock(1, 1, 25, 80, '.', 0x07);
    WriteAt(9, 8, "ab", 0x07);
    OpenWindow({5, 10, 4, 4},
               {.text = 0x1F, .frame = 0x1E, .border = c.style, .shadow = 0x70, .shadowType = c.shadowType});
    EXPECT_EQ(TestScreenRow(5).substr(9, 4), c.topLine) << c.style;
    EXPECT_EQ(TestScreenRow(9).substr(7, 8), c.shadowRow) << c.style;
    bool shaded = c.shadowType <= 10;
    EXPECT_EQ(TestAttributeAt(9, c.shadowType % 2 ? 8 : 15) == 0x70, shaded) << c.style;
    CloseWindow();
  }
}

TEST_F(Screen, FrameTitlesByKind) {
  OpenWindow({1, 1, 25, 80}, {.text = 0x1F, .frame = 0x1B, .border = 2});
  std::string twenty(20, 'T');
  WriteFrameTitle(2, 0x1E, twenty);
  WriteFrameTitle(3, 0x1E, "0123456789");
  WriteFrameTitle(6, 0x4F, "0123456789");
  WriteFrameTitle(1, 0x1E, "L");
  WriteFrameTitle(7, 0x1E, "never");
  EXPECT_EQ(TestScreenRow(1).find(twenty), 30u);
  EXPECT_EQ(TestScreenRow(1).substr(68, 10), "0123456789");
  EXPECT_EQ(TestScreenRow(25).substr(68, 10), "0123456789");
  EXPECT_EQ(TestAttributeAt(25, 69), 0x4F);
  EXPECT_EQ(TestScreenRow(1)[2], 'L');
  EXPECT_EQ(TestScreenRow(25).find("never"), std::string::npos);
}

TEST_F(Screen, ExplodeGrowsTheFrameThenDrawsTheShadow) {
  OpenWindow({11, 5, 4, 72}, {.text = 0x5E, .frame = 0x5F, .border = 2, .shadow = 0x70, .shadowType = 2});
  std::vector<ScreenCell> plain = ScreenCopy();
  CloseWindow();
  OpenWindow({11, 5, 4, 72},
             {.text = 0x5E, .frame = 0x5F, .border = 2, .shadow = 0x70, .shadowType = 2, .explode = true});
  EXPECT_TRUE(SameScreen(plain));
  const std::vector<int>& pauses = TestPauses();
  ASSERT_FALSE(pauses.empty());
  EXPECT_EQ(TestScreenRowAtPause(0, 11).find('\xC9'), std::string::npos);  // nothing drawn before the first step
  std::size_t lastWidth = 3;
  for (std::size_t step = 1; step < pauses.size(); ++step) {
    std::size_t corner = TestScreenRowAtPause(step, 12).find('\xC9');
    std::size_t right = TestScreenRowAtPause(step, 12).find('\xBB');
    if (corner == std::string::npos) corner = TestScreenRowAtPause(step, 11).find('\xC9');
    if (right == std::string::npos) right = TestScreenRowAtPause(step, 11).find('\xBB');
    ASSERT_NE(corner, std::string::npos) << step;
    EXPECT_GT(right - corner + 1, lastWidth) << step;
    lastWidth = right - corner + 1;
    EXPECT_NE(TestAttributeAtPause(step, 15, 40), 0x70);  // no shadow during the animation
  }
}

TEST_F(Screen, CursorShapesAndTheMouseTest) {
  CursorOff();
  EXPECT_EQ(TestCursorShape(), 0x2000);
  CursorInsert();
  EXPECT_EQ(TestCursorShape(), 0x0407);
  CursorOn();
  EXPECT_EQ(TestCursorShape(), 0x0607);
  EXPECT_EQ(DetectMouse(), 0);
  EXPECT_EQ(TestMousePixelX(), -1);  // no driver: never called
  TestSetMouseInstalled(true, 2);
  EXPECT_EQ(DetectMouse(), 2);
  EXPECT_EQ(TestMousePixelX(), 0);
  EXPECT_EQ(TestMousePixelY(), 0);
  TestSetMouseInstalled(true, 0x100);  // a count whose low byte is 0 counts as no mouse
  ToolkitInit();
  EXPECT_EQ(toolkit.mousePresent, 0);
}

TEST_F(Screen, SequentialTextWrapsAndScrollsInsideTheTextWindow) {
  OpenWindow({17, 2, 8, 78}, {.text = 0x1F, .frame = 0x1A, .border = 2});
  for (int line = 1; line <= 8; ++line) {
    WriteText("line " + std::to_string(line));
    WriteLineEnd();
  }
  EXPECT_EQ(TestScreenRow(18).substr(2, 6), "line 4");
  EXPECT_EQ(TestScreenRow(22).substr(2, 6), "line 8");
  EXPECT_EQ(TestScreenRow(23).substr(2, 76), std::string(76, ' '));  // the cursor's row
  EXPECT_EQ(TestScreenRow(24).substr(1, 3), "\xC8\xCD\xCD");         // the frame stays
  WriteText(std::string(76, 'x'));                                   // a full row moves the cursor on at once
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(TestScreenRow(21).substr(2, 6), "line 8");
  EXPECT_EQ(TestScreenRow(22).substr(2, 76), std::string(76, 'x'));
  EXPECT_EQ(TestAttributeAt(23, 3), 0x1F);
  MoveCursor(76, 6);  // the window's last column and row
  EXPECT_EQ(CursorColumn(), 76);
  EXPECT_EQ(CursorRow(), 6);
  MoveCursor(77, 1);  // outside the window: the cursor stays
  MoveCursor(1, 7);
  EXPECT_EQ(CursorColumn(), 76);
  EXPECT_EQ(CursorRow(), 6);
}

// Scrolling turns the window's rows instead of moving them: whatever looks
// at or writes the cells in between sees them in their true order.
TEST_F(Screen, AScrolledWindowMixesWithWritesSavedAreasAndANewWindow) {
  SetTextAttribute(0x1F);
  SetTextWindow(3, 18, 78, 23);
  ClearTextWindow();
  for (int line = 1; line <= 9; ++line) {  // three rows past the bottom
    WriteText("line " + std::to_string(line));
    WriteLineEnd();
  }
  EXPECT_EQ(TestScreenRow(18).substr(2, 6), "line 5");
  EXPECT_EQ(TestScreenRow(22).substr(2, 6), "line 9");
  WriteAt(20, 10, "MARK", 0x4F);  // into the turned rows
  WriteText("line 10");
  WriteLineEnd();
  EXPECT_EQ(TestScreenRow(19).substr(2, 12), "line 7 MARK ");
  EXPECT_EQ(TestAttributeAt(19, 10), 0x4F);
  EXPECT_EQ(TestScreenRow(22).substr(2, 7), "line 10");

  std::vector<ScreenCell> saved(6 * 76);
  SaveBlock(18, 3, 6, 76, saved.data());
  WriteText("line 11");
  WriteLineEnd();
  RestoreBlock(18, 3, 6, 76, saved.data());  // back to the rows as they were saved
  EXPECT_EQ(TestScreenRow(18).substr(2, 6), "line 6");
  EXPECT_EQ(TestScreenRow(22).substr(2, 7), "line 10");

  WriteText("line 12");
  WriteLineEnd();
  SetTextWindow(3, 2, 78, 6);  // the old window's rows stay as they stand
  EXPECT_EQ(TestScreenRow(18).substr(2, 6), "line 7");
  EXPECT_EQ(TestScreenRow(22).substr(2, 7), "line 12");
  EXPECT_EQ(TestScreenRow(23).substr(2, 76), std::string(76, ' '));
  EXPECT_EQ(TestScreenRow(17), std::string(80, ' '));
  EXPECT_EQ(TestScreenRow(24), std::string(80, ' '));
}

// A block that starts left of column 1 runs on into the row above it: just
// under a window that has scrolled, that row too must be in its true order.
TEST_F(Screen, ABlockLeftOfColumnOneUnderAScrolledWindow) {
  auto scrollRowsOneToTenTwice = [] {
    SetTextWindow(1, 1, 80, 10);
    for (char letter = 'A'; letter <= 'K'; ++letter) WriteText(std::string(80, letter));  // rows C to K, row 10 blank
  };
  scrollRowsOneToTenTwice();
  WriteAt(11, 0, "XY", 0x4F);
  EXPECT_EQ(TestScreenRow(8), std::string(80, 'J'));
  EXPECT_EQ(TestScreenRow(10), std::string(79, ' ') + "X");
  EXPECT_EQ(TestScreenRow(11).substr(0, 1), "Y");

  SetUp();
  scrollRowsOneToTenTwice();
  OpenWindow({11, 1, 5, 20}, {.text = 0x4F, .frame = 0x4E, .border = 1});  // its saved area starts at column -1
  CloseWindow();
  EXPECT_EQ(TestScreenRow(8), std::string(80, 'J'));
  EXPECT_EQ(TestScreenRow(9), std::string(80, 'K'));
  EXPECT_EQ(TestScreenRow(10), std::string(80, ' '));
}

}  // namespace

// WriteLine holds the lines it can and gives them to the cells when
// anything looks: the screen and the cursor are then those of WriteText
// and WriteLineEnd, whatever comes next, after fewer lines than the window
// is high or many more, from any row, for lines too wide to be held too.
TEST_F(Screen, HeldLinesAreThoseOfWriteTextWhenAnythingLooks) {
  struct Case {
    int startColumn, startRow, lines, length;
  } cases[] = {{1, 1, 3, 10},  {1, 5, 3, 10}, {1, 1, 8, 37}, {1, 1, 9, 20}, {1, 3, 30, 5},
               {1, 2, 11, 38}, {1, 2, 4, 50}, {4, 2, 12, 6}, {1, 1, 5, 0}};
  struct Look {
    const char* name;
    void (*step)();
  } looks[] = {
      {"nothing", [] {}},
      {"a row outside the window", [] { TestScreenRow(2); }},
      {"a text", [] { WriteText("after"); }},
      {"a line end", [] { WriteLineEnd(); }},
      {"an attribute",
       [] {
         SetTextAttribute(0x4F);
         WriteText("red");
       }},
      {"the cursor",
       [] {
         MoveCursor(CursorColumn() + 2, CursorRow() > 1 ? CursorRow() - 1 : 1);
         WriteText("m");
       }},
      {"a new window",
       [] {
         SetTextWindow(5, 12, 30, 14);
         WriteText("new");
       }},
      {"a clear", [] { ClearTextWindow(); }},
  };
  auto screenAfter = [](const Case& c, const Look& look, bool held) {
    TestResetPlatform();
    FillWithPattern();
    SetTextWindow(3, 10, 40, 17);  // 38 wide, 8 high
    SetTextAttribute(0x1E);
    MoveCursor(c.startColumn, c.startRow);
    for (int k = 0; k < c.lines; ++k) {
      std::string line =
          std::to_string(k) + std::string(static_cast<std::size_t>(c.length), static_cast<char>('a' + k % 26));
      line.resize(static_cast<std::size_t>(c.length));
      if (held) {
        WriteLine(line);
      } else {
        WriteText(line);
        WriteLineEnd();
      }
    }
    look.step();
    std::vector<ScreenCell> cells = ScreenCopy();
    cells.push_back({static_cast<std::uint8_t>(CursorColumn()), static_cast<std::uint8_t>(CursorRow())});
    return cells;
  };
  for (const Case& c : cases) {
    for (const Look& look : looks) {
      std::vector<ScreenCell> expected = screenAfter(c, look, false);
      std::vector<ScreenCell> got = screenAfter(c, look, true);
      EXPECT_EQ(std::memcmp(expected.data(), got.data(), sizeof(ScreenCell) * expected.size()), 0)
          << c.startRow << " " << c.lines << " " << c.length << ", then " << look.name;
    }
  }
}

// Random runs of lines with colour changes, writes, cursor moves and
// looks in between, from any row and column, with lines as wide as the
// window and wider and more of them than the window is high: WriteLine
// leaves exactly the cells and cursor that WriteText and WriteLineEnd do,
// and so does WriteLineInPlace of lines in a buffer that is filled anew
// after KeepHeldLines, as the scan's reader is.
namespace {

enum class LineWrite { text, held, inPlace };

}  // namespace

TEST_F(Screen, HeldLinesMatchWriteTextOverRandomRuns) {
  auto screenAfter = [](unsigned seed, LineWrite write) {
    std::mt19937 random(seed);
    TestResetPlatform();
    FillWithPattern();
    int width = 1 + static_cast<int>(random() % 40);
    int height = 1 + static_cast<int>(random() % 12);
    SetTextWindow(3, 5, 2 + width, 4 + height);
    char buffer[200];
    std::size_t used = 0;
    auto refill = [&] {
      KeepHeldLines();
      std::fill(std::begin(buffer), std::end(buffer), '?');
      used = 0;
    };
    int steps = static_cast<int>(random() % 60);
    for (int step = 0; step < steps; ++step) {
      unsigned kind = random() % 12;
      if (kind == 0) {
        SetTextAttribute(static_cast<std::uint8_t>(random()));
      } else if (kind == 1) {
        MoveCursor(1 + static_cast<int>(random() % width), 1 + static_cast<int>(random() % height));
      } else if (kind == 2) {
        WriteText(std::string(random() % 5, '#'));
      } else if (kind == 10) {
        if (write == LineWrite::inPlace) refill();
      } else if (kind == 11) {
        CellsOfRows(5, 5);  // as a presentation looks
      } else {
        // Most lines as wide as the window, or one narrower or wider.
        auto length = static_cast<std::size_t>(kind < 6 ? width + static_cast<int>(random() % 3) - 1
                                                        : static_cast<int>(random() % (width + 5)));
        std::string line = std::to_string(step) + std::string(length, static_cast<char>('a' + step % 26));
        line.resize(length);
        if (write == LineWrite::text) {
          WriteText(line);
          WriteLineEnd();
        } else if (write == LineWrite::held) {
          WriteLine(line);
        } else {
          if (used + length > sizeof buffer) refill();
          std::copy(line.begin(), line.end(), buffer + used);
          WriteLineInPlace(std::string_view(buffer + used, length));
          used += length;
        }
      }
    }
    if (write == LineWrite::inPlace) refill();
    std::vector<ScreenCell> cells = ScreenCopy();
    cells.push_back({static_cast<std::uint8_t>(CursorColumn()), static_cast<std::uint8_t>(CursorRow())});
    cells.push_back({CurrentTextAttribute(), 0});
    return cells;
  };
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    std::vector<ScreenCell> expected = screenAfter(seed, LineWrite::text);
    for (LineWrite write : {LineWrite::held, LineWrite::inPlace}) {
      std::vector<ScreenCell> got = screenAfter(seed, write);
      ASSERT_EQ(std::memcmp(expected.data(), got.data(), sizeof(ScreenCell) * expected.size()), 0)
          << "seed " << seed << (write == LineWrite::held ? ", held" : ", held in place");
    }
  }
}
