// The console on a POSIX terminal: raw mode and the alternate screen, the
// cells presented by their difference from what the terminal shows, and
// the terminal restored on every exit. When standard output is not a
// terminal no escape sequence is ever written to it.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/cells.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/sgr.h"
#include "platform/terminal_posix.h"

namespace {

// Sent when taking the terminal: alternate screen, autowrap off (so that
// writing cell 25,80 does not scroll).
constexpr char startString[] = "\x1b[?1049h\x1b[?7l";

// Sent when giving it back: SGR reset, mouse off, default cursor shape,
// cursor shown, autowrap on, main screen.
constexpr char restoreString[] =
    "\x1b[0m\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";

// Sent before repainting every cell: default colours, whole screen blank.
constexpr char clearString[] = "\x1b[0m\x1b[2J";

constexpr std::uint16_t hiddenCursorBit = 0x2000;
// At most 25 presents a second during long work, so that with the presents
// before a pause or at the end a second never holds more than about 30.
constexpr long presentPeriodNs = 40'000'000;

struct Terminal {
  volatile sig_atomic_t started = 0;     // between ConsoleStart and ConsoleEnd, on a terminal
  volatile sig_atomic_t taken = 0;       // raw mode and start string in force
  volatile sig_atomic_t repaintDue = 1;  // next present clears and sends every cell
  termios saved{};                       // settings found at start, put back on restore
  termios raw{};                         // the raw-mode settings
  ScreenCell shown[screenCellCount]{};   // what the terminal shows
  int shownCursor = -1;                  // cell the terminal's cursor is at, -1 unknown
  int shownAttribute = -1;               // attribute of the last SGR sent, -1 unknown
  int shownCursorStyle = -1;             // DECSCUSR style last sent (1 or 3), -1 unknown
  int shownCursorVisible = -1;           // 1 shown, 0 hidden, -1 unknown
  std::uint16_t cursorShape = 0x0607;    // scan lines asked for by SetCursorShape
  timespec lastPresent{};                // monotonic time of the last present
  std::string frame;                     // the update being built, sent with one write
  volatile sig_atomic_t mouseReporting = 0;  // mouse reporting turned on (restore turns it off)
  std::string outputLines;               // plain lines, written after the restore to standard output
  std::string errorLines;                // and to standard error
};

Terminal terminal;

// Writes every byte to the descriptor, again after EINTR; gives up on any
// other error (EIO after a hang-up). Async-signal-safe.
void WriteAll(int descriptor, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = write(descriptor, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Puts the terminal back as it was found; async-signal-safe, and a second
// call does nothing.
void RestoreTerminal() {
  if (!terminal.taken) return;
  terminal.taken = 0;
  terminal.mouseReporting = 0;
  WriteAll(STDOUT_FILENO, restoreString, sizeof restoreString - 1);
  tcsetattr(STDOUT_FILENO, TCSAFLUSH, &terminal.saved);
}

// Raw mode and the start string; the next present repaints every cell.
// Async-signal-safe.
void TakeTerminal() {
  terminal.taken = 1;
  terminal.repaintDue = 1;
  tcsetattr(STDOUT_FILENO, TCSAFLUSH, &terminal.raw);
  WriteAll(STDOUT_FILENO, startString, sizeof startString - 1);
}

// The settings found, made raw; ISIG stays so that Ctrl+C and Ctrl+Z are signals.
termios RawSettings(termios settings) {
  settings.c_iflag &= ~tcflag_t(BRKINT | ICRNL | INPCK | ISTRIP | IXON);  // CR as is, 8 bits, no Ctrl+S/Q
  settings.c_oflag &= ~tcflag_t(OPOST);                                  // bytes out as they are
  settings.c_lflag &= ~tcflag_t(ECHO | ICANON | IEXTEN);                 // no echo, no line editing, no Ctrl+V
  settings.c_cc[VMIN] = 1;                                               // a read waits for one byte
  settings.c_cc[VTIME] = 0;
  return settings;
}

// Handles the signal with `handler` (no SA_RESTART: a wait wakes up to repaint),
// except when it was ignored when the program started (nohup, background jobs).
void InstallHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, &previous);
  if (previous.sa_handler == SIG_IGN) sigaction(signalNumber, &previous, nullptr);
}

// A fatal signal: restore, then die of it by its default action (the
// signal is blocked here, so it arrives as the handler returns).
void OnFatalSignal(int signalNumber) {
  RestoreTerminal();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// Ctrl+Z: restore, then stop by the default action as the handler returns.
void OnStopSignal(int) {
  int savedErrno = errno;
  RestoreTerminal();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  errno = savedErrno;
}

// Continued: handle Ctrl+Z again and take the terminal back (full repaint).
void OnContinueSignal(int) {
  int savedErrno = errno;
  InstallHandler(SIGTSTP, OnStopSignal);
  if (terminal.started) TakeTerminal();
  errno = savedErrno;
}

// The window changed size: only the flag; the next present repaints.
void OnResizeSignal(int) { terminal.repaintDue = 1; }

// The restore on every way out: exit, fatal signals, stop and continue, resize.
void InstallSignalHandlers() {
  std::atexit(RestoreTerminal);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE}) {
    InstallHandler(signalNumber, OnFatalSignal);
  }
  InstallHandler(SIGTSTP, OnStopSignal);
  InstallHandler(SIGCONT, OnContinueSignal);
  InstallHandler(SIGWINCH, OnResizeSignal);
}

// Appends CSI, the number and the final byte(s).
void AppendSequence(int number, const char* final) {
  terminal.frame += "\x1b[";
  terminal.frame += std::to_string(number);
  terminal.frame += final;
}

// Moves the terminal's cursor to cell `index` unless it is there already.
void AppendMove(int index) {
  if (terminal.shownCursor == index) return;
  int row = index / screenColumns + 1;
  int column = index % screenColumns + 1;
  if (terminal.shownCursor >= 0 && terminal.shownCursor / screenColumns == row - 1) {
    AppendSequence(column, "G");
  } else {
    AppendSequence(row, ";");
    terminal.frame += std::to_string(column);
    terminal.frame += 'H';
  }
  terminal.shownCursor = index;
}

// Sends the SGR of a PC attribute unless it is the one in force.
void AppendAttribute(std::uint8_t attribute) {
  if (terminal.shownAttribute == attribute) return;
  AppendAttributeSgr(terminal.frame, attribute);
  terminal.shownAttribute = attribute;
}

// Sends one cell. The cursor then stands after it, except past column 80
// (autowrap is off) and after the glyphs of codes 1-31 and 127, which some
// fonts draw wide: there the next cell is placed explicitly.
void AppendCell(int index, ScreenCell cell) {
  if (terminal.shownCursorVisible != 0) {
    terminal.frame += "\x1b[?25l";  // hidden while drawing
    terminal.shownCursorVisible = 0;
  }
  AppendMove(index);
  AppendAttribute(cell.attribute);
  terminal.frame += Cp437ToUtf8(cell.character);
  bool narrow = cell.character == 0 || (cell.character >= 0x20 && cell.character != 0x7F);
  bool lastColumn = index % screenColumns == screenColumns - 1;
  terminal.shownCursor = (narrow && !lastColumn) ? index + 1 : -1;
  terminal.shown[index] = cell;
}

// Sends every cell that differs from what the terminal shows (all of them
// after a clear).
void AppendChangedCells(bool all) {
  const ScreenCell* cells = CellsOfRows(1, screenRows);
  for (int index = 0; index < screenCellCount; ++index) {
    ScreenCell cell = cells[index];
    ScreenCell old = terminal.shown[index];
    if (all || cell.character != old.character || cell.attribute != old.attribute) AppendCell(index, cell);
  }
}

// DECSCUSR style of a shape: 3 blinking underline for a thin one
// (0x0607, 0x0B0C), 1 blinking block for a taller one (0x0407, 0x090C).
int CursorStyle(std::uint16_t scanLines) {
  int start = (scanLines >> 8) & 0x1F;
  int end = scanLines & 0x1F;
  return end - start <= 1 ? 3 : 1;
}

// Puts the terminal's cursor at the text driver's cursor in the asked shape,
// or hides it.
void AppendCursor() {
  if (terminal.cursorShape & hiddenCursorBit) {
    if (terminal.shownCursorVisible != 0) terminal.frame += "\x1b[?25l";
    terminal.shownCursorVisible = 0;
    return;
  }
  int index = CursorCellIndex();
  AppendMove(index < 0 || index >= screenCellCount ? 0 : index);
  int style = CursorStyle(terminal.cursorShape);
  if (terminal.shownCursorStyle != style) AppendSequence(style, " q");
  terminal.shownCursorStyle = style;
  if (terminal.shownCursorVisible != 1) terminal.frame += "\x1b[?25h";
  terminal.shownCursorVisible = 1;
}

// Starts a full repaint: screen cleared, nothing known about the terminal.
void AppendClear() {
  terminal.frame += clearString;
  terminal.shownCursor = -1;
  terminal.shownAttribute = -1;
  terminal.shownCursorStyle = -1;
  terminal.shownCursorVisible = -1;
}

// Nanoseconds from `earlier` to `later`.
long ElapsedNs(const timespec& earlier, const timespec& later) {
  return (later.tv_sec - earlier.tv_sec) * 1'000'000'000L + (later.tv_nsec - earlier.tv_nsec);
}

}  // namespace

void ConsoleStart() {
  signal(SIGPIPE, SIG_IGN);
  if (!isatty(STDOUT_FILENO) || tcgetattr(STDOUT_FILENO, &terminal.saved) != 0) return;
  terminal.raw = RawSettings(terminal.saved);
  InstallSignalHandlers();
  terminal.started = 1;
  TakeTerminal();
  PresentScreen();
}

void ConsoleEnd() {
  PresentScreen();
  terminal.started = 0;
  RestoreTerminal();
  WriteAll(STDOUT_FILENO, terminal.outputLines.data(), terminal.outputLines.size());
  WriteAll(STDERR_FILENO, terminal.errorLines.data(), terminal.errorLines.size());
  terminal.outputLines.clear();
  terminal.errorLines.clear();
}

void PresentScreen() {
  if (!terminal.taken) return;
  terminal.frame.clear();
  bool all = terminal.repaintDue;
  terminal.repaintDue = 0;
  if (all) AppendClear();
  AppendChangedCells(all);
  AppendCursor();
  WriteAll(STDOUT_FILENO, terminal.frame.data(), terminal.frame.size());
  clock_gettime(CLOCK_MONOTONIC, &terminal.lastPresent);
}

void PresentScreenWhenDue() {
  if (!terminal.taken) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (ElapsedNs(terminal.lastPresent, now) >= presentPeriodNs) PresentScreen();
}

void SetCursorShape(std::uint16_t scanLines) { terminal.cursorShape = scanLines; }

bool MonochromeDisplay() { return false; }

bool TerminalTaken() { return terminal.taken != 0; }

void WriteToTerminal(std::string_view bytes) {
  if (terminal.taken) WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

void EnableMouseReporting() {
  if (!terminal.taken || terminal.mouseReporting) return;
  terminal.mouseReporting = 1;
  WriteToTerminal("\x1b[?1000h\x1b[?1003h\x1b[?1006h");
}

bool ConsoleOnTerminal() { return terminal.started != 0; }

void WriteAfterScreen(std::string_view text, ConsoleStream stream) {
  int descriptor = stream == ConsoleStream::errors ? STDERR_FILENO : STDOUT_FILENO;
  // Glyphs as UTF-8 for a terminal, the bytes as they are for a file.
  bool toTerminal = isatty(descriptor) != 0;
  std::string line;
  for (char character : text) {
    if (toTerminal) {
      line += Cp437ToUtf8(static_cast<unsigned char>(character));
    } else {
      line += character;
    }
  }
  line += '\n';
  if (!terminal.taken) {
    WriteAll(descriptor, line.data(), line.size());
  } else if (stream == ConsoleStream::errors) {
    terminal.errorLines += line;
  } else {
    terminal.outputLines += line;
  }
}

void WriteConsoleLine(std::string_view text) {
  WriteText(text);
  WriteLineEnd();
  NoteScreenChanged();
  WriteAfterScreen(text, ConsoleStream::output);
}
