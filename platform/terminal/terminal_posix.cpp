// The console on a POSIX terminal: raw mode and the alternate screen, the
// cells presented by their difference from what the terminal shows, in the
// terminal's own sequences (terminfo) and the locale's characters, cut to
// the terminal's size, and the terminal restored on every exit. When
// standard output is not a terminal, or TERM names none that can show the
// screen, no escape sequence is ever written to it.
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/system/signals_posix.h"
#include "platform/system/system.h"
#include "platform/terminal/cells.h"
#include "platform/terminal/console.h"
#include "platform/terminal/sgr.h"
#include "platform/terminal/terminal_posix.h"
#include "platform/terminal/terminfo_posix.h"
#include "platform/text/cp437.h"
#include "platform/text/locale.h"

namespace {

// Sent when giving the terminal back after mouse reporting was turned on.
constexpr char mouseOffString[] = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";

constexpr std::uint16_t hiddenCursorBit = 0x2000;

// What a code page 437 code goes out as on this terminal.
struct Glyph {
  std::string bytes;
  bool lineDrawing = false;  // a character of the terminal's line-drawing set
  bool maybeWide = false;    // a glyph that some fonts draw two cells wide
};
// At most 25 presents a second during long work, so that with the presents
// before a pause or at the end a second never holds more than about 30.
constexpr long presentPeriodNs = 40'000'000;

struct Terminal {
  volatile sig_atomic_t started = 0;         // between ConsoleStart and ConsoleEnd, on a terminal
  volatile sig_atomic_t taken = 0;           // raw mode and start string in force
  volatile sig_atomic_t repaintDue = 1;      // next present clears and sends every cell
  termios saved{};                           // settings found at start, put back on restore
  termios raw{};                             // the raw-mode settings
  ScreenCell shown[screenCellCount]{};       // what the terminal shows
  int shownCursor = -1;                      // cell the terminal's cursor is at, -1 unknown
  int shownAttribute = -1;                   // attribute of the last SGR sent, -1 unknown
  int shownCursorStyle = -1;                 // DECSCUSR style last sent (1 or 3), -1 unknown
  int shownCursorVisible = -1;               // 1 shown, 0 hidden, -1 unknown
  std::uint16_t cursorShape = 0x0607;        // scan lines asked for by SetCursorShape
  timespec lastPresent{};                    // monotonic time of the last present
  std::string frame;                         // the update being built, sent with one write
  volatile sig_atomic_t mouseReporting = 0;  // mouse reporting turned on (restore turns it off)
  std::string outputLines;                   // plain lines, written after the restore to standard output
  std::string errorLines;                    // and to standard error
  TerminalDescription description;           // the terminal's capabilities
  std::string startString;                   // sent when taking the terminal, built once at start
  std::string restoreString;                 // sent when giving it back, built once at start
  std::string attributeSequences[256];       // the sequence of each attribute, from a reset
  Glyph glyphs[256];                         // each code as it goes out
  int rows = screenRows;                     // the terminal's size at the last repaint
  int columns = screenColumns;
  bool shownLineDrawing = false;  // the terminal's line-drawing set is in force
  bool cutNoticeGiven = false;    // the screen was cut once and told so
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
  if (terminal.mouseReporting) WriteAll(STDOUT_FILENO, mouseOffString, sizeof mouseOffString - 1);
  terminal.mouseReporting = 0;
  WriteAll(STDOUT_FILENO, terminal.restoreString.data(), terminal.restoreString.size());
  tcsetattr(STDOUT_FILENO, TCSAFLUSH, &terminal.saved);
}

// Raw mode and the start string; the next present repaints every cell.
// Async-signal-safe.
void TakeTerminal() {
  terminal.taken = 1;
  terminal.repaintDue = 1;
  tcsetattr(STDOUT_FILENO, TCSAFLUSH, &terminal.raw);
  WriteAll(STDOUT_FILENO, terminal.startString.data(), terminal.startString.size());
}

// The settings found, made raw; ISIG stays so that Ctrl+C and Ctrl+Z are signals.
termios RawSettings(termios settings) {
  settings.c_iflag &= ~tcflag_t(BRKINT | ICRNL | INPCK | ISTRIP | IXON);  // CR as is, 8 bits, no Ctrl+S/Q
  settings.c_oflag &= ~tcflag_t(OPOST);                                   // bytes out as they are
  settings.c_lflag &= ~tcflag_t(ECHO | ICANON | IEXTEN);                  // no echo, no line editing, no Ctrl+V
  settings.c_cc[VMIN] = 1;                                                // a read waits for one byte
  settings.c_cc[VTIME] = 0;
  return settings;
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
  CatchUnlessIgnored(SIGTSTP, OnStopSignal);
  if (terminal.started) TakeTerminal();
  errno = savedErrno;
}

// The window changed size: only the flag; the next present repaints.
void OnResizeSignal(int) { terminal.repaintDue = 1; }

// A signal that ends the program: the terminal given back, then the end
// that every program makes of it.
void OnTerminatingSignal(int signalNumber) {
  RestoreTerminal();
  EndBySignal(signalNumber);
}

// The restore at exit, on a stop and on a signal that ends the program,
// the terminal taken back on continuing, the repaint after a resize.
void InstallSignalHandlers() {
  std::atexit(RestoreTerminal);
  CatchTerminatingSignals(OnTerminatingSignal);
  CatchUnlessIgnored(SIGTSTP, OnStopSignal);
  CatchUnlessIgnored(SIGCONT, OnContinueSignal);
  CatchUnlessIgnored(SIGWINCH, OnResizeSignal);
}

// The sequence that sets a PC attribute from a reset: the 16 colours where
// the terminal has them, else its 8 with bold for the bright foregrounds,
// none on a terminal without colours; bit 7 blinks.
std::string AttributeSequence(const TerminalDescription& description, int attribute) {
  int foreground = attribute & 0x0F;
  bool bright = foreground >= 8;
  std::string sequence = description.resetAttributes;
  if (bright && description.colours < 16) sequence += description.bold;
  if (description.colours >= 8) {
    int offset = SgrColourOffset(foreground) + (bright && description.colours >= 16 ? 8 : 0);
    sequence += ExpandCapability(description.foreground, offset);
    sequence += ExpandCapability(description.background, SgrColourOffset(attribute >> 4));
  }
  if (attribute & 0x80) sequence += description.blink;
  return sequence;
}

// A code as text in the locale's characters: its glyph in UTF-8, else the
// locale's own character for the glyph, else the nearest ASCII.
std::string TextGlyph(unsigned char code) {
  const LocaleCharacters& locale = UserLocale();
  if (locale.utf8) return std::string(Cp437ToUtf8(code));
  char byte = locale.byteOfCode[code];
  return std::string(1, byte != 0 ? byte : Cp437ToAscii(code));
}

// The terminal's character for the VT100 line-drawing character, 0 when
// its set lacks it.
char LineDrawingCharacter(const std::string& pairs, char vt100) {
  for (std::size_t at = 0; at + 1 < pairs.size(); at += 2) {
    if (pairs[at] == vt100) return pairs[at + 1];
  }
  return 0;
}

// Each code as it goes out. Without UTF-8 the box, shade and block
// characters are drawn from the terminal's line-drawing set where it has
// them; every other code is text.
void BuildGlyphs() {
  const TerminalDescription& description = terminal.description;
  bool lineDrawing = !UserLocale().utf8 && !description.lineDrawingOn.empty();
  for (int code = 0; code < 256; ++code) {
    auto character = static_cast<unsigned char>(code);
    char vt100 = lineDrawing ? Cp437ToLineDrawing(character) : 0;
    char drawn = vt100 != 0 ? LineDrawingCharacter(description.lineDrawingPairs, vt100) : 0;
    Glyph& glyph = terminal.glyphs[code];
    glyph.lineDrawing = drawn != 0;
    glyph.bytes = glyph.lineDrawing ? std::string(1, drawn) : TextGlyph(character);
    glyph.maybeWide = UserLocale().utf8 && ((code >= 1 && code < 0x20) || code == 0x7F);
  }
}

// The strings of taking and giving back the terminal, and the attributes'
// sequences. Taking: the alternate screen where the terminal has one, its
// line-drawing set enabled, autowrap off where it can be turned off.
// Giving back: attributes reset, the default cursor shown, autowrap on,
// the main screen again, or a blank one on a terminal with only one screen.
void BuildTerminalStrings() {
  const TerminalDescription& description = terminal.description;
  terminal.startString = description.enterAlternate + description.lineDrawingEnable + description.autowrapOff;
  std::string& restore = terminal.restoreString;
  restore =
      description.resetAttributes + description.lineDrawingOff + description.defaultCursor + description.showCursor;
  if (!description.autowrapOff.empty()) restore += description.autowrapOn;
  restore += description.leaveAlternate.empty() ? description.clearScreen : description.leaveAlternate;
  for (int attribute = 0; attribute < 256; ++attribute) {
    terminal.attributeSequences[attribute] = AttributeSequence(description, attribute);
  }
}

// The terminal's size now, from the terminal itself, else its description.
void ReadTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    terminal.rows = size.ws_row;
    terminal.columns = size.ws_col;
  } else {
    terminal.rows = terminal.description.defaultRows;
    terminal.columns = terminal.description.defaultColumns;
  }
}

// Once a run, a line after the screen when the terminal is too small for it.
void NoteCutScreen() {
  if (terminal.cutNoticeGiven || (terminal.rows >= screenRows && terminal.columns >= screenColumns)) return;
  terminal.cutNoticeGiven = true;
  WriteAfterScreen("The screen needs a terminal of 80 x 25 and was cut to fit one of " +
                       std::to_string(terminal.columns) + " x " + std::to_string(terminal.rows) + ".",
                   ConsoleStream::errors);
}

// True when cell `index` lies within the terminal.
bool CellOnTerminal(int index) {
  return index / screenColumns < terminal.rows && index % screenColumns < terminal.columns;
}

// The cell that must not be written because writing it would scroll the
// terminal: its bottom-right corner, where the terminal wraps as soon as
// its last column is written and the wrap cannot be turned off; -1 for none.
int ScrollingCell() {
  const TerminalDescription& description = terminal.description;
  if (!description.autowrap || description.lateWrap || !description.autowrapOff.empty()) return -1;
  if (terminal.rows > screenRows || terminal.columns > screenColumns) return -1;
  return (terminal.rows - 1) * screenColumns + terminal.columns - 1;
}

void AppendCapability(const std::string& capability, int first, int second = 0) {
  terminal.frame += ExpandCapability(capability, first, second);
}

// Moves the terminal's cursor to cell `index` unless it is there already.
void AppendMove(int index) {
  if (terminal.shownCursor == index) return;
  int row = index / screenColumns;
  int column = index % screenColumns;
  bool sameRow = terminal.shownCursor >= 0 && terminal.shownCursor / screenColumns == row;
  if (sameRow && !terminal.description.moveToColumn.empty()) {
    AppendCapability(terminal.description.moveToColumn, column);
  } else {
    AppendCapability(terminal.description.moveTo, row, column);
  }
  terminal.shownCursor = index;
}

// Switches to or from the terminal's line-drawing set unless it is so.
void AppendLineDrawing(bool on) {
  if (terminal.shownLineDrawing == on) return;
  terminal.frame += on ? terminal.description.lineDrawingOn : terminal.description.lineDrawingOff;
  terminal.shownLineDrawing = on;
}

// Sends the sequence of a PC attribute unless it is the one in force. Its
// reset may or may not leave the line-drawing set, so that is left first.
void AppendAttribute(std::uint8_t attribute) {
  if (terminal.shownAttribute == attribute) return;
  AppendLineDrawing(false);
  terminal.frame += terminal.attributeSequences[attribute];
  terminal.shownAttribute = attribute;
}

// Sends one cell. The cursor then stands after it, except past the last
// column shown (autowrap may be off, or the wrap pending) and after the
// glyphs that some fonts draw wide: there the next cell is placed
// explicitly.
void AppendCell(int index, ScreenCell cell) {
  if (terminal.shownCursorVisible != 0) {
    terminal.frame += terminal.description.hideCursor;  // hidden while drawing
    terminal.shownCursorVisible = 0;
  }
  AppendMove(index);
  AppendAttribute(cell.attribute);
  const Glyph& glyph = terminal.glyphs[cell.character];
  AppendLineDrawing(glyph.lineDrawing);
  terminal.frame += glyph.bytes;
  int column = index % screenColumns;
  bool lastColumn = column == std::min(terminal.columns, screenColumns) - 1;
  terminal.shownCursor = (glyph.maybeWide || lastColumn) ? -1 : index + 1;
  terminal.shown[index] = cell;
}

// Sends every cell within the terminal that differs from what it shows
// (all of them after a clear).
void AppendChangedCells(bool all) {
  const ScreenCell* cells = CellsOfRows(1, screenRows);
  int rows = std::min(terminal.rows, screenRows);
  int columns = std::min(terminal.columns, screenColumns);
  int scrollingCell = ScrollingCell();
  for (int row = 0; row < rows; ++row) {
    for (int index = row * screenColumns; index < row * screenColumns + columns; ++index) {
      ScreenCell cell = cells[index];
      ScreenCell old = terminal.shown[index];
      bool changed = all || cell.character != old.character || cell.attribute != old.attribute;
      if (changed && index != scrollingCell) AppendCell(index, cell);
    }
  }
}

// DECSCUSR style of a shape: 3 blinking underline for a thin one
// (0x0607), 1 blinking block for a taller one (0x0407).
int CursorStyle(std::uint16_t scanLines) {
  int start = (scanLines >> 8) & 0x1F;
  int end = scanLines & 0x1F;
  return end - start <= 1 ? 3 : 1;
}

// Puts the terminal's cursor at the text driver's cursor in the asked shape
// where the terminal has shapes, or hides it (also when that cell is cut off).
void AppendCursor() {
  int index = CursorCellIndex();
  if (index < 0 || index >= screenCellCount) index = 0;
  if ((terminal.cursorShape & hiddenCursorBit) || !CellOnTerminal(index)) {
    if (terminal.shownCursorVisible != 0) terminal.frame += terminal.description.hideCursor;
    terminal.shownCursorVisible = 0;
    return;
  }
  AppendMove(index);
  int style = CursorStyle(terminal.cursorShape);
  if (terminal.shownCursorStyle != style) AppendCapability(terminal.description.cursorStyle, style);
  terminal.shownCursorStyle = style;
  if (terminal.shownCursorVisible != 1) terminal.frame += terminal.description.showCursor;
  terminal.shownCursorVisible = 1;
}

// Starts a full repaint: the terminal's size read again, its screen
// cleared in the default colours, nothing known about it.
void AppendClear() {
  ReadTerminalSize();
  NoteCutScreen();
  terminal.frame += terminal.description.resetAttributes;
  terminal.frame += terminal.description.lineDrawingOff;
  terminal.frame += terminal.description.clearScreen;
  terminal.shownCursor = -1;
  terminal.shownAttribute = -1;
  terminal.shownCursorStyle = -1;
  terminal.shownCursorVisible = -1;
  terminal.shownLineDrawing = false;
}

// Sends the bytes to the terminal while it is taken; otherwise nothing.
void WriteToTerminal(std::string_view bytes) {
  if (terminal.taken) WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

// Nanoseconds from `earlier` to `later`.
long ElapsedNs(const timespec& earlier, const timespec& later) {
  return (later.tv_sec - earlier.tv_sec) * 1'000'000'000L + (later.tv_nsec - earlier.tv_nsec);
}

}  // namespace

void ConsoleStart() {
  HandleTerminatingSignals();
  if (!OutputIsTerminal() || tcgetattr(STDOUT_FILENO, &terminal.saved) != 0) return;
  terminal.description = ReadTerminalDescription(STDOUT_FILENO);
  if (!terminal.description.usable) return;
  BuildTerminalStrings();
  BuildGlyphs();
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

void RingBell() { WriteToTerminal(terminal.description.ringBell); }

void EnableMouseReporting() {
  if (!terminal.taken || terminal.mouseReporting) return;
  terminal.mouseReporting = 1;
  WriteToTerminal("\x1b[?1000h\x1b[?1003h\x1b[?1006h");
}

bool ConsoleOnTerminal() { return terminal.started != 0; }

bool OutputIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

void WriteAfterScreen(std::string_view text, ConsoleStream stream) {
  int descriptor = stream == ConsoleStream::errors ? STDERR_FILENO : STDOUT_FILENO;
  // Glyphs in the locale's characters for a terminal, the bytes as they are for a file.
  bool toTerminal = isatty(descriptor) != 0;
  std::string line;
  for (char character : text) {
    if (toTerminal) {
      line += TextGlyph(static_cast<unsigned char>(character));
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
