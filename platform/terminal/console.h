// The console: presenting the cells on the terminal, the cursor shape and
// the mouse driver. Two link-time implementations: the POSIX terminal
// (terminal_posix.cpp) and the in-memory test console.
#pragma once
#include <cstdint>
#include <string_view>

// Takes the terminal when standard output is one (raw mode, alternate
// screen, signal handlers); otherwise nothing is written to it.
void ConsoleStart();

// Puts the terminal back as it was; safe to call more than once.
void ConsoleEnd();

// Draws every changed cell and the cursor now.
void PresentScreen();

// The presenter's look at the clock: it draws the changed cells and the
// cursor when a present is due (at most about 30 a second during long work).
void PresentScreenWhenDue();

// Cursor shape as start and end scan lines (0x0607 underline, 0x0407 half
// block); 0x2000 hides the cursor.
void SetCursorShape(std::uint16_t scanLines);

// The mouse driver: whether one is installed, reset (the button count, 0
// for no mouse) and placing the pointer in pixels (8 per text cell).
bool MouseDriverInstalled();
int ResetMouseDriver();
void SetMousePixelPosition(int x, int y);

// The mouse driver's pointer, in pixels, and its buttons (bit 0 left,
// bit 1 right).
struct MouseDriverState {
  int x;
  int y;
  int buttons;
};
MouseDriverState ReadMouseDriver();

enum class ConsoleStream { output, errors };

// A plain line for standard output or standard error, not on the screen:
// written at once when the terminal is not taken, else once it is given
// back, so that it reaches a cron mail or a log file as well as the
// terminal. Glyphs go in the locale's characters to a terminal, bytes as
// they are to a file.
void WriteAfterScreen(std::string_view text, ConsoleStream stream);

// True while the program shows its screen on a terminal; without one the
// fixed pauses are skipped, since nobody watches them.
bool ConsoleOnTerminal();

// True when standard output is a terminal (never on the test console).
bool OutputIsTerminal();
