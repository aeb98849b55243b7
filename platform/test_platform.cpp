/*
 * Keeps the platform in memory, so a test can script what the program receives and read back what
 * it did. One shared object, `test`, holds both: the Test functions set or read it, and the
 * platform operations take their answers from it or record their arguments in it. Pause returns at
 * once, after saving its length and a copy of the screen for the AtPause readers. State lasts
 * until TestResetPlatform, so tests that must not see each other's records call it first.
 */
#include "platform/test_platform.h"

#include <algorithm>
#include <array>
#include <deque>
#include <random>

#include "platform/cells.h"
#include "platform/console.h"

namespace {

using ScreenImage = std::array<ScreenCell, screenCellCount>;

struct TestPlatform {
  std::vector<int> pauses;
  // Entry i is the screen as it stood when pauses[i] was requested.
  std::vector<ScreenImage> screensAtPauses;
  CalendarDate date{1995, 3, 5, 0};
  std::mt19937 generator{12345};
  std::deque<int> queuedRandom;
  std::vector<int> randomBounds;
  std::uint16_t cursorShape = 0x0607;
  bool mouseInstalled = false;
  int mouseButtons = 0;
  // -1 until the first SetMousePixelPosition, which tells "not moved" from a move to 0.
  int mouseX = -1;
  int mouseY = -1;
};

TestPlatform test;

}  // namespace

void TestResetPlatform() {
  // Also drops leftover queued results and restarts the generator from its fixed seed.
  test = TestPlatform{};
  SetTextAttribute(0x07);
  ClearScreen();
}

const std::vector<int>& TestPauses() { return test.pauses; }
void TestSetDate(CalendarDate date) { test.date = date; }

void TestQueueRandom(const std::vector<int>& results) {
  test.queuedRandom.insert(test.queuedRandom.end(), results.begin(), results.end());
}

const std::vector<int>& TestRandomBounds() { return test.randomBounds; }
std::uint16_t TestCursorShape() { return test.cursorShape; }

void TestSetMouseInstalled(bool installed, int buttons) {
  test.mouseInstalled = installed;
  test.mouseButtons = buttons;
}

int TestMousePixelX() { return test.mouseX; }
int TestMousePixelY() { return test.mouseY; }

namespace {

std::string RowText(const ScreenCell* cells, int row) {
  std::string text;
  for (int column = 1; column <= screenColumns; ++column) {
    // Rows and columns count from 1, cells from 0: row 2, column 1 is cell screenColumns.
    text += static_cast<char>(cells[(row - 1) * screenColumns + column - 1].character);
  }
  return text;
}

}  // namespace

std::string TestScreenRow(int row) { return RowText(screenCells, row); }

std::uint8_t TestAttributeAt(int row, int column) {
  return screenCells[(row - 1) * screenColumns + column - 1].attribute;
}

std::string TestScreenRowAtPause(std::size_t pause, int row) {
  // at() throws for a pause that never happened; the row is not checked.
  return RowText(test.screensAtPauses.at(pause).data(), row);
}

std::uint8_t TestAttributeAtPause(std::size_t pause, int row, int column) {
  return test.screensAtPauses.at(pause)[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)].attribute;
}

// The platform operations, in memory.

void NoteScreenChanged() {}
void ConsoleStart() {}
void ConsoleEnd() {}
void PresentScreen() {}
void SetCursorShape(std::uint16_t scanLines) { test.cursorShape = scanLines; }
bool MonochromeDisplay() { return false; }
bool MouseDriverInstalled() { return test.mouseInstalled; }
int ResetMouseDriver() { return test.mouseButtons; }

void SetMousePixelPosition(int x, int y) {
  test.mouseX = x;
  test.mouseY = y;
}

void Pause(int milliseconds) {
  test.pauses.push_back(milliseconds);
  ScreenImage image;
  std::copy(std::begin(screenCells), std::end(screenCells), image.begin());
  test.screensAtPauses.push_back(image);
}
CalendarDate TodayDate() { return test.date; }
void SeedRandom() {}

int RandomBelow(int n) {
  // Recorded before the early return, so a bound of 0 or less is listed too, though it uses up no
  // queued result.
  test.randomBounds.push_back(n);
  if (n <= 0) return 0;
  if (!test.queuedRandom.empty()) {
    int result = test.queuedRandom.front();
    test.queuedRandom.pop_front();
    // A queued result is forced into range: with n = 6, 9 becomes 5 and -2 becomes 0.
    return std::clamp(result, 0, n - 1);
  }
  return std::uniform_int_distribution<int>(0, n - 1)(test.generator);
}
