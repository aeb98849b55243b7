// Hooks of the in-memory test platform, linked into unit tests in place of
// the terminal: the screen is read back from the cells, pauses are
// recorded instead of slept, the date is fixed and chance is scripted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_faults.h"
#include "platform/system/system.h"
#include "platform/terminal/console.h"

// Blank screen (blanks in 07h), whole-screen text window, no pauses
// recorded, the date 1995-03-05 (a Sunday), generator reseeded, no random
// results queued, cursor shape 0607h, no mouse, no file fault or link
// planned, the lock's wait limit of the programs.
void TestResetPlatform();

// The pauses asked for since the reset, in milliseconds, in order.
const std::vector<int>& TestPauses();

void TestSetDate(CalendarDate date);

// The next results of RandomBelow, taken in order before the generator.
void TestQueueRandom(const std::vector<int>& results);

// How many times RandomBelow was called since the reset, and with what n.
const std::vector<int>& TestRandomBounds();

// The last cursor shape set.
std::uint16_t TestCursorShape();

void TestSetMouseInstalled(bool installed, int buttons);

// Whether ConsoleOnTerminal says that the screen is shown on a terminal:
// true after the reset, as the tests look at the screen as a terminal
// would show it.
void TestSetConsoleOnTerminal(bool onTerminal);

// The last pointer position set, in pixels.
int TestMousePixelX();
int TestMousePixelY();

// Scripted input, taken in order: typed characters, extended keys (a 0
// then the code) and mouse readings (the pointer moved by whole cells from
// where it was last placed, with the buttons: bit 0 left, bit 1 right).
// Once the script has run out every key read is Esc (27).
void TestQueueKeys(std::string_view typed);
void TestQueueExtendedKey(int code);
void TestQueueMouse(int columnsMoved, int rowsMoved, int buttons);

// Inputs of the script not yet taken.
std::size_t TestInputsLeft();

// The plain lines written for after the screen since the reset, each with
// the stream it goes to.
struct LineAfterScreen {
  ConsoleStream stream;
  std::string text;
  bool operator==(const LineAfterScreen&) const = default;
};
const std::vector<LineAfterScreen>& TestLinesAfterScreen();

// The frequencies of the tones started since the reset.
const std::vector<int>& TestTones();

// The plan of file faults: file operation number `n` (counted from 1 since
// the reset, of every kind) fails with the errno value `error`, in place of
// its system call. No operation fails after the reset.
void TestFailFileOperation(std::size_t n, int error);

// Right before file operation `n` (counted as for TestFailFileOperation),
// whatever is at `linkPath` is removed and a symbolic link to `target` put
// there, or with `hard` a second name of the file `target`: another user's
// swap of a file at that moment.
void TestPlantLinkAtFileOperation(std::size_t n, const std::string& linkPath, const std::string& target,
                                  bool hard = false);

// A file growing while it is read, as a log that the BBS appends to: right
// before file operation number `n` (counted as above) the bytes are
// appended to the host file at `path`. Nothing is appended after the reset.
void TestAppendBeforeFileOperation(std::size_t n, const std::string& path, const std::string& bytes);

// Right before file operation `n` (counted as for TestFailFileOperation),
// the staging files of the page at `nativePath` are cleaned up as dead runs'
// ones (RemoveDeadStagingFiles): another run's clean-up at that moment.
void TestCleanStagingFilesAtFileOperation(std::size_t n, const std::string& nativePath);

// The file operations done since the reset (the failed one included), in
// order: their number is the size.
const std::vector<FileOperation>& TestFileOperations();

// The longest wait for a directory's lock (LockWaitLimitMilliseconds): 10
// minutes after the reset.
void TestSetLockWaitLimit(int milliseconds);

// Row (1 to 25) of the screen as 80 characters, and one cell's attribute.
std::string TestScreenRow(int row);
std::uint8_t TestAttributeAt(int row, int column);

// The same, as the screen stood when pause number `pause` (from 0) began.
std::string TestScreenRowAtPause(std::size_t pause, int row);
std::uint8_t TestAttributeAtPause(std::size_t pause, int row, int column);
