// Time, chance and the program's end: pauses, the date, the pseudo-random
// generator, the signals that end a program.
#pragma once

// Blocks for the given milliseconds, after drawing the screen; returns at
// once when the screen is on no terminal. Not cut short by a key. The test platform records it instead of sleeping.
void Pause(int milliseconds);

struct CalendarDate {
  int year;       // four digits
  int month;      // 1 to 12
  int day;        // 1 to 31
  int dayOfWeek;  // 0 Sunday to 6 Saturday
};

// Today's local date.
CalendarDate TodayDate();

// The local time of day in minutes since midnight, 0 to 1439.
int MinutesOfDay();

// Seeds the generator from the time of day in microseconds.
void SeedRandom();

// A uniform whole number from 0 to n - 1; 0 when n is 0 or less.
int RandomBelow(int n);

// SIGHUP, SIGINT, SIGTERM, SIGQUIT and the crash signals end the program
// by the signal's own default action (exit status 128 + signal) once the
// unfinished files are removed. SIGPIPE and SIGXFSZ are ignored, so that a
// write to a closed pipe or past the file size limit fails: the one past
// the limit is reported, one to a standard output whose reader has gone
// ends the program as SIGPIPE would (standard_output.h). A signal that was ignored when the program started (nohup,
// background jobs) stays ignored. The test platform leaves the signals as
// they are.
void HandleTerminatingSignals();
