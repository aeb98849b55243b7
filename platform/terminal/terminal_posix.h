// What the terminal's presenter shares with the terminal's keyboard and
// mouse (POSIX implementation only).
#pragma once

// Rings the terminal's bell while it is taken; otherwise nothing.
void RingBell();

// Turns on SGR mouse reports with motion, once; the restore turns them off.
void EnableMouseReporting();
