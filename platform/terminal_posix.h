// What the terminal's presenter shares with the terminal's keyboard and
// mouse (POSIX implementation only).
#pragma once
#include <string_view>

// True while the program holds the terminal (raw mode, alternate screen).
bool TerminalTaken();

// Sends the bytes to the terminal while it is taken; otherwise nothing.
void WriteToTerminal(std::string_view bytes);

// Turns on SGR mouse reports with motion, once; the restore turns them off.
void EnableMouseReporting();
