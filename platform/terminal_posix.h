// What the terminal's presenter shares with the terminal's keyboard and
// mouse and with the handlers of the signals that end a program (POSIX
// implementation only).
#pragma once

// Puts the terminal back as it was found; async-signal-safe, and a second
// call does nothing.
void RestoreTerminal();

// Rings the terminal's bell while it is taken; otherwise nothing.
void RingBell();

// Turns on SGR mouse reports with motion, once; the restore turns them off.
void EnableMouseReporting();
