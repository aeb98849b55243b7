// What the terminal's presenter shares with the terminal's keyboard and
// mouse (POSIX implementation only).
#pragma once
#include <string_view>

// True while the program holds the terminal (raw mode, alternate screen).
bool TerminalTaken();

// Puts the terminal back as it was found; async-signal-safe, and a second
// call does nothing.
void RestoreTerminal();

// Sends the bytes to the terminal while it is taken; otherwise nothing.
void WriteToTerminal(std::string_view bytes);

// Rings the terminal's bell while it is taken; otherwise nothing.
void RingBell();

// Turns on SGR mouse reports with motion, once; the restore turns them off.
void EnableMouseReporting();
