/*
 * Stands in for the terminal, clock, random numbers and input of the platform, so that a test can
 * plan what happens and read back what was done. The Test functions write plans into one shared
 * state or read its records, while the platform operations take from the plans and add to the
 * records. Input comes from a single queue in which keys and mouse readings keep their order.
 * Planned file events are set off by counting the calls of InjectedFileFault. TestResetPlatform
 * has to run between tests, since the state otherwise carries over.
 */
#include "platform/system/test_platform.h"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/files/directory_walk.h"
#include "platform/files/safe_replacement.h"
#include "platform/terminal/cells.h"
#include "platform/terminal/console.h"
#include "platform/terminal/keyboard.h"

namespace {

using ScreenImage = std::array<ScreenCell, screenCellCount>;

// One entry of the input queue. The mouse flag decides which fields count: the two key fields when
// it is false, the moves and buttons when it is true.
struct ScriptedInput {
  bool mouse = false;
  char character = 0;    // a key: its character, 0 for an extended key
  int extendedCode = 0;  // a key without a character: its code
  int columnsMoved = 0;  // a mouse reading
  int rowsMoved = 0;
  int buttons = 0;
};

struct TestPlatform {
  std::vector<int> pauses;
  std::vector<ScreenImage> screensAtPauses;
  CalendarDate date{1995, 3, 5, 0};
  std::mt19937 generator{12345};
  std::deque<int> queuedRandom;
  std::vector<int> randomBounds;
  std::uint16_t cursorShape = 0x0607;
  bool mouseInstalled = false;
  int mouseButtons = 0;
  int mouseX = -1;
  int mouseY = -1;
  std::deque<ScriptedInput> script;
  // -1 stands for no code held, since 0 and above count as a code to be delivered.
  int heldExtendedCode = -1;  // the code that follows a 0 from ReadKey
  std::vector<int> tones;
  std::vector<LineAfterScreen> linesAfterScreen;
  std::size_t failingFileOperation = 0;  // 0: none
  int fileFault = 0;
  std::size_t linkPlantedAt = 0;  // 0: none
  std::string plantedLink;
  std::string plantedTarget;
  bool hardLinkPlanted = false;
  std::size_t stagingCleanedAt = 0;  // 0: never
  std::string stagingCleanedPage;
  std::vector<FileOperation> fileOperations;
  int lockWaitLimit = 10 * 60 * 1000;
  std::size_t appendingFileOperation = 0;  // 0: none
  std::string appendPath;
  std::string appendBytes;
  bool onTerminal = true;
};

TestPlatform test;

}  // namespace

void TestResetPlatform() {
  // Replacing the whole state means that a new field is reset by its initializer alone. The
  // generator starts again from its fixed seed, so each test sees the same sequence.
  test = TestPlatform{};
  // The screen cells are not part of the state above and are cleared separately; the attribute is
  // set first so that the blanks carry it.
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

void TestQueueKeys(std::string_view typed) {
  // A zero character in the text would be read back as an extended key with code 0, since ReadKey
  // tells the two kinds apart by the character.
  for (char character : typed) test.script.push_back({false, character, 0, 0, 0, 0});
}

void TestQueueExtendedKey(int code) { test.script.push_back({false, 0, code, 0, 0, 0}); }

void TestQueueMouse(int columnsMoved, int rowsMoved, int buttons) {
  test.script.push_back({true, 0, 0, columnsMoved, rowsMoved, buttons});
}

std::size_t TestInputsLeft() { return test.script.size(); }
const std::vector<int>& TestTones() { return test.tones; }

const std::vector<LineAfterScreen>& TestLinesAfterScreen() { return test.linesAfterScreen; }

void TestFailFileOperation(std::size_t n, int error) {
  test.failingFileOperation = n;
  test.fileFault = error;
}

void TestPlantLinkAtFileOperation(std::size_t n, const std::string& linkPath, const std::string& target, bool hard) {
  test.linkPlantedAt = n;
  test.plantedLink = linkPath;
  test.plantedTarget = target;
  test.hardLinkPlanted = hard;
}

void TestAppendBeforeFileOperation(std::size_t n, const std::string& path, const std::string& bytes) {
  test.appendingFileOperation = n;
  test.appendPath = path;
  test.appendBytes = bytes;
}

void TestCleanStagingFilesAtFileOperation(std::size_t n, const std::string& nativePath) {
  test.stagingCleanedAt = n;
  test.stagingCleanedPage = nativePath;
}

const std::vector<FileOperation>& TestFileOperations() { return test.fileOperations; }

void TestSetLockWaitLimit(int milliseconds) { test.lockWaitLimit = milliseconds; }

int TestMousePixelX() { return test.mouseX; }
int TestMousePixelY() { return test.mouseY; }

namespace {

std::string RowText(const ScreenCell* cells, int row) {
  std::string text;
  for (int column = 1; column <= screenColumns; ++column) {
    // The index counts from the first cell of the screen, even where the caller asked for a single
    // row: row 2, column 1 is cell 80.
    text += static_cast<char>(cells[(row - 1) * screenColumns + column - 1].character);
  }
  return text;
}

}  // namespace

std::string TestScreenRow(int row) { return RowText(CellsOfRows(row, row), row); }

std::uint8_t TestAttributeAt(int row, int column) {
  return CellsOfRows(row, row)[(row - 1) * screenColumns + column - 1].attribute;
}

std::string TestScreenRowAtPause(std::size_t pause, int row) {
  // A pause that was not recorded makes at() throw instead of reading past the end.
  return RowText(test.screensAtPauses.at(pause).data(), row);
}

std::uint8_t TestAttributeAtPause(std::size_t pause, int row, int column) {
  return test.screensAtPauses.at(pause)[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)].attribute;
}

// The platform operations, in memory.

void PresentScreenWhenDue() {}
void ConsoleStart() {}
void ConsoleEnd() {}
void PresentScreen() {}
bool OutputIsTerminal() { return false; }
bool ConsoleOnTerminal() { return test.onTerminal; }
void TestSetConsoleOnTerminal(bool onTerminal) { test.onTerminal = onTerminal; }
void SetCursorShape(std::uint16_t scanLines) { test.cursorShape = scanLines; }
bool MouseDriverInstalled() { return test.mouseInstalled; }
int ResetMouseDriver() { return test.mouseButtons; }

void SetMousePixelPosition(int x, int y) {
  test.mouseX = x;
  test.mouseY = y;
}

MouseDriverState ReadMouseDriver() {
  // Without a mouse reading at the front of the queue, the pointer stands where it was last placed
  // with no button down, and a key waiting there is left alone.
  MouseDriverState state{test.mouseX, test.mouseY, 0};
  if (test.script.empty() || !test.script.front().mouse) return state;
  ScriptedInput reading = test.script.front();
  test.script.pop_front();
  // A cell is 8 pixels wide and high: from x 80, two columns to the right give 96. The moved
  // position is not stored, so the next reading starts again from the last placed one.
  state.x += reading.columnsMoved * 8;
  state.y += reading.rowsMoved * 8;
  state.buttons = reading.buttons;
  return state;
}

void WriteAfterScreen(std::string_view text, ConsoleStream stream) {
  test.linesAfterScreen.push_back({stream, std::string(text)});
}

namespace {

// Drops the mouse readings at the front of the script.
void DropMouseReadings() {
  while (!test.script.empty() && test.script.front().mouse) test.script.pop_front();
}

}  // namespace

// Mouse readings are not keys: without a mouse nobody takes them, so they
// are dropped here rather than waiting for ever.
bool KeyPressed() {
  if (!test.mouseInstalled) DropMouseReadings();
  // Also true for an empty script, because ReadKey then answers Esc and a loop that waits for a
  // key comes to an end. It is false only while a mouse reading is next and no extended code is
  // held.
  return test.heldExtendedCode >= 0 || test.script.empty() || !test.script.front().mouse;
}

char ReadKey() {
  // The second half of an extended key goes out before anything else in the script, so the pair is
  // never split.
  if (test.heldExtendedCode >= 0) {
    char code = static_cast<char>(test.heldExtendedCode);
    test.heldExtendedCode = -1;
    return code;
  }
  // Asking for a key discards the mouse readings queued ahead of it, even when a mouse is
  // installed.
  DropMouseReadings();
  if (test.script.empty()) return 27;
  ScriptedInput key = test.script.front();
  test.script.pop_front();
  // The caller gets 0 now and the code from its next call.
  if (key.character == 0) test.heldExtendedCode = key.extendedCode;
  return key.character;
}

int InjectedFileFault(FileOperation operation) {
  // Recorded first, so that the size is this operation's number counted from 1. A plan number of 0
  // therefore never matches.
  test.fileOperations.push_back(operation);
  if (test.fileOperations.size() == test.linkPlantedAt) {
    // The name has to be free before a link can be created there; removing a path that does not
    // exist is no error.
    std::filesystem::remove(test.plantedLink);
    if (test.hardLinkPlanted) {
      std::filesystem::create_hard_link(test.plantedTarget, test.plantedLink);
    } else {
      std::filesystem::create_symlink(test.plantedTarget, test.plantedLink);
    }
  }
  if (test.fileOperations.size() == test.appendingFileOperation) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the operation goes on.
    std::ofstream(test.appendPath, std::ios::binary | std::ios::app) << test.appendBytes;
  }
  if (test.fileOperations.size() == test.stagingCleanedAt) {
    WalkedPath place;
    // Nothing is cleaned up when the walk to the path reports an error.
    if (WalkPath(test.stagingCleanedPage, /*followLast*/ false, place) == 0) RemoveDeadStagingFiles(place);
  }
  // The fault is answered last, so a link, an append or a clean-up planned for the same number
  // still takes place before the failure.
  return test.fileOperations.size() == test.failingFileOperation ? test.fileFault : 0;
}

int LockWaitLimitMilliseconds() { return test.lockWaitLimit; }

void Sound(int hertz) { test.tones.push_back(hertz); }
void NoSound() {}

void Pause(int milliseconds) {
  // Each pause adds one entry to both lists, so a pause and its screen share the same index.
  test.pauses.push_back(milliseconds);
  ScreenImage image;
  // A full copy is kept because later drawing changes the cells.
  std::copy_n(CellsOfRows(1, screenRows), screenCellCount, image.begin());
  test.screensAtPauses.push_back(image);
}
CalendarDate TodayDate() { return test.date; }
int MinutesOfDay() { return 12 * 60 + 34; }  // a fixed time of day: the pages made are the same every run
void SeedRandom() {}
void HandleTerminatingSignals() {}

int RandomBelow(int n) {
  // The bound is recorded before it is checked, so calls with 0 or less are counted too, though
  // they take nothing from the queue.
  test.randomBounds.push_back(n);
  if (n <= 0) return 0;
  if (!test.queuedRandom.empty()) {
    int result = test.queuedRandom.front();
    test.queuedRandom.pop_front();
    // A queued result outside the range is brought to its nearest end: 9 queued for n = 6 gives 5.
    return std::clamp(result, 0, n - 1);
  }
  return std::uniform_int_distribution<int>(0, n - 1)(test.generator);
}
